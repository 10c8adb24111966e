#!/usr/bin/env python3
"""Names the test units a ThreadSanitizer build can leave out of its test programs.

The ThreadSanitizer pass (tools/tsan-suites.txt) runs a few tests of most of its programs. A unit
whose every test is one the pass never runs is left out; anything this cannot read for sure is kept:
a unit without tests (fixtures, helpers), one whose test macros it cannot parse, one that instantiates
a parameterised suite of another unit or whose suites a pattern may name, and every unit of a program
whose whole label runs.

A program <name>_tests names its tests "<name>.<suite>.<test>" (tools/check-tsan-suites.py checks it
on the sanitizer build); the patterns are matched against those whole names.

Usage: tsan-sources.py SUITES MANIFEST, where MANIFEST has one "<target>\t<source>" line per unit.
Prints the "<target>\t<source>" lines of the units to leave out.
"""

import re
import sys

TEST_MACRO = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|GTEST_TEST)\s*\(")
TEST_NAME = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|GTEST_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
KEEP_WHOLE = re.compile(r"\bRegisterTest\b|#\s*define[^\n]*\bTEST")
PARAMETERISED = re.compile(r"\b(?:TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P|"
                           r"TYPED_TEST_SUITE|INSTANTIATE_TEST_CASE_P|INSTANTIATE_TYPED_TEST_CASE_P|TYPED_TEST_CASE)\b")
INSTANTIATE = re.compile(r"\b(?:INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P|INSTANTIATE_TEST_CASE_P|"
                         r"INSTANTIATE_TYPED_TEST_CASE_P)\s*\(\s*(\w*)\s*,\s*(\w+)\s*,")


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
    whole = [f"{prefix}{suite}.{test}" for suite, test in names]
    if PARAMETERISED.search(text):
        # Parameterised and typed tests are named "<prefix>/<suite>.<test>/<parameter>" or
        # "<suite>/<index>.<test>": such a unit goes only where no pattern names any of its words and
        # none matches those names with a first parameter. A unit instantiating another's suite stays.
        instances = INSTANTIATE.findall(text)
        suites = {suite for suite, _ in names}
        if any(suite not in suites for _, suite in instances):
            return False
        words = suites | {test for _, test in names} | {instance for instance, _ in instances if instance}
        if any(word in p.pattern for word in words for p in patterns):
            return False
        for suite, test in names:
            whole += [f"{prefix}{suite}/0.{test}", f"{prefix}{suite}.{test}/0"]
            whole += [f"{prefix}{instance}/{suite}{tail}" for instance, _ in instances for tail in (f".{test}/0", f"/0.{test}")]
    return not any(p.search(name) for name in whole for p in patterns)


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
