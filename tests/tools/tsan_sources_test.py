#!/usr/bin/env python3
"""The ThreadSanitizer build's choice of test units: only a unit whose every test the pass skips goes."""

import os
import subprocess
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tsan-sources.py")

SUITES = """# target, labels, tests, excluded
a_tests,b_tests  ^a$|^b$  Threads|Pool.SharedByMany
whole_tests  ^whole$  -
a_tests  ^a$  LoaderTest  LoaderTest.Slow
a_tests  ^a$  ^a\\.Named\\.
"""

# (unit, text, programs that leave it out)
UNITS = [
    ("unrun.cpp", "TEST(MathTest, Adds) {}\nTEST_F(MathTest,\n       Subtracts) {}\n", {"a_tests", "b_tests"}),
    ("threads.cpp", "TEST(MathTest, Adds) {}\nTEST(WorkerThreads, Join) {}\n", set()),
    # "." in a pattern stands for the dot between suite and test.
    ("pool.cpp", "TEST_F(Pool, SharedByMany) {}\n", set()),
    ("pool_other.cpp", "TEST_F(Pool, AllocatesOnce) {}\n", {"a_tests", "b_tests"}),
    # A test left out by its line's exclusions still keeps its unit: the pattern named it.
    ("loader.cpp", "TEST(LoaderTest, Slow) {}\n", {"b_tests"}),
    # Patterns match the whole name CTest gives, "<label>.<suite>.<test>", the label included.
    ("named.cpp", "TEST(Named, One) {}\n", {"b_tests"}),
    ("helpers.cpp", "int Helper() { return 1; }\n", set()),
    # Parameterised and typed tests are named "<instance>/<suite>.<test>/<parameter>" and
    # "<suite>/<index>.<test>": a pattern matching that name, or holding one of its words, keeps the unit.
    ("param.cpp", "TEST_P(Sizes, Fit) {}\nINSTANTIATE_TEST_SUITE_P(All, Sizes, ::testing::Values(1));\n",
     {"a_tests", "b_tests"}),
    ("param_threads.cpp", "TEST_P(WorkerThreadsSizes, Fit) {}\nINSTANTIATE_TEST_SUITE_P(All, WorkerThreadsSizes, V);\n",
     set()),
    ("param_instance.cpp", "TEST_P(Sizes, Fit) {}\nINSTANTIATE_TEST_SUITE_P(LoaderTest, Sizes, V);\n", {"b_tests"}),
    ("typed.cpp", "TYPED_TEST_SUITE(Lists, Types);\nTYPED_TEST(Lists, Grow) {}\n", {"a_tests", "b_tests"}),
    ("typed_threads.cpp", "TYPED_TEST_SUITE(Lists, Types);\nTYPED_TEST(Lists, Threads) {}\n", set()),
    # A suite whose tests are in another unit is instantiated here: what it runs is not known.
    ("instance_only.cpp", "TEST(Plain, One) {}\nINSTANTIATE_TEST_SUITE_P(All, Elsewhere, V);\n", set()),
    ("macro.cpp", "#define CASE(name) TEST(Table, name) {}\nCASE(One)\n", set()),
    ("odd.cpp", "TEST(Odd, One) {}\nTEST(ODD_NAME(Two)) {}\n", set()),
    ("header.h", "TEST(MathTest, Adds) {}\n", set()),
]


class TsanSourcesTest(unittest.TestCase):
    def test_units_left_out_by_program(self):
        with tempfile.TemporaryDirectory() as folder:
            suites = os.path.join(folder, "suites.txt")
            with open(suites, "w", encoding="utf-8") as handle:
                handle.write(SUITES)
            manifest = os.path.join(folder, "manifest.txt")
            with open(manifest, "w", encoding="utf-8") as lines:
                for name, text, _ in UNITS:
                    path = os.path.join(folder, name)
                    with open(path, "w", encoding="utf-8") as unit:
                        unit.write(text)
                    for target in ("a_tests", "b_tests", "whole_tests", "other_tests"):
                        lines.write(f"{target}\t{path}\n")
                lines.write(f"a_tests\t{os.path.join(folder, 'generated.cpp')}\n")
            out = subprocess.run(["python3", TOOL, suites, manifest], capture_output=True, text=True, check=True)
            left_out = {tuple(line.split("\t")) for line in out.stdout.splitlines()}
            expected = {(target, os.path.join(folder, name)) for name, _, targets in UNITS for target in targets}
            self.assertEqual(left_out, expected)


if __name__ == "__main__":
    unittest.main()
