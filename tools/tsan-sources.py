#!/usr/bin/env python3
"""Names the test units a ThreadSanitizer build can leave out of its test programs.

The ThreadSanitizer pass (tools/tsan-suites.txt) runs a few tests of most of its programs. A unit
whose every test is one the pass never runs is left out; anything this cannot read for sure is kept:
a unit without tests (fixtures, helpers), one that instantiates parameterised or typed suites, one
whose test macros it cannot parse, and every unit of a program whose whole label runs.

A program <name>_tests names its tests "<name>.<suite>.<test>" (tools/check-tsan-suites.py checks it
on the sanitizer build); the patterns are matched against those whole names.

Usage: tsan-sources.py SUITES MANIFEST, where MANIFEST has one "<target>\t<source>" line per unit.
Prints the "<target>\t<source>" lines of the units to leave out.
"""

import re
import sys

TEST_MACRO = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|GTEST_TEST)\s*\(")
TEST_NAME = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|GTEST_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
KEEP_WHOLE = re.compile(r"\b(?:INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P|TYPED_TEST_SUITE|"
                        r"REGISTER_TYPED_TEST_SUITE_P|RegisterTest|INSTANTIATE_TEST_CASE_P|TYPED_TEST_CASE)\b"
                        r"|#\s*define[^\n]*\bTEST")


def read_suites(path):
    """Each target's test patterns; None where the whole label runs."""
    patterns = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            tests = fields[2] if len(fields) > 2 else "-"
            for target in fields[0].split(","):
                if tests == "-" or patterns.get(target, []) is None:
                    patterns[target] = None
                else:
                    patterns.setdefault(target, []).append(re.compile(tests))
    return patterns


def can_leave_out(source, prefix, patterns):
    if not source.endswith((".cpp", ".cc")):
        return False
    try:
        with open(source, encoding="utf-8", errors="replace") as unit:
            text = unit.read()
    except OSError:
        return False  # made at build time
    names = TEST_NAME.findall(text)
    if not names or len(names) != len(TEST_MACRO.findall(text)) or KEEP_WHOLE.search(text):
        return False
    # CTest matches a pattern anywhere in the whole name, label included.
    return not any(p.search(f"{prefix}{suite}.{test}") for suite, test in names for p in patterns)


def main(suites, manifest):
    patterns = read_suites(suites)
    with open(manifest, encoding="utf-8") as lines:
        for line in lines:
            target, source = line.rstrip("\n").split("\t", 1)
            prefix = target.removesuffix("_tests") + "." if target.endswith("_tests") else None
            if prefix and patterns.get(target) is not None and can_leave_out(source, prefix, patterns[target]):
                print(f"{target}\t{source}")


if __name__ == "__main__":
    main(*sys.argv[1:])
