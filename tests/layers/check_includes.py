#!/usr/bin/env python3
"""Fails when an include in src/ points up the layer table, or when a _p.h header is
included from outside its own folder.

Usage: check_includes.py SRC_DIR
"""
import pathlib
import re
import sys

# Bottom to top; a layer may include itself and the layers before it.
LAYERS = ["base", "skin", "core", "controls", "views", "api"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main(src):
    rank = {name: i for i, name in enumerate(LAYERS)}
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in rank:
            problems.append(f"{path.relative_to(src)}: folder '{folder}' is not a layer")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            parts = target.split("/")
            where = f"{path.relative_to(src)}:{number}"
            if len(parts) < 2:
                continue  # the public header and generated moc files
            layer = parts[0]
            if layer not in rank:
                continue
            if rank[layer] > rank[folder]:
                problems.append(f"{where}: '{folder}' includes \"{target}\" from the higher layer '{layer}'")
            if target.endswith("_p.h") and layer != folder:
                problems.append(f"{where}: \"{target}\" is private to '{layer}'")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layer rule (bottom to top: {', '.join(LAYERS)})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")))
