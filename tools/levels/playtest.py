#!/usr/bin/env python3
"""Plays layouts with the built-in player and says whether and how fast it cleared them.

    python3 tools/levels/playtest.py BINARY [--assets DIR] [--seed N] [LAYOUT...]

Each layout (default: every one of layouts_1to5.py) is played in each variant for 30 s of
headless play. A line per run: layout, variant, "cleared" with the countdown seconds used and
left, or "NOT CLEARED" with the reason the log gives. Exit status 1 when a run was not cleared.
Four runs at a time.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

from layouts_1to5 import LAYOUTS

FRAMES = 1800  # 30 s of play at 60 frames a second


def play(binary, assets, seed, layout, variant, work):
    tag = f"{layout}_{variant}"
    dump, log = os.path.join(work, tag + ".json"), os.path.join(work, tag + ".log")
    subprocess.run([binary, "--headless", "--autoplay", "--seed", str(seed), "--assets", assets,
                    "--level", layout, "--variant", str(variant), "--frames", str(FRAMES),
                    "--dump-state", dump, "--log", log, "--data-dir", os.path.join(work, tag)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(log, encoding="utf-8") as f:
        lines = f.read()
    with open(dump, encoding="utf-8") as f:
        gm = json.load(f)["gameManager"]
    left = gm["mCurrentLeftTime"]
    used = gm["mBigLevelTotalTime"] - left
    if gm["mIsLevelFinish"] and "Ball die" not in lines:
        return True, f"{layout:16} {variant}  cleared   {used:5.2f} s used, {left:5.2f} s left"
    if gm["isThornKill"]:
        reason = "killed by thorns"
    elif gm["isDropWater"]:
        reason = "drowned"
    elif left <= 0:
        reason = f"time ran out, {gm['mLeftTargetNum']} target(s) standing"
    else:
        reason = "ball died" if "Ball die" in lines else "targets standing"
    return False, f"{layout:16} {variant}  NOT CLEARED ({reason})"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--assets", default=os.path.join(here, "..", "..", "assets"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("layouts", nargs="*")
    args = parser.parse_args()
    names = args.layouts or [layout.name for layout in LAYOUTS]
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        runs = [pool.submit(play, args.binary, os.path.abspath(args.assets), args.seed, name, v,
                            work) for name in names for v in (1, 2, 3)]
        results = [run.result() for run in runs]
    for _, line in results:
        print(line)
    return 0 if all(ok for ok, _ in results) else 1


if __name__ == "__main__":
    sys.exit(main())
