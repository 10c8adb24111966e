#!/usr/bin/env python3
"""The layering check on small planted trees: it passes a sound one and fails each planted fault."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-includes.py")


def plant(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as handle:
            handle.write(text)
    subprocess.run(["git", "init", "-q", root], check=True)


def run_tool(files):
    with tempfile.TemporaryDirectory() as root:
        plant(root, files)
        result = subprocess.run([sys.executable, TOOL, "--root", root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


SOUND = {
    "engine/base/CMakeLists.txt": "zubo_library(engine_base)\n",
    "engine/base/base.h": "#pragma once\n",
    "engine/base/base.cpp": '#include "engine/base/base.h"\n',
    "engine/top/CMakeLists.txt": "zubo_library(engine_top DEPENDS engine_base)\n",
    "engine/top/top.cpp": '#include "engine/base/base.h"\n',
}


class CheckIncludesTest(unittest.TestCase):
    def test_a_sound_tree_passes_and_prints_its_layers(self):
        code, out = run_tool(SOUND)
        self.assertEqual(code, 0, out)
        self.assertIn("layer 0: engine_base (engine/base)\n", out)
        self.assertIn("layer 1: engine_top (engine/top)\n", out)
        self.assertNotIn("sits inside", out)

    def test_a_folder_beneath_its_outer_library_passes_only_as_its_foundation(self):
        code, out = run_tool({**SOUND, "engine/top/part/CMakeLists.txt": "zubo_library(engine_part)\n",
                              "engine/top/part/part.h": "#pragma once\n",
                              "engine/top/extra/CMakeLists.txt": "zubo_library(engine_extra DEPENDS engine_top)\n",
                              "engine/top/extra/extra.cpp": '#include "engine/top/top.h"\n', "engine/top/top.h": ""})
        self.assertEqual(code, 1, out)
        self.assertIn("engine/top/part sits inside engine/top, beneath its library, which is not built on it", out)
        self.assertNotIn("engine/top/extra sits", out)
        # An interface the outer library is built on belongs in its folder.
        code, out = run_tool({**SOUND, "engine/top/interface/CMakeLists.txt": "zubo_library(engine_face)\n",
                              "engine/top/interface/i_top.h": "#pragma once\n",
                              "engine/top/CMakeLists.txt": "zubo_library(engine_top DEPENDS engine_base engine_face)\n",
                              "engine/top/top.cpp": '#include "engine/base/base.h"\n#include "engine/top/interface/i_top.h"\n'})
        self.assertEqual(code, 0, out)

    def test_subsystem_folders_may_depend_on_each_other_both_ways(self):
        # engine/top's inner library builds on engine/side, which builds on engine/top.
        code, out = run_tool({**SOUND, "engine/side/CMakeLists.txt": "zubo_library(engine_side DEPENDS engine_top)\n",
                              "engine/side/side.cpp": '#include "engine/top/top.h"\n', "engine/top/top.h": "",
                              "engine/top/upper/CMakeLists.txt": "zubo_library(engine_upper DEPENDS engine_side)\n",
                              "engine/top/upper/upper.cpp": '#include "engine/side/side.h"\n',
                              "engine/side/side.h": ""})
        self.assertEqual(code, 0, out)

    def test_a_folder_without_its_own_library_is_part_of_the_one_around_it(self):
        code, out = run_tool({**SOUND, "engine/top/rows/rows.cpp": '#include "engine/base/base.h"\n'})
        self.assertEqual(code, 0, out)
        code, out = run_tool({**SOUND, "engine/base/rows/rows.cpp": '#include "engine/top/top.h"\n',
                              "engine/top/top.h": ""})
        self.assertEqual(code, 1, out)
        self.assertIn("engine/base/rows/rows.cpp:1: upward include: engine_base includes engine_top", out)
        # A program's folder is no part of the library around it.
        code, out = run_tool({**SOUND, "engine/base/program/CMakeLists.txt": "add_executable(tool main.cpp)\n",
                              "engine/base/program/main.cpp": '#include "engine/top/top.h"\n', "engine/top/top.h": ""})
        self.assertEqual(code, 0, out)

    def test_planted_faults_fail(self):
        cases = {
            "upward include": ({"engine/base/base.cpp": '#include "engine/top/top.h"\n', "engine/top/top.h": ""},
                               "upward include: engine_base includes engine_top"),
            "unused dependency": ({"engine/top/top.cpp": "\n"},
                                  "engine_top declares engine_base, which none of its files includes"),
            "sideways include": ({"engine/side/CMakeLists.txt": "zubo_library(engine_side)\n",
                                  "engine/side/side.cpp": '#include "engine/top/top.h"\n', "engine/top/top.h": ""},
                                 "undeclared include: engine_side includes engine_top"),
        }
        for name, (change, message) in cases.items():
            with self.subTest(name):
                code, out = run_tool({**SOUND, **change})
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)

    def test_a_library_linked_for_its_definitions_need_not_be_included(self):
        tree = {**SOUND, "engine/impl/CMakeLists.txt": "zubo_library(engine_impl DEPENDS engine_base)\n",
                "engine/impl/impl.cpp": '#include "engine/base/base.h"\n',
                "engine/top/CMakeLists.txt": "zubo_library(engine_top DEPENDS engine_base LINKS engine_impl)\n"}
        code, out = run_tool(tree)
        self.assertEqual(code, 0, out)
        code, out = run_tool({**tree, "engine/top/top.cpp": '#include "engine/base/base.h"\n#include "engine/impl/i.h"\n',
                              "engine/impl/i.h": ""})
        self.assertEqual(code, 1, out)
        self.assertIn("undeclared include: engine_top includes engine_impl", out)


if __name__ == "__main__":
    unittest.main()
