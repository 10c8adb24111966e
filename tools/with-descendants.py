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

PR_SET_CHILD_SUBREAPER = 36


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
    while True:
        try:
            os.wait()
            left += 1
        except ChildProcessError:
            break
    print(f"with-descendants: {left} processes left behind were reaped", file=sys.stderr)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
