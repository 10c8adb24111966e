#!/usr/bin/env python3
"""The build's CPU clock: a launcher that logs each command's CPU time and answers its status."""

import os
import re
import subprocess
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "cpu-time.sh")


class CpuTimeTest(unittest.TestCase):
    def test_logs_each_command_by_its_output_and_keeps_its_status(self):
        cases = [
            (["sh", "-c", "exit 0", "-o", "lib/a.o"], 0, "lib/a.o"),
            (["sh", "-c", "exit 3", "-o", "tests/b"], 3, "tests/b"),
            (["sh", "-c", "exit 0"], 0, "-"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "cpu.txt")
            environment = dict(os.environ, ZUBO_CPU_TIME_LOG=log, TMPDIR=folder)
            for command, status, _ in cases:
                result = subprocess.run(["bash", TOOL, *command], env=environment)
                self.assertEqual(result.returncode, status, command)
            with open(log, encoding="utf-8") as handle:
                lines = handle.read().splitlines()
            self.assertEqual(len(lines), len(cases))
            for line, (_, _, output) in zip(lines, cases):
                self.assertRegex(line, r"^\d+\.\d\d \d+\.\d\d " + re.escape(output) + "$")
            # The launcher's scratch files go with it.
            self.assertEqual(sorted(os.listdir(folder)), ["cpu.txt"])

    def test_without_a_log_only_runs_the_command(self):
        with tempfile.TemporaryDirectory() as folder:
            environment = {k: v for k, v in os.environ.items() if k != "ZUBO_CPU_TIME_LOG"}
            environment["TMPDIR"] = folder
            result = subprocess.run(["bash", TOOL, "sh", "-c", "exit 5"], env=environment)
            self.assertEqual(result.returncode, 5)
            self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    unittest.main()
