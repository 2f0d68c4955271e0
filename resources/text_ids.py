#!/usr/bin/env python3
"""Writes the header of named text ids from the string table.

Usage: text_ids.py strings.tsv out.h
Fails on a malformed line, a repeated id or a repeated name, so that a table fault
stops the build instead of showing an empty text at run time.
"""
import re
import sys

source, target = sys.argv[1], sys.argv[2]
name_form = re.compile(r"^[A-Z][A-Za-z0-9]*$")
ids, names, rows = set(), set(), []
with open(source, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t", 2)
        if len(fields) != 3 or not fields[0].isdigit() or not name_form.match(fields[1]):
            sys.exit(f"{source}:{number}: expected id<TAB>Name<TAB>text")
        text_id, name, text = int(fields[0]), fields[1], fields[2]
        if text_id in ids or name in names:
            sys.exit(f"{source}:{number}: id {text_id} or name {name} given twice")
        ids.add(text_id)
        names.add(name)
        # A comment must not end in a backslash: it would swallow the next line.
        rows.append((name, text_id, text[:40].rstrip("\\")))

lines = [
    "// Generated from resources/strings.tsv by resources/text_ids.py; edit the table instead.",
    "#pragma once",
    "",
    "namespace tavrin::Text {",
    "",
]
lines += [f"inline constexpr int {n} = {i}; ///< {t}" for n, i, t in rows]
lines += ["", "} // namespace tavrin::Text", ""]
content = "\n".join(lines)
try:
    with open(target, encoding="utf-8") as f:
        if f.read() == content:
            sys.exit(0)  # unchanged: keep its time, so nothing rebuilds
except FileNotFoundError:
    pass
with open(target, "w", encoding="utf-8") as f:
    f.write(content)
