#!/usr/bin/env python3
"""Writes every project include with its layer: #include "Name.h" becomes
#include "folder/Name.h", the path from the source root. A header that is
not in the tree (a generated one) is left as it is. Within each block of
quoted includes the lines are sorted, a file's own header staying first.
Run it again after merging: it only changes includes not yet written so.

    scripts/layer-includes.py [--check]

With --check it changes nothing and fails when an include needs writing or
runs against the layer order below.
"""
import os
import re
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=root, check=True,
                       capture_output=True, text=True).stdout.split()

headers = {}
for path in files:
    if path.endswith(".h"):
        headers.setdefault(os.path.basename(path), []).append(path)

include = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"(.*)$')

# The layers from the ground up: a folder includes its own headers and those
# of lower ranks only (ARCHITECTURE.md draws the same order). Tests and
# benchmarks stand above everything.
ranks = {
    "core": 0,
    "settings": 1, "document/core": 1, "spell/engine": 1, "spell/scanner": 1,
    "platform": 2, "tools/mkdct": 2, "tools/wrenlet-spell": 2, "tools/render-icon": 2,
    "spell": 3,
    "document": 4, "preferences": 4,
    "app": 5,
}


def layer_of(path):
    """The layer a file belongs to: the longest folder of the table it is in."""
    folder = os.path.dirname(path)
    while folder and folder not in ranks:
        folder = os.path.dirname(folder)
    return folder or None


def layer_faults(path, targets):
    """Includes of path that reach its own layer's equals or the layers above."""
    own = layer_of(path)
    if own is None or path.startswith(("tests/", "bench/")):
        return []
    faults = []
    for target in targets:
        other = layer_of(target)
        if other is not None and other != own and ranks[other] >= ranks[own]:
            faults.append(f"{path}: includes {target}, a layer not below {own}/")
    return faults


def resolved(name, including):
    """The layered path of an include, or None to leave it."""
    if "/" in name:
        return name if name in files else None
    candidates = headers.get(name, [])
    if len(candidates) == 1:
        return candidates[0]
    beside = os.path.join(os.path.dirname(including), name)
    return beside if beside in candidates else None


def rewrite(path):
    with open(os.path.join(root, path), encoding="utf-8", newline="") as source:
        lines = source.read().split("\n")
    own = os.path.splitext(path)[0] + ".h"
    out = []
    block = []

    def flush():
        if not block:
            return
        first = block[0] if block[0][1] == own and path.endswith(".cpp") else None
        rest = sorted((item for item in block if item is not first), key=lambda item: item[1].lower())
        out.extend(line for line, _ in ([first] if first else []) + rest)
        block.clear()

    for line in lines:
        match = include.match(line)
        if match:
            target = resolved(match.group(2), path) or match.group(2)
            block.append((match.group(1) + '"' + target + '"' + match.group(3), target))
            continue
        flush()
        out.append(line)
    flush()
    return lines, out


changed = []
faults = []
for path in files:
    before, after = rewrite(path)
    faults += layer_faults(path, [match.group(2) for match in map(include.match, after) if match])
    if before != after:
        changed.append(path)
        if "--check" not in sys.argv:
            with open(os.path.join(root, path), "w", encoding="utf-8", newline="") as target:
                target.write("\n".join(after))
for path in changed:
    print(path)
for fault in faults:
    print(fault)
sys.exit(1 if (changed or faults) and "--check" in sys.argv else 0)
