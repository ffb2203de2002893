#!/usr/bin/env python3
"""The install step of scripts/run and scripts/test (scripts/install-packages) against a
stand-in package manager: fake apt-get, dpkg-query, sudo, id and systemctl written into a
temporary folder that is on PATH before a folder of links to the other real tools (the
only PATH the scripts get), each recording what it is asked. Needs only the standard library.

Run as: install_packages_test.py [SOURCE_DIR] (default: two folders up from this file)."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(
    sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPTS = os.path.join(SOURCE_DIR, "scripts")

RUN_PACKAGES = {
    "g++", "cmake", "ninja-build", "pkg-config", "python3", "qt6-base-dev", "libxcb1-dev",
    "libcurl4-openssl-dev", "libsqlite3-dev", "zlib1g-dev", "libcli11-dev", "nlohmann-json3-dev",
    "libre2-dev", "fonts-liberation", "fonts-dejavu-core",
}
TEST_ONLY_PACKAGES = {
    "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "nginx", "python3-pyftpdlib",
    "python3-protego", "libxml2-utils", "clang-format", "wget", "curl", "xvfb", "openbox",
    "openssl",
}
TEST_PACKAGES = RUN_PACKAGES | TEST_ONLY_PACKAGES

# The stand-ins. Each appends one line to $FAKE_LOG: its name and its arguments.
FAKES = {
    "apt-get": r'''
echo "apt-get $*" >> "$FAKE_LOG"
if [ "$1" = update ]; then echo "Reading package lists... Done"; exit 0; fi
[ "$1" = install ] || exit 0
if grep -q 'exit 101' "$BRINDLEWICK_POLICY_RC_D" 2>/dev/null && [ -x "$BRINDLEWICK_POLICY_RC_D" ]; then
  echo "policy-rc.d held" >> "$FAKE_LOG"
fi
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}" >> "$FAKE_LOG"
if [ -n "${FAKE_APT_FAILS:-}" ]; then echo "E: Unable to locate package" >&2; exit 100; fi
shift
for package in "$@"; do
  case "$package" in -*) continue ;; esac
  echo "Setting up $package ..."
  echo "$package" >> "$FAKE_STATE/installed"
  # As deb-systemd-helper does for a service package installed afresh.
  if [ "$package" = nginx ] && ! [ -e "$FAKE_STATE/known-nginx" ]; then
    touch "$FAKE_STATE/enabled-nginx" "$FAKE_STATE/known-nginx"
  fi
done
''',
    "dpkg-query": r'''
echo "dpkg-query $*" >> "$FAKE_LOG"
package="${@: -1}"
if grep -qx -- "$package" "$FAKE_STATE/installed" 2>/dev/null; then
  printf 'install ok installed'
  exit 0
fi
echo "dpkg-query: no packages found matching $package" >&2
exit 1
''',
    "id": r'''
if [ "$1" = -u ]; then echo "${FAKE_UID:-0}"; else echo "uid=${FAKE_UID:-0}"; fi
''',
    "sudo": r'''
echo "sudo $*" >> "$FAKE_LOG"
if [ "$1" = -n ] && [ "$2" = true ]; then exit "${FAKE_SUDO_NOPASSWD_STATUS:-0}"; fi
exec "$@"
''',
    "systemctl": r'''
echo "systemctl $*" >> "$FAKE_LOG"
unit=""
for argument in "$@"; do case "$argument" in *.service) unit="${argument%.service}" ;; esac; done
case "$1" in
  is-enabled) [ -e "$FAKE_STATE/enabled-$unit" ] ;;
  is-active) [ -e "$FAKE_STATE/active-$unit" ] ;;
  disable) rm -f "$FAKE_STATE/enabled-$unit" ;;
  stop) rm -f "$FAKE_STATE/active-$unit" ;;
esac
''',
    "update-rc.d": 'echo "update-rc.d $*" >> "$FAKE_LOG"\n',
    # For the scripts' own build steps.
    "cmake": 'echo "cmake $*" >> "$FAKE_LOG"\n',
    "ctest": 'echo "ctest $*" >> "$FAKE_LOG"\n',
}


class InstallPackagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Links to the real tools, but for those the stand-ins replace (found or not).
        cls.tools = tempfile.mkdtemp(prefix="bw-install-test-tools-")
        for directory in os.environ.get("PATH", "/usr/bin:/bin").split(os.pathsep) + [
                "/usr/bin", "/bin"]:
            if not os.path.isdir(directory):
                continue
            for name in os.listdir(directory):
                target = os.path.join(directory, name)
                link = os.path.join(cls.tools, name)
                if name in FAKES or os.path.lexists(link) or not os.access(target, os.X_OK):
                    continue
                os.symlink(target, link)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tools, ignore_errors=True)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="bw-install-test-")
        self.bin = os.path.join(self.folder, "bin")
        self.state = os.path.join(self.folder, "state")
        self.log = os.path.join(self.folder, "log")
        self.policy = os.path.join(self.folder, "policy-rc.d")
        os.makedirs(self.bin)
        os.makedirs(self.state)
        open(self.log, "w").close()
        for name, body in FAKES.items():
            self.write_fake(name, body)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write_fake(self, name, body):
        path = os.path.join(self.bin, name)
        if os.path.lexists(path):
            os.remove(path)
        with open(path, "w") as out:
            out.write("#!/bin/bash\n" + body)
        os.chmod(path, stat.S_IRWXU)

    def remove_tool(self, name):
        os.remove(os.path.join(self.bin, name))

    def mark_installed(self, packages):
        with open(os.path.join(self.state, "installed"), "a") as out:
            out.writelines(package + "\n" for package in packages)

    def run_script(self, arguments, script=None, **environment):
        env = {
            "PATH": self.bin + os.pathsep + self.tools,
            "HOME": self.folder,
            "LANG": "C",
            "FAKE_LOG": self.log,
            "FAKE_STATE": self.state,
            "BRINDLEWICK_POLICY_RC_D": self.policy,
        }
        env.update(environment)
        return subprocess.run([script or os.path.join(SCRIPTS, "install-packages")] + arguments,
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=60)

    def calls(self, tool=None):
        with open(self.log) as log:
            lines = [line.rstrip("\n") for line in log]
        if tool is None:
            return lines
        return [line for line in lines if line.split(" ", 1)[0] == tool]

    def asked_to_install(self):
        """The packages of the apt-get install calls, whoever made them."""
        packages = set()
        for line in self.calls("apt-get"):
            words = line.split()
            if len(words) > 1 and words[1] == "install":
                packages.update(word for word in words[2:] if not word.startswith("-"))
        return packages

    # --- what is asked ---

    def test_run_path_asks_for_the_run_packages_and_no_test_package(self):
        result = self.run_script(["run"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), RUN_PACKAGES)
        self.assertFalse(self.asked_to_install() & TEST_ONLY_PACKAGES)

    def test_test_path_asks_for_the_test_packages_besides(self):
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), TEST_PACKAGES)

    def test_only_the_missing_packages_are_asked_for_after_one_update(self):
        self.mark_installed(RUN_PACKAGES)
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), TEST_ONLY_PACKAGES)
        apt_calls = [line.split()[1] for line in self.calls("apt-get")]
        self.assertEqual(apt_calls, ["update", "install"])
        install = next(line for line in self.calls("apt-get") if " install " in line)
        self.assertIn("-y", install.split())
        self.assertIn("--no-install-recommends", install.split())
        self.assertIn("DEBIAN_FRONTEND=noninteractive", self.calls())

    def test_nothing_is_asked_and_nothing_said_when_everything_is_present(self):
        self.mark_installed(TEST_PACKAGES)
        for arguments in (["run"], ["test"]):
            result = self.run_script(arguments)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout + result.stderr, "")
        self.assertEqual(self.calls("apt-get"), [])
        self.assertEqual(self.calls("sudo"), [])
        self.assertFalse(os.path.lexists(self.policy))

    def test_a_second_run_asks_nothing(self):
        self.assertEqual(self.run_script(["test"]).returncode, 0)
        open(self.log, "w").close()
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.calls("apt-get"), [])
        self.assertEqual(result.stdout + result.stderr, "")

    def test_the_package_managers_progress_and_errors_are_shown(self):
        result = self.run_script(["run"])
        self.assertIn("Setting up qt6-base-dev", result.stdout)
        failed = self.run_script(["test"], FAKE_APT_FAILS="1")
        self.assertIn("E: Unable to locate package", failed.stderr)

    def test_a_wrong_argument_is_refused(self):
        result = self.run_script(["everything"])
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("usage", result.stderr)
        self.assertEqual(self.calls("apt-get"), [])

    # --- who may install ---

    def assert_told_what_to_install(self, result, packages):
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(self.calls("apt-get"), [])
        message = result.stderr
        for package in packages:
            self.assertIn(package, message.split())
        self.assertIn("apt-get install", message)
        self.assertFalse(os.path.lexists(self.policy))

    def test_without_apt_get_the_missing_packages_are_listed_and_it_stops(self):
        self.remove_tool("apt-get")
        self.mark_installed(RUN_PACKAGES - {"cmake"})
        result = self.run_script(["run"])
        self.assert_told_what_to_install(result, ["cmake"])
        self.assertIn("apt-get was not found", result.stderr)
        self.assertNotIn("qt6-base-dev", result.stderr)

    def test_without_dpkg_query_nor_apt_get_every_package_is_listed(self):
        self.remove_tool("apt-get")
        self.remove_tool("dpkg-query")
        result = self.run_script(["test"])
        self.assert_told_what_to_install(result, sorted(TEST_PACKAGES))

    def test_a_user_who_is_not_root_and_has_no_sudo_is_told_and_it_stops(self):
        self.remove_tool("sudo")
        result = self.run_script(["run"], FAKE_UID="1000")
        self.assert_told_what_to_install(result, sorted(RUN_PACKAGES))
        self.assertIn("not root", result.stderr)

    def test_sudo_that_needs_a_password_without_a_terminal_is_told_and_it_stops(self):
        result = self.run_script(["run"], FAKE_UID="1000", FAKE_SUDO_NOPASSWD_STATUS="1")
        self.assert_told_what_to_install(result, sorted(RUN_PACKAGES))
        self.assertEqual(self.calls("sudo"), ["sudo -n true"])

    def test_a_user_who_may_use_sudo_installs_through_it(self):
        result = self.run_script(["run"], FAKE_UID="1000")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), RUN_PACKAGES)
        sudo_calls = self.calls("sudo")
        self.assertIn("sudo apt-get update", sudo_calls)
        self.assertTrue(any(call.startswith("sudo env DEBIAN_FRONTEND=noninteractive apt-get install")
                            for call in sudo_calls), sudo_calls)

    # --- services ---

    def test_services_are_held_while_installing_and_released_afterwards(self):
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("policy-rc.d held", self.calls())
        self.assertFalse(os.path.lexists(self.policy))

    def test_the_hold_is_released_when_the_install_fails(self):
        result = self.run_script(["test"], FAKE_APT_FAILS="1")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("policy-rc.d held", self.calls())
        self.assertFalse(os.path.lexists(self.policy))

    def test_a_policy_rc_d_already_there_is_left_alone(self):
        with open(self.policy, "w") as out:
            out.write("#!/bin/sh\n# the user's\nexit 101\n")
        os.chmod(self.policy, stat.S_IRWXU)
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.policy) as policy:
            self.assertEqual(policy.read(), "#!/bin/sh\n# the user's\nexit 101\n")

    def test_nginx_installed_afresh_is_not_left_enabled_as_a_service(self):
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("systemctl disable --quiet nginx.service", self.calls("systemctl"))
        self.assertFalse(os.path.exists(os.path.join(self.state, "enabled-nginx")))

    def test_a_service_the_user_had_enabled_before_stays_enabled(self):
        for name in ("enabled-nginx", "known-nginx"):
            open(os.path.join(self.state, name), "w").close()
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse([call for call in self.calls("systemctl") if " disable " in call + " "])
        self.assertTrue(os.path.exists(os.path.join(self.state, "enabled-nginx")))

    def test_without_systemctl_the_install_still_succeeds(self):
        self.remove_tool("systemctl")
        result = self.run_script(["test"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), TEST_PACKAGES)

    # --- the commands that use it ---

    def copy_of_the_scripts(self):
        root = os.path.join(self.folder, "repo")
        shutil.copytree(SCRIPTS, os.path.join(root, "scripts"))
        program = os.path.join(root, "build", "program", "src", "shell", "brindlewick")
        os.makedirs(os.path.dirname(program))
        with open(program, "w") as out:
            out.write('#!/bin/sh\necho "brindlewick $*" >> "$FAKE_LOG"\n')
        os.chmod(program, stat.S_IRWXU)
        return root

    def test_scripts_run_installs_the_run_packages_builds_and_starts_the_program(self):
        root = self.copy_of_the_scripts()
        result = self.run_script([], script=os.path.join(root, "scripts", "run"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), RUN_PACKAGES)
        self.assertIn("cmake --preset program", self.calls("cmake"))
        self.assertEqual(self.calls("brindlewick"), ["brindlewick "])

    def test_scripts_test_installs_the_test_packages_and_tests_both_presets(self):
        root = self.copy_of_the_scripts()
        result = self.run_script([], script=os.path.join(root, "scripts", "test"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.asked_to_install(), TEST_PACKAGES)
        self.assertEqual([call.split()[2] for call in self.calls("ctest")], ["core", "asan"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
