#!/usr/bin/env python3
"""Holds the sources of src/ to the module table src/modules.txt.

Every source file must lie in a module's folder; each quoted include must name a header of
the file's own module or of a module in its row; a core module must not include Qt. Prints a
one-line summary, or each offending line as FILE:LINE: reason, and exits 1 when there is any.

Usage: check_includes.py [ROOT]   (ROOT: the repository, by default this script's parent's)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp", ".h.in")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<Q")


def read_table(path):
    """{module: (kind, set of allowed modules)} from the table's rows."""
    table = {}
    with open(path, encoding="utf-8") as rows:
        for number, row in enumerate(rows, 1):
            fields = row.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) < 2 or fields[1] not in ("core", "gui"):
                raise SystemExit(f"{path}:{number}: a row is: module core|gui [modules...]")
            table[fields[0]] = (fields[1], set(fields[2:]))
    for module, (_, allowed) in table.items():
        unknown = allowed - table.keys()
        if unknown:
            raise SystemExit(f"{path}: {module} names unknown modules {sorted(unknown)}")
    return table


def module_of(folder, table):
    """The module whose folder holds `folder` (the deepest that does), or None."""
    while folder:
        if folder in table:
            return folder
        folder = os.path.dirname(folder)
    return None


def check(root):
    src = os.path.join(root, "src")
    table = read_table(os.path.join(src, "modules.txt"))
    problems = []
    files = includes = 0
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root)
            own = module_of(os.path.relpath(folder, src).replace(os.sep, "/"), table)
            files += 1
            if own is None:
                problems.append(f"{shown}: lies in no module of src/modules.txt")
                continue
            kind, allowed = table[own]
            with open(path, encoding="utf-8") as lines:
                for number, line in enumerate(lines, 1):
                    if kind == "core" and QT_INCLUDE.match(line):
                        problems.append(f"{shown}:{number}: core module {own} includes Qt")
                        continue
                    match = QUOTED_INCLUDE.match(line)
                    if not match:
                        continue
                    includes += 1
                    target = module_of(os.path.dirname(match.group(1)), table)
                    if target == own or target in allowed:
                        continue
                    if target is None:
                        problems.append(f"{shown}:{number}: {match.group(1)} is in no module")
                    else:
                        problems.append(
                            f"{shown}:{number}: {own} may not include {target} ({match.group(1)})")
    return files, includes, problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    files, includes, problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"include check: {len(problems)} includes outside src/modules.txt")
        return 1
    print(f"include check: {files} files, {includes} includes, all as src/modules.txt allows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
