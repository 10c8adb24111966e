#!/usr/bin/env python3
"""Checks tools/tsan-suites.txt against a build that holds every test (the sanitizer build).

Each line's filters (labels, tests, tests left out, as tools/run-tests.sh hands them to CTest) must
select at least one test, and only tests of the programs the line builds: a filter that also reaches
a program the ThreadSanitizer build leaves unbuilt (an unanchored label, a test name that is part of
another) says the pass runs tests it never runs. A test whose command lies outside the build folder (a
check run by the system's python3) runs in any build.

Usage: check-tsan-suites.py BUILD_DIR [SUITES]
"""

import json
import os
import re
import subprocess
import sys


def read_tests(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    tests = []
    for test in json.loads(listing)["tests"]:
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        tests.append((test["name"], labels, program_of(test.get("command", []), build)))
    return tests


def program_of(command, build):
    """The test program of the build a test's command runs, past an environment-setting launcher and the
    sanitizer build's forking one; None for a command from outside the build."""
    words = list(command)
    while words and (os.path.basename(words[0]) in ("env", "cmake", "zubo_test_launcher") or words[0] in ("-E",)
                     or "=" in words[0]):
        words.pop(0)
    if words and os.path.isabs(words[0]) and not os.path.realpath(words[0]).startswith(os.path.realpath(build) + os.sep):
        return None
    return os.path.basename(words[0]) if words else ""


def main(build, suites):
    tests = read_tests(build)
    faults = []
    with open(suites, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            targets = set(fields[0].split(","))
            label = re.compile(fields[1])
            name = re.compile(fields[2]) if len(fields) > 2 and fields[2] != "-" else None
            excluded = re.compile(fields[3]) if len(fields) > 3 else None
            selected = [(test, program) for test, labels, program in tests
                        if any(label.search(each) for each in labels) and (name is None or name.search(test))
                        and not (excluded and excluded.search(test))]
            if not selected:
                faults.append(f"{suites}:{number}: selects no test")
            strays = sorted({f"{test} ({program or 'no command'})" for test, program in selected
                             if program is not None and program not in targets})
            if strays:
                shown = ", ".join(strays[:5]) + (f" and {len(strays) - 5} more" if len(strays) > 5 else "")
                faults.append(f"{suites}:{number}: selects {len(strays)} tests of programs it does not build: {shown}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "tools", "tsan-suites.txt")))
