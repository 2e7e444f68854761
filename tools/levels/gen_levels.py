#!/usr/bin/env python3
"""Writes the layouts drawn in the layout modules as Tiled maps.

    assets/Entities/Prefabs/Level/finish/L01_1.tmx ...

The layouts are drawn in the modules of MODULES (layouts_1to5.py, ...); tmx.py says how a
drawing becomes a map. A new module of layouts is one more name in MODULES. Standard library
only:
    python3 tools/levels/gen_levels.py [assets-dir]     write the maps
    python3 tools/levels/gen_levels.py --check [dir]    exit 1 when a map differs from its drawing
The maps stay ordinary Tiled maps: a designer may open and save them in Tiled, and should then
carry the change back into the drawing (or stop generating that layout). Prove the layouts with
`slingball prove-levels [NAME...]`.
"""

import importlib
import os
import sys

from tmx import to_tmx

FOLDER = os.path.join("Entities", "Prefabs", "Level", "finish")
MODULES = ["layouts_1to5", "layouts_6to12", "layouts_13to19", "layouts_20to26", "layouts_27to33"]


def all_layouts():
    """(module, layout) for every layout of every module, in order."""
    out = []
    for module in MODULES:
        out += [(module, layout) for layout in importlib.import_module(module).LAYOUTS]
    names = [layout.name for _, layout in out]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise ValueError(f"layouts drawn twice: {twice}")
    return out


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    stale = []
    for module, layout in all_layouts():
        path = os.path.join(root, FOLDER, layout.name + ".tmx")
        text = to_tmx(layout)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except FileNotFoundError:
                same = False
            if not same:
                stale.append((path, module))
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    for path, module in stale:
        print(f"{path}: differs from its drawing in tools/levels/{module}.py")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
