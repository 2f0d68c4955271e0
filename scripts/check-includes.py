#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own layer, or a backend from logic.

The layers are read from layers.txt at the top of the source tree; see its comment.
With --graph it prints which layers each layer includes instead.
"""
import os
import re
import sys

args = [a for a in sys.argv[1:] if a != "--graph"]
graph = len(args) != len(sys.argv) - 1
root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

layers = []  # (path, kind, rank) in file order
with open(os.path.join(root, "layers.txt"), encoding="utf-8") as f:
    for line in f:
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        kind, path = (words[0], words[1]) if len(words) == 2 else ("layer", words[0])
        if kind not in ("layer", "backend", "entry"):
            sys.exit(f"layers.txt: unknown kind '{kind}'")
        layers.append((path.rstrip("/"), kind, len(layers)))


def layer_of(path):
    """The layer whose path is the longest prefix of \a path (a file or a folder)."""
    best = None
    for layer in layers:
        if path == layer[0] or path.startswith(layer[0] + "/"):
            if best is None or len(layer[0]) > len(best[0]):
                best = layer
    return best


def allowed(own, target):
    if own[1] == "entry" or own is target:
        return True
    if target[1] == "entry" or target[1] == "backend":
        return False
    return target[2] < own[2]


faults = []
uses = {layer[0]: set() for layer in layers}
for folder, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not d.startswith(".")
               and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
    for name in sorted(files):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.relpath(os.path.join(folder, name), root)
        own = layer_of(path)
        if own is None:
            faults.append(f"{path}: in no layer of layers.txt")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, text in enumerate(source, 1):
                match = include.match(text)
                if not match or "/" not in match.group(1):
                    continue  # angle brackets are outside the tree; a bare name is a neighbour
                target = layer_of(match.group(1))
                if target is not None and target is not own:
                    uses[own[0]].add(target[0])
                if target is None:
                    if own[1] != "entry":
                        faults.append(f"{path}:{number}: {match.group(1)} is in no layer of layers.txt")
                elif not allowed(own, target):
                    faults.append(f"{path}:{number}: {own[0]} may not include {match.group(1)}")

if graph:
    for path, kind, rank in layers:
        print(f"{path} -> {' '.join(sorted(uses[path])) or '(none)'}")
    sys.exit(0)
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
