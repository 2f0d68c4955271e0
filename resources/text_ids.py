#!/usr/bin/env python3
"""Writes the header of named text ids from the string table, and the table itself as
UTF-16 literals, so that the program reads its texts without parsing anything.

Usage: text_ids.py strings.tsv out.h [out-texts.inc]
Fails on a malformed line, a repeated id or a repeated name, so that a table fault
stops the build instead of showing an empty text at run time.
"""
import re
import sys

source, target = sys.argv[1], sys.argv[2]


def unescape(text):
    """\\n a line break, \\t a tab, a backslash before anything else stands for that."""
    out, i = [], 0
    while i < len(text):
        if text[i] != "\\" or i + 1 == len(text):
            out.append(text[i])
        else:
            i += 1
            out.append({"n": "\n", "t": "\t"}.get(text[i], text[i]))
        i += 1
    return "".join(out)


def literal(text):
    """A C++ string literal body in quotes; what is not printable ASCII goes by its code."""
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif c in "\n\t":
            out.append({"\n": "\\n", "\t": "\\t"}[c])
        elif " " <= c <= "~":
            out.append(c)
        elif ord(c) < 0x10000:
            out.append(f"\\u{ord(c):04x}")
        else:
            out.append(f"\\U{ord(c):08x}")
    return '"' + "".join(out) + '"'


def write(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return  # unchanged: keep its time, so nothing rebuilds
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)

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
        rows.append((name, text_id, text[:40].rstrip("\\"), unescape(text)))

lines = [
    "// Generated from resources/strings.tsv by resources/text_ids.py; edit the table instead.",
    "#pragma once",
    "",
    "namespace tavrin::Text {",
    "",
]
lines += [f"inline constexpr int {n} = {i}; ///< {t}" for n, i, t, _ in rows]
lines += ["", "} // namespace tavrin::Text", ""]
write(target, "\n".join(lines))

if len(sys.argv) > 3:
    # {id, length, text} by rising id, for a binary search.
    entries = [
        "// Generated from resources/strings.tsv by resources/text_ids.py; edit the table instead.",
    ]
    for _, text_id, _, text in sorted(rows, key=lambda row: row[1]):
        units = len(text.encode("utf-16-le")) // 2
        entries.append(f"{{{text_id}, {units}, u{literal(text)}}},")
    write(sys.argv[3], "\n".join(entries) + "\n")
