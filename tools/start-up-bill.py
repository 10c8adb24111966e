#!/usr/bin/env python3
"""The CPU the test run spends starting and ending its test programs: every ctest entry starts its program
for one test (or one shard), so each program's empty start (no test selected), in user and system CPU,
counts once per entry. Run with the test environment of tools/run-tests.sh (set here where unset).

usage: tools/start-up-bill.py BUILD_DIR [--runs N] [--libraries]
"""
import argparse
import json
import os
import subprocess
import sys
import time

ENVIRONMENT = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    "LSAN_OPTIONS": "intercept_tls_get_addr=0",
    "LP_NUM_THREADS": "0",
    "MESA_SHADER_CACHE_DISABLE": "true",
}


def programs(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    entries = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not command:
            continue
        path = command[0]
        # Only the build's own programs: shell checks and scripts are not test programs.
        if not path.startswith(os.path.abspath(build)) or not os.access(path, os.X_OK):
            continue
        entries[path] = entries.get(path, 0) + 1
    return entries


def empty_start(path, environment):
    started = time.monotonic()
    child = subprocess.Popen([path, "--gtest_filter=NoSuchTest.None"], cwd=os.path.dirname(path),
                             env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        print(f"{path}: empty start exited with status {status}", file=sys.stderr)
    return usage.ru_utime, usage.ru_stime, usage.ru_majflt + usage.ru_minflt, time.monotonic() - started


def libraries(path, environment):
    environment = dict(environment, LD_TRACE_LOADED_OBJECTS="1")
    listing = subprocess.run([path], env=environment, capture_output=True, text=True).stdout
    return sum(1 for line in listing.splitlines() if "=>" in line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3, help="empty starts per program; the least is kept")
    parser.add_argument("--libraries", action="store_true", help="also count the libraries each loads")
    arguments = parser.parse_args()
    environment = dict(os.environ)
    for name, value in ENVIRONMENT.items():
        environment.setdefault(name, value)
    rows = []
    for path, count in sorted(programs(arguments.build).items()):
        starts = sorted((empty_start(path, environment) for _ in range(arguments.runs)),
                        key=lambda start: start[0] + start[1])
        user, system, faults, wall = starts[0]
        loaded = libraries(path, environment) if arguments.libraries else 0
        rows.append((os.path.basename(path), count, user, system, faults, wall, loaded))
    rows.sort(key=lambda row: -(row[2] + row[3]) * row[1])
    print(f"{'program':40} {'entries':>7} {'user s':>7} {'sys s':>7} {'faults':>7} {'libs':>5} {'bill s':>8}")
    total_user = total_system = 0.0
    for name, count, user, system, faults, wall, loaded in rows:
        total_user += user * count
        total_system += system * count
        print(f"{name:40} {count:7} {user:7.3f} {system:7.3f} {faults:7} {loaded:5} {(user + system) * count:8.1f}")
    entries = sum(row[1] for row in rows)
    print(f"start-up bill: {entries} entries of {len(rows)} programs, user {total_user:.0f} s + sys "
          f"{total_system:.0f} s = {total_user + total_system:.0f} s")


if __name__ == "__main__":
    main()
