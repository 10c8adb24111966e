#!/usr/bin/env python3
"""Runs a command in a scratch folder of its own (TMPDIR) and, once it ends, removes the folder and waits
for every process it left behind: the sanitizer build's test servers (tests/support/forked_tests) leave
when their folder goes. They are reaped here, so that their CPU time, and that of the tests they forked,
counts in this process's children's time (what GNU time reports) as a fresh start's does.

usage: tools/with-descendants.py COMMAND [ARGUMENTS...]
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36
# The servers leave within a second of their folder going: a minute is one that does not.
LEFT_TIMEOUT = 60


def children():
    """The processes whose parent is this one, with their command lines."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            if parent == os.getpid():
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
                found.append(f"{entry} {command}")
        except (OSError, IndexError, ValueError):
            continue
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    # Orphans below this process become its children instead of init's.
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("with-descendants: cannot become a subreaper", file=sys.stderr)
        return 1
    scratch = tempfile.mkdtemp(prefix="zubo-tests-")
    status = None
    left = 0
    try:
        command = subprocess.Popen(sys.argv[1:], env=dict(os.environ, TMPDIR=scratch))
        # Servers that leave while the command runs are reaped as they go.
        while status is None:
            pid, code = os.wait()
            if pid == command.pid:
                status = os.waitstatus_to_exitcode(code)
            else:
                left += 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    deadline = time.monotonic() + LEFT_TIMEOUT
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            break
        if pid != 0:
            left += 1
        elif time.monotonic() > deadline:
            still = children()
            print(f"with-descendants: {len(still)} processes left behind still run after {LEFT_TIMEOUT} s:",
                  *still, sep="\n  ", file=sys.stderr)
            break
        else:
            time.sleep(0.05)
    print(f"with-descendants: {left} processes left behind were reaped", file=sys.stderr)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
