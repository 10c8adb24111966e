#!/usr/bin/env python3
"""The CPU the test run spends starting and ending its test programs: every ctest entry starts its program
for one test (or one shard), so each program's empty start (no test selected), in user and system CPU,
counts once per entry. Run with the test environment of tools/run-tests.sh (set here where unset).

With --served, the entries the sanitizer build runs through its launcher (tests/support/forked_tests) are
priced as they run: one start of the program's server, then per entry the launcher and the forked child
(the server's CPU, its children's included, reaped here as their subreaper, less its own start).

usage: tools/start-up-bill.py BUILD_DIR [--runs N] [--libraries] [--served]
"""
import argparse
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

# prctl's option (linux/prctl.h) that makes orphans below a process its children.
PR_SET_CHILD_SUBREAPER = 36

# An empty start that takes longer is not an empty start: it is cut off and marked.
START_TIMEOUT = 60

ENVIRONMENT = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    "LSAN_OPTIONS": "intercept_tls_get_addr=0",
    "LP_NUM_THREADS": "0",
    "MESA_SHADER_CACHE_DISABLE": "true",
}


def programs(build):
    """Each test program of <build>: its ctest entries, and the environment and folder of its first."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    root = os.path.realpath(build)
    entries = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        # The sanitizer build's launcher (tests/support/forked_tests) comes first: the start counted is its
        # program's, which each server pays once and a fresh start pays per entry.
        launcher = None
        if command and os.path.basename(command[0]) == "zubo_test_launcher":
            launcher, command = command[0], command[1:]
        if not command:
            continue
        path = os.path.realpath(command[0])
        # Only the build's own programs: shell checks and scripts are not test programs.
        if os.path.commonpath([root, path]) != root or not os.access(path, os.X_OK):
            continue
        properties = {item["name"]: item["value"] for item in test.get("properties", [])}
        if path not in entries:
            environment = dict(entry.split("=", 1) for entry in properties.get("ENVIRONMENT", []) if "=" in entry)
            entries[path] = [0, environment, properties.get("WORKING_DIRECTORY", os.path.dirname(path)), launcher]
        entries[path][0] += 1
    return entries


def empty_start(path, environment, folder, launcher=None):
    """User and system CPU, page faults and exit code of a start with no test selected (None: cut off)."""
    child = subprocess.Popen(([launcher] if launcher else []) + [path, "--gtest_filter=NoSuchTest.None"],
                             cwd=folder, env=environment,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + START_TIMEOUT
    cut_off = False
    # Reaped here, not by Popen, for the child's own resource use.
    pid, status, usage = os.wait4(child.pid, os.WNOHANG)
    while pid == 0 and not cut_off:
        cut_off = time.monotonic() > deadline
        if cut_off:
            child.kill()
        else:
            time.sleep(0.005)
        pid, status, usage = os.wait4(child.pid, 0 if cut_off else os.WNOHANG)
    child.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime, usage.ru_stime, usage.ru_majflt + usage.ru_minflt, None if cut_off else child.returncode


SERVED_RUNS = 5


def served_starts(path, environment, folder, launcher):
    """CPU of an entry served by the program's server (the launcher and the forked child), from
    SERVED_RUNS empty starts through the launcher in a scratch folder of their own; the server's CPU
    (its children's included) is read when it leaves with the folder."""
    scratch = tempfile.mkdtemp(prefix="start-up-bill-")
    total = 0.0
    try:
        for _ in range(SERVED_RUNS):
            user, system, _, _ = empty_start(path, dict(environment, TMPDIR=scratch), folder, launcher)
            total += user + system
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    server = 0.0
    while True:
        try:
            _, _, usage = os.wait4(-1, 0)
        except ChildProcessError:
            break
        server += usage.ru_utime + usage.ru_stime
    return total + server


def libraries(path, environment):
    environment = dict(environment, LD_TRACE_LOADED_OBJECTS="1")
    listing = subprocess.run([path], env=environment, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=START_TIMEOUT).stdout
    return sum(1 for line in listing.splitlines() if "=>" in line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3, help="empty starts per program; the least is kept")
    parser.add_argument("--libraries", action="store_true", help="also count the libraries each loads")
    parser.add_argument("--served", action="store_true", help="price the launcher's entries as served")
    arguments = parser.parse_args()
    # The servers the served starts leave behind are reaped here, with their CPU.
    if arguments.served and ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        parser.error("--served needs to become a subreaper")
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    environment = dict(os.environ)
    for name, value in ENVIRONMENT.items():
        environment.setdefault(name, value)
    rows = []
    served_bill = 0.0
    for path, (count, own, folder, launcher) in sorted(programs(arguments.build).items()):
        program_environment = dict(environment, **own)
        starts = sorted((empty_start(path, program_environment, folder) for _ in range(arguments.runs)),
                        key=lambda start: start[0] + start[1])
        user, system, faults, code = starts[0]
        if arguments.served and launcher:
            served = served_starts(path, program_environment, folder, launcher)
            served_bill += user + system + count * max(0.0, served - user - system) / SERVED_RUNS
        else:
            served_bill += (user + system) * count
        loaded = libraries(path, program_environment) if arguments.libraries else 0
        rows.append((os.path.basename(path), count, user, system, faults, loaded, code))
    rows.sort(key=lambda row: -(row[2] + row[3]) * row[1])
    print(f"{'program':40} {'entries':>7} {'user s':>7} {'sys s':>7} {'faults':>7} {'libs':>5} {'bill s':>8}")
    total_user = total_system = 0.0
    for name, count, user, system, faults, loaded, code in rows:
        total_user += user * count
        total_system += system * count
        # A start that failed or was cut off still costs what it took; it is marked.
        mark = "" if code == 0 else "  (cut off)" if code is None else f"  (exit {code})"
        print(f"{name:40} {count:7} {user:7.3f} {system:7.3f} {faults:7} {loaded:5} {(user + system) * count:8.1f}{mark}")
    entries = sum(row[1] for row in rows)
    print(f"start-up bill: {entries} entries of {len(rows)} programs, user {total_user:.0f} s + sys "
          f"{total_system:.0f} s = {total_user + total_system:.0f} s")
    if arguments.served:
        print(f"served: {served_bill:.0f} s (a server's start per program, the rest per entry)")


if __name__ == "__main__":
    main()
