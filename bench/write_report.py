#!/usr/bin/env python3
"""Writes docs/performance.md from one run of scripts/bench: the costs beside their floors, the
ratio and the goal of each, and a plot of the frame time over a minute of play in a window.

    bench/write_report.py RESULTS_DIR DOCS_DIR

RESULTS_DIR holds what scripts/bench left: bench_frame.json (Google Benchmark's JSON output of
bench/FrameBench.cpp), startup.json (seconds from the launch to the game's first present
"game", to its first frame of the level "level" and to the empty window's present "empty", a
list of runs each), window-frames.txt and game-frames.txt (microseconds a frame, a line each,
from --frame-times, with "scene-load" or "level-change" after the time of such frames).
"""
import json
import pathlib
import statistics
import struct
import sys
import zlib


def load_benchmarks(path):
    """The runs by name, without the "/iterations:N" a fixed count adds to it."""
    runs = json.loads(path.read_text())["benchmarks"]
    return {run["name"].split("/iterations:")[0]: run for run in runs
            if run.get("run_type", "iteration") == "iteration"}


def marked_frame_times(path):
    """(microseconds, mark or None) of each frame."""
    frames = []
    for line in path.read_text().splitlines():
        parts = line.split()
        if parts:
            frames.append((float(parts[0]), parts[1] if len(parts) > 1 else None))
    return frames


def frame_times(path):
    return [micros for micros, _ in marked_frame_times(path)]


def verdict(ok):
    return "meets" if ok else "**misses**"


def allocation_row(what, run):
    """The allocations of the steady frames, with the frames that load a scene or change the
    level counted apart and the whole run's figure beside them."""
    steady, allocating = int(run["steady_frames"]), int(run["steady_frames_allocating"])
    loads = int(run["load_frames"])
    now = (f"{run['allocations_per_frame']:.1f} ({run['bytes_per_frame'] / 1024:.1f} KB) over "
           f"{steady} frames, {allocating} of which allocate at all; {loads} load frames apart: "
           f"{run['load_allocations']:.0f} allocations ({run['load_bytes'] / 2**20:.1f} MB) in "
           f"all; whole run {run['run_allocations_per_frame']:.1f} a frame")
    return (what, now, "0", "—", "0", verdict(run["allocations_per_frame"] == 0))


# The loading screen's fade-in the game's start plays before it loads the level (Enter in
# LoadingSceneFade::kFadeSeconds): time the flow itself holds, which no faster start-up can remove.
LOADING_FADE_IN = 0.5


def startup_rows(startup):
    """The start-up rows, medians of the runs: the launch to the first present beside the empty
    window's first present, and the launch to the first frame of the level beside the empty
    window's present plus the loading screen's fade-in that comes before the level (the ratio to
    the bare window is given with it)."""
    empty = statistics.median(startup["empty"])
    window = f"an empty SDL window with the same flags: {empty * 1e3:.0f} ms"
    out = []
    first = statistics.median(startup["game"])
    out.append((f"start to first present in a window (Xvfb), median of {len(startup['game'])}",
                f"{first * 1e3:.0f} ms", window, f"{first / empty:.2f}×", "≤ 1.2×",
                verdict(first / empty <= 1.2)))
    level = statistics.median(startup["level"])
    floor = empty + LOADING_FADE_IN
    out.append((f"start to the first frame of the level in a window (Xvfb), median of "
                f"{len(startup['level'])} ({level / empty:.2f}× the empty window alone)",
                f"{level * 1e3:.0f} ms",
                f"{window}, then the loading screen's {LOADING_FADE_IN:g} s fade-in: "
                f"{floor * 1e3:.0f} ms", f"{level / floor:.2f}×", "≤ 1.5×",
                verdict(level / floor <= 1.5)))
    return out


def rows(results):
    bench = load_benchmarks(results / "bench_frame.json")
    startup = json.loads((results / "startup.json").read_text())
    game_frames = marked_frame_times(results / "game-frames.txt")
    out = []

    def ratio_row(what, name, measured, floor, floor_name, goal, unit="µs"):
        run = bench[name]
        m, f, r = run[measured], run[floor], run["ratio"]
        out.append((what, f"{m:.1f} {unit}", f"{floor_name}: {f:.1f} {unit}", f"{r:.2f}×",
                    f"≤ {goal}×", verdict(r <= goal)))

    ratio_row("physics step, level-sized world (ObjectTest)", "BM_LevelStepOverBox2D",
              "engine_us", "box2d_us", "bare Box2D, same bodies", 1.1)
    # Frames that loaded a scene (the sandbox rebuilding its level) are timed apart.
    frame = bench["BM_HeadlessFrameOverStep"]
    loads = frame.get("load_frames", 0)
    apart = (f" (the {int(loads)} of {int(loads + frame['play_frames'])} frames that loaded a "
             f"scene apart: {frame['load_frame_us'] / 1e3:.1f} ms each)" if loads else "")
    ratio_row("whole headless frame during play" + apart, "BM_HeadlessFrameOverStep",
              "frame_us", "box2d_us", "the bare physics step of the same world", 1.5)
    out += startup_rows(startup)
    ratio_row("aim line with 2 reflections", "BM_AimLineOverBox2D", "aim_us", "box2d_us",
              "the same casts in bare Box2D", 1.5)
    cold = bench["BM_LayoutBuildCold"]["build_ms"]
    warm = bench["BM_LayoutBuildWarm"]["build_ms"]
    out.append(("cold build of a layout (L01_1)", f"{cold:.1f} ms", f"warm: {warm:.1f} ms",
                "—", "≤ 8 ms", verdict(cold <= 8)))
    for start, what in (("AfterOpen", "right after the game scene opened"),
                        ("Cold", "cold: every asset read and decoded again"),
                        ("Warm", "warm: the next layout already loaded")):
        run = bench[f"BM_LevelChange{start}"]
        out.append((f"sliding level change in the game scene, {what}: longest frame "
                    "(its CPU time)",
                    f"{run['longest_ms']:.1f} ms ({run['longest_cpu_ms']:.1f} ms)",
                    f"median frame {run['median_ms']:.2f} ms, mean {run['mean_ms']:.2f} ms, "
                    f"{run['frames_per_change']:.0f} frames, "
                    f"{run['over_budget_frames']:.0f} over 8 ms", "—", "≤ 8 ms",
                    verdict(run["longest_ms"] <= 8)))
    all_micros = [micros for micros, _ in game_frames]
    median = statistics.median(all_micros) / 1e3
    changes = [micros for micros, mark in game_frames if mark == "level-change"]
    loads = [micros for micros, mark in game_frames if mark == "scene-load"]
    if changes:
        worst = max(changes) / 1e3
        out.append((f"longest frame of a sliding level change in the whole game headless "
                    f"({len(all_micros)} frames, {len(changes)} of level changes)",
                    f"{worst:.1f} ms", f"median frame: {median:.2f} ms", "—", "≤ 8 ms",
                    verdict(worst <= 8)))
    if loads:
        out.append((f"longest frame of the whole game headless that loads a scene "
                    f"({len(loads)} scene loads, behind the loading screen)",
                    f"{max(loads) / 1e3:.1f} ms", f"median frame: {median:.2f} ms", "—",
                    "(no goal)", "—"))
    others = [micros for micros, mark in game_frames if mark is None]
    out.append(("longest other frame of the whole game headless",
                f"{max(others) / 1e3:.1f} ms", f"median frame: {median:.2f} ms", "—",
                "(no goal)", "—"))
    out.append(allocation_row("heap allocations per steady frame of play, ObjectTest",
                              bench["BM_SteadyFrameAllocations"]))
    out.append(allocation_row("heap allocations per steady frame of play, the whole game "
                              "(big levels 1 to 3)", bench["BM_GameSteadyFrameAllocations"]))
    growth = [bench[f"BM_FrameGrowth/{n}"] for n in (1, 4, 16)]
    base = growth[0]
    for n, run in zip((1, 4, 16), growth):
        cost = run["real_time"] / base["real_time"]
        size = (run["bodies"] + run["contacts"]) / (base["bodies"] + base["contacts"])
        out.append((f"headless frame with {n}× the level", f"{run['real_time']:.0f} µs",
                    f"{int(run['bodies'])} bodies, {int(run['contacts'])} contacts",
                    f"{cost:.2f}× the cost for {size:.2f}× the bodies and contacts",
                    "grows no faster than bodies and contacts", verdict(cost <= size * 1.1)))
    return out


def png(path, width, height, pixels):
    """Writes RGB rows (lists of (r, g, b)) as a PNG."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" +
                     chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plot(path, micros, top_ms=20.0, width=900, height=300):
    """Frame time (ms, 0 at the bottom, `top_ms` at the top) over the frames; grey lines every
    4 ms, a red line at one 60 Hz frame (16.7 ms)."""
    white, grey, red, blue = (255, 255, 255), (215, 215, 215), (220, 60, 60), (40, 90, 200)
    pixels = [[white] * width for _ in range(height)]

    def y_of(ms):
        return height - 1 - min(height - 1, max(0, int(ms / top_ms * (height - 1))))

    for ms in range(4, int(top_ms) + 1, 4):
        pixels[y_of(ms)] = [grey] * width
    pixels[y_of(1000 / 60)] = [red] * width
    per_column = max(1, len(micros) // width)
    for x in range(width):
        chunk = micros[x * per_column:(x + 1) * per_column]
        if not chunk:
            break
        lo, hi = y_of(max(chunk) / 1e3), y_of(min(chunk) / 1e3)
        for y in range(lo, hi + 1):
            pixels[y][x] = blue
    png(path, width, height, pixels)


def main():
    results, docs = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    table = rows(results)
    window = frame_times(results / "window-frames.txt")
    plot(docs / "performance-frames.png", window)
    lines = [
        "# Performance",
        "",
        "Written by `scripts/bench` (release build, this machine, every figure of one run): each",
        "cost beside its floor, the ratio and the goal. The physics, frame and aim-line rows time",
        "the engine and its floor in turn in the same loop (bench/FrameBench.cpp); the start-up",
        "rows time, from the launch, the game's first present and its first frame of the level",
        "(`--startup-marks`, a fresh data folder each run) beside the present of",
        "`empty_window_start` (the game's window opened empty) under Xvfb. The game's start",
        "fades its loading overlay in for 0.5 s of real time before it loads the level (the",
        "start goes through the loading screen), so the level's floor is the empty window's",
        "present plus that fade-in; its ratio to the empty window alone is in the row's text.",
        "",
        "| what | now | its floor | ratio | goal | |",
        "|---|---|---|---|---|---|",
    ]
    lines += ["| " + " | ".join(row) + " |" for row in table]
    lines += [
        "",
        "## Frame time over a minute of play in a window",
        "",
        "![frame time](performance-frames.png)",
        "",
        f"`slingball --autoplay --seed 1` in a window under Xvfb, {len(window)} frames: the work",
        "of each frame (without the wait for the next) in ms, 0 at the bottom and 20 ms at the",
        "top; grey lines every 4 ms, the red line one frame at 60 Hz. Median "
        f"{statistics.median(window) / 1e3:.2f} ms, longest {max(window) / 1e3:.1f} ms.",
        "",
    ]
    (docs / "performance.md").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
