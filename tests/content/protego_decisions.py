"""Reads robots.txt cases (JSON: a list of {"file": text, "paths": [path, ...]}) from the file
named first and prints, for every path of every case in order, 1 when protego allows the
Brindlewick crawler to fetch it and 0 when it does not, one answer a line."""
import json
import sys

import protego

with open(sys.argv[1], encoding="utf-8") as cases_file:
    cases = json.load(cases_file)
for case in cases:
    rules = protego.Protego.parse(case["file"])
    for path in case["paths"]:
        print(1 if rules.can_fetch("http://www.example.test" + path, "Brindlewick") else 0)
