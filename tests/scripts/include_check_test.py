#!/usr/bin/env python3
"""The include check on small trees: it passes a tree that keeps its table and names each
include, Qt use or stray file that does not."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_includes.py")

TABLE = """# module kind may include
base      core
model     core  base
model/gui gui   model
"""


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"src/modules.txt": TABLE, **files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeCheckTest(unittest.TestCase):
    def test_includes_within_the_table_pass(self):
        code, output = run_check({
            "src/base/a.h": "#pragma once\n",
            "src/model/m.cpp": '#include "model/m.h"\n#include "base/a.h"\n#include <vector>\n',
            "src/model/m.h": "#pragma once\n",
            "src/model/gui/w.cpp": '#include <QWidget>\n#include "model/m.h"\n',
        })
        self.assertEqual(code, 0, output)
        self.assertIn("4 files", output)

    def test_each_fault_is_named_with_its_line(self):
        cases = [
            ("an upward include", "src/base/a.cpp", '#include <string>\n#include "model/m.h"\n',
             "src/base/a.cpp:2: base may not include model (model/m.h)"),
            ("a sub-module is not its parent", "src/model/m.cpp", '#include "model/gui/w.h"\n',
             "src/model/m.cpp:1: model may not include model/gui (model/gui/w.h)"),
            ("not a row's neighbour's neighbour", "src/model/gui/w.cpp", '#include "base/a.h"\n',
             "model/gui may not include base"),
            ("Qt in a core module", "src/model/m.cpp", "#include <QString>\n",
             "src/model/m.cpp:1: core module model includes Qt"),
            ("a header of no module", "src/model/m.cpp", '#include "other/x.h"\n',
             "other/x.h is in no module"),
            ("a file outside every module", "src/tools/t.cpp", "\n",
             "src/tools/t.cpp: lies in no module"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                code, output = run_check({path: text})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)


if __name__ == "__main__":
    unittest.main()
