#!/usr/bin/env python3
"""scripts/fuzz before it builds anything: what it says and does without clang or without
its fuzzer runtime, and with a bad argument. It runs with a PATH of links to the real tools
but clang++, and a stand-in clang++ where one is asked for; cmake is a stand-in that
records being called, so nothing is ever built. Needs only the standard library.

Run as: fuzz_script_test.py [SOURCE_DIR] (default: two folders up from this file)."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(
    sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "fuzz")
REPLACED = {"clang++", "cmake"}


class FuzzScriptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tools = tempfile.mkdtemp(prefix="bw-fuzz-test-tools-")
        for directory in os.environ.get("PATH", "/usr/bin:/bin").split(os.pathsep) + [
                "/usr/bin", "/bin"]:
            if not os.path.isdir(directory):
                continue
            for name in os.listdir(directory):
                target = os.path.join(directory, name)
                link = os.path.join(cls.tools, name)
                if name in REPLACED or os.path.lexists(link) or not os.access(target, os.X_OK):
                    continue
                os.symlink(target, link)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tools, ignore_errors=True)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="bw-fuzz-test-")
        self.bin = os.path.join(self.folder, "bin")
        self.log = os.path.join(self.folder, "log")
        os.makedirs(self.bin)
        open(self.log, "w").close()
        self.write_tool("cmake", 'echo "cmake $*" >> "$FAKE_LOG"\n')

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write_tool(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as out:
            out.write("#!/bin/bash\n" + body)
        os.chmod(path, stat.S_IRWXU)

    def run_script(self, arguments):
        env = {"PATH": self.bin + os.pathsep + self.tools, "HOME": self.folder, "LANG": "C",
               "FAKE_LOG": self.log}
        return subprocess.run([SCRIPT] + arguments, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)

    def assert_nothing_built(self):
        with open(self.log) as log:
            self.assertEqual(log.read(), "")

    def test_without_clang_it_names_both_packages_and_stops(self):
        result = self.run_script([])
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("missing: clang libclang-rt-14-dev", result.stderr)
        self.assertIn("apt-get install clang libclang-rt-14-dev", result.stderr)
        self.assertEqual(result.stdout, "")
        self.assert_nothing_built()

    def test_without_the_fuzzer_runtime_it_names_that_package_alone(self):
        self.write_tool("clang++", 'echo "/nonexistent/libclang_rt.fuzzer.a"\n')
        result = self.run_script(["5"])
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("missing: libclang-rt-14-dev", result.stderr)
        self.assertNotIn("missing: clang ", result.stderr)
        self.assert_nothing_built()

    def test_seconds_must_be_a_whole_number_above_zero(self):
        for argument in ("0", "-5", "ten", "1.5", ""):
            with self.subTest(argument=argument):
                result = self.run_script([argument])
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("usage:", result.stderr)
        self.assert_nothing_built()


if __name__ == "__main__":
    unittest.main()
