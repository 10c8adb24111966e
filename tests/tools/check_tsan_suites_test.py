#!/usr/bin/env python3
"""The ThreadSanitizer pass's filters against a full build's tests: each line selects tests, and only
tests of the programs it builds."""

import json
import os
import subprocess
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-tsan-suites.py")

# (name, label, command): a gtest program, one through the forking launcher, one started through an
# environment, a script test, a check the system's python3 runs (in any build). The build folder is /b.
TESTS = [
    ("render_texture.Loads.OnAWorker", "render_texture", ["/b/render_texture_tests", "--gtest_filter=x"]),
    ("render_texture_group.Groups.Load", "render_texture_group",
     ["/b/tests/support/forked_tests/zubo_test_launcher", "/b/render_texture_group_tests"]),
    ("mapview.MapViewTest.Paints", "mapview", ["/usr/bin/env", "A=1", "/b/mapview_tests"]),
    ("mapview.ClientMapViewTest.Runs", "mapview", ["/b/mapview_client_tests"]),
    ("pymirel.test_log_function", "pymirel", ["/b/script_runner", "test_log_function"]),
    ("render_texture.HeadersMatch", "render_texture", ["/usr/bin/python3", "check.py"]),
]

# (suites, faults expected on these line numbers)
CASES = [
    ("render_texture_tests  ^render_texture$  -\n", {}),
    # The unanchored label reaches the group's program, which the line does not build.
    ("render_texture_tests  render_texture  -\n", {1: "render_texture_group.Groups.Load"}),
    ("# a comment\n\nmapview_tests  ^mapview$  MapViewTest\n", {3: "mapview.ClientMapViewTest.Runs"}),
    ("mapview_tests  ^mapview$  \\.MapViewTest\\.\nscript_runner  ^pymirel$  test_log\n", {}),
    ("mapview_tests  ^mapview$  -  Client\n", {}),
    ("mapview_tests  ^mapview$  NoSuchTest\n", {1: "selects no test"}),
]


class CheckTsanSuitesTest(unittest.TestCase):
    def test_lines_against_the_build(self):
        with tempfile.TemporaryDirectory() as folder:
            listing = {"tests": [{"name": name, "command": command,
                                  "properties": [{"name": "LABELS", "value": [label]}]}
                                 for name, label, command in TESTS]}
            with open(os.path.join(folder, "listing.json"), "w", encoding="utf-8") as handle:
                json.dump(listing, handle)
            ctest = os.path.join(folder, "ctest")
            with open(ctest, "w", encoding="utf-8") as handle:
                handle.write(f"#!/bin/sh\ncat {folder}/listing.json\n")
            os.chmod(ctest, 0o755)
            environment = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
            suites = os.path.join(folder, "suites.txt")
            for text, faults in CASES:
                with self.subTest(text=text):
                    with open(suites, "w", encoding="utf-8") as handle:
                        handle.write(text)
                    run = subprocess.run(["python3", TOOL, "/b", suites], capture_output=True, text=True,
                                         env=environment)
                    self.assertEqual(run.returncode, 1 if faults else 0, run.stderr)
                    lines = run.stderr.splitlines()
                    self.assertEqual(len(lines), len(faults), run.stderr)
                    for number, text_in in faults.items():
                        self.assertTrue(any(f"suites.txt:{number}:" in line and text_in in line for line in lines),
                                        run.stderr)


if __name__ == "__main__":
    unittest.main()
