#!/usr/bin/env python3
"""Writes the layouts of big levels 1 to 5 as Tiled maps.

    assets/Entities/Prefabs/Level/finish/L01_1.tmx ... L05_chestlevel.tmx

The layouts are drawn in layouts_1to5.py; tmx.py says how a drawing becomes a map. Standard
library only:
    python3 tools/levels/gen_levels.py [assets-dir]     write the maps
    python3 tools/levels/gen_levels.py --check [dir]    exit 1 when a map differs from its drawing
The maps stay ordinary Tiled maps: a designer may open and save them in Tiled, and should then
carry the change back into the drawing (or stop generating that layout).
"""

import os
import sys

from layouts_1to5 import LAYOUTS
from tmx import to_tmx

FOLDER = os.path.join("Entities", "Prefabs", "Level", "finish")


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    stale = []
    for layout in LAYOUTS:
        path = os.path.join(root, FOLDER, layout.name + ".tmx")
        text = to_tmx(layout)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(path)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    for path in stale:
        print(f"{path}: differs from its drawing in tools/levels/layouts_1to5.py")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
