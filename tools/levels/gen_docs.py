#!/usr/bin/env python3
"""Writes docs/levels.md: the curve of the big levels at a glance.

    python3 tools/levels/gen_docs.py BINARY [--jobs N]

Plays every layout with `BINARY prove-levels`, reads each layout's objects from its map under
assets/, takes a picture of each big level's first layout (`BINARY --headless --level NAME
--screenshot`, into docs/levels/) and writes the document: per big level its objects and the
countdown the built-in player left, then per layout and variant the objects and the prover's
row. Exit status 1 when a row did not finish (the document is written all the same).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAPS = os.path.join(ROOT, "assets", "Entities", "Prefabs", "Level", "finish")
DOC = os.path.join(ROOT, "docs", "levels.md")
PICTURES = os.path.join(ROOT, "docs", "levels")
COUNTDOWN = 15.0  # seconds for sub levels 1 and 2 together at upgrade level 1

# Tiled classes as a designer names them, in the order the curve brings them.
NAMES = [("TargetBox", "target box"), ("box2", "target box"), ("TargetRabbit", "rabbit"),
         ("Coin", "coin"), ("CoinBox", "coin box"), ("diamond", "diamond"),
         ("SkillBox", "skill box"), ("KeyTarget", "key"), ("Spike", "thorns"),
         ("water", "water"), ("MoveWall", "moving wall"), ("Delivery", "teleporter"),
         ("IceGround", "ice"), ("Prohibit", "saw"), ("Cannon", "cannon"), ("BreakBox", "crate"),
         ("BreakGround", "bridge"), ("BulletCannon", "bullet turret"), ("MoveBox", "pushed box"),
         ("LaserCannon", "laser turret"), ("Tree", "tree")]
ORDER = list(dict.fromkeys(name for _, name in NAMES))
NAME_OF = dict(NAMES)
LAYOUT = re.compile(r"^L(\d\d)_(1|2|chestlevel)$")


def objects(path):
    """{variant: {name: count}} for variants 1, 2, 3 of a map: its common objects and its own."""
    root = ET.parse(path).getroot()
    common, own = {}, {1: {}, 2: {}, 3: {}}
    for layer in root.findall("layer"):
        if layer.get("name") == "WaterMap" and re.search(r"[1-9]", layer.findtext("data", "")):
            common["water"] = 1
    for group in root.findall("objectgroup"):
        counts = own[int(group.get("name"))] if group.get("name") in ("1", "2", "3") else common
        for obj in group.findall("object"):
            name = NAME_OF.get(obj.get("type") or obj.get("class") or "")
            if name:
                counts[name] = counts.get(name, 0) + 1
    out = {}
    for v in (1, 2, 3):
        merged = dict(common)
        for name, n in own[v].items():
            merged[name] = merged.get(name, 0) + n
        out[v] = merged
    return out


def described(counts):
    return ", ".join(f"{counts[n]} {n}" if n not in ("water",) else n
                     for n in ORDER if n in counts)


def prove(binary, jobs):
    """{(layout, variant): (finished, time left, shots, coins, fault)} from the prover."""
    args = [binary, "prove-levels"] + (["--jobs", str(jobs)] if jobs else [])
    run = subprocess.run(args, capture_output=True, text=True, check=False)
    rows = {}
    for line in run.stdout.splitlines():
        m = re.match(r"^(\S+)\s+(\d)\s+(yes|NO)\s+(-?[\d.]+) s\s+(\d+)\s+(\d+)\s*(.*)$", line)
        if m:
            rows[(m[1], int(m[2]))] = (m[3] == "yes", float(m[4]), int(m[5]), int(m[6]), m[7])
    if not rows:
        sys.exit(f"gen_docs: {binary} prove-levels printed no table:\n{run.stdout}{run.stderr}")
    return rows


def picture(binary, layout):
    os.makedirs(PICTURES, exist_ok=True)
    out = os.path.join(PICTURES, layout + ".png")
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([binary, "--headless", "--level", layout, "--variant", "1", "--frames",
                        "90", "--data-dir", data, "--screenshot", out],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return os.path.relpath(out, os.path.dirname(DOC))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--jobs", type=int)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    rows = prove(binary, args.jobs)
    layouts = sorted({layout for layout, _ in rows if LAYOUT.match(layout)})
    maps = {name: objects(os.path.join(MAPS, name + ".tmx")) for name in layouts}
    bigs = sorted({int(LAYOUT.match(name)[1]) for name in layouts})

    out = ["# The levels", "",
           "Written by `python3 tools/levels/gen_docs.py build/debug/slingball`; do not edit.",
           "The times are the built-in player's (`slingball prove-levels`): sandbox, upgrade "
           "level 1, no skills, seed 1. Sub levels 1 and 2 share one countdown of "
           f"{COUNTDOWN:g} s; the bonus level (\"chestlevel\") has none.", "",
           "## The curve", "",
           "| big level | new | objects (Hard variants) | s left after sub level 1 + 2 "
           "(Easy / Normal / Hard) |", "|---|---|---|---|"]
    seen = set()
    for big in bigs:
        names = [n for n in layouts if int(LAYOUT.match(n)[1]) == big]
        used = set().union(*(maps[n][3].keys() for n in names))
        new = [n for n in ORDER if n in used and n not in seen]
        seen |= used
        left = []
        for v in (1, 2, 3):
            subs = [rows.get((f"L{big:02d}_{s}", v)) for s in ("1", "2")]
            left.append("—" if None in subs else
                        f"{COUNTDOWN - sum(COUNTDOWN - r[1] for r in subs):.1f}")
        out.append(f"| {big} | {', '.join(new) or '—'} | "
                   f"{', '.join(n for n in ORDER if n in used)} | {' / '.join(left)} |")
    out.append("")
    failed = False
    for big in bigs:
        first = f"L{big:02d}_1"
        out += [f"## Big level {big}", ""]
        if first in maps:
            out += [f"![{first}, Easy]({picture(binary, first)})", ""]
        out += ["| layout | variant | objects | finished | s left | shots | coins |",
                "|---|---|---|---|---|---|---|"]
        for name in (n for n in layouts if int(LAYOUT.match(n)[1]) == big):
            for v in (1, 2, 3):
                done, left, shots, coins, fault = rows[(name, v)]
                failed |= not done
                out.append(f"| {name} | {v} | {described(maps[name][v])} | "
                           f"{'yes' if done else 'NO: ' + fault} | {left:.2f} | {shots} | "
                           f"{coins} |")
        out.append("")
    with open(DOC, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
