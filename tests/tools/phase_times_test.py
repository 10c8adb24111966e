#!/usr/bin/env python3
"""The CI scripts' phase clock: a phase over its budget fails the run at its end, with a line naming it."""

import os
import subprocess
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "phase-times.sh")

SCRIPT = """set -euo pipefail
source '{tool}'
phase checks
sleep 0.3
phase "optimised build"
{last}
"""


def run_phases(budgets, last="true"):
    with tempfile.TemporaryDirectory() as folder:
        budget_file = os.path.join(folder, "budgets.txt")
        with open(budget_file, "w", encoding="utf-8") as handle:
            handle.write("# minutes\n" + budgets)
        environment = {k: v for k, v in os.environ.items() if k != "ZUBO_PHASE_TIMES"}
        environment["ZUBO_PHASE_BUDGETS"] = budget_file
        result = subprocess.run(["bash", "-c", SCRIPT.format(tool=TOOL, last=last)], capture_output=True,
                                text=True, env=environment)
        return result.returncode, result.stdout + result.stderr


class PhaseTimesTest(unittest.TestCase):
    def test_phases_within_their_budgets_pass(self):
        code, out = run_phases("checks 1\noptimised build   2\n")
        self.assertEqual(code, 0, out)
        self.assertIn("== Phase times:", out)
        self.assertNotIn("Over budget", out)

    def test_a_phase_over_its_budget_fails_the_run_naming_it(self):
        # A name of two words reads to the last column; an unnamed phase has no budget.
        code, out = run_phases("checks 0.001\noptimised build 2\n")
        self.assertEqual(code, 1, out)
        self.assertIn("== Over budget: checks took 0 min 00 s, over its budget of 0.001 min", out)
        self.assertNotIn("optimised build took", out)

    def test_a_failed_run_keeps_its_own_status(self):
        code, out = run_phases("checks 0.001\n", last="exit 3")
        self.assertEqual(code, 3, out)
        self.assertIn("Over budget: checks", out)
        self.assertIn("optimised build (failed)", out)


if __name__ == "__main__":
    unittest.main()
