#!/usr/bin/env python3
"""What `cmake --install` puts on a desktop: the desktop entry runs the installed launcher by
its full path, and the launcher starts the installed program.

Usage: install_layout_test.py BUILD_DIR"""

import configparser
import os
import subprocess
import sys
import tempfile
import unittest

BUILD_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else ""


class InstallLayoutTest(unittest.TestCase):
    def test_the_desktop_entry_runs_the_installed_launcher_by_its_full_path(self):
        with tempfile.TemporaryDirectory() as prefix:
            done = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            entry = configparser.ConfigParser(interpolation=None)
            entry.read(os.path.join(prefix, "share", "applications", "brindlewick.desktop"))
            command = entry["Desktop Entry"]["Exec"]
            self.assertEqual(command, os.path.join(prefix, "bin", "brindlewick-launcher"))
            self.assertTrue(os.access(command, os.X_OK), command)
            self.assertTrue(os.access(os.path.join(prefix, "bin", "brindlewick"), os.X_OK))


if __name__ == "__main__":
    unittest.main()
