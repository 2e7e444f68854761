#!/usr/bin/env python3
"""Synthesises the game's sound effects and its background loop into assets/Sounds/.

Standard library only (math and wave), so anyone can run it again:
    python3 tools/audio/gen_sounds.py [assets-dir]
The output is the same on every run: noise comes from a fixed-seed generator. The file names are
the clip paths of assets/Tables/src/SoundTemplate.tsv.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def tone(freq, seconds, shape="sine", attack=0.005, decay=None, volume=0.6, slide=0.0):
    """One note: `freq` Hz sliding by `slide` Hz over its length, with an attack and a fall-off."""
    n = int(RATE * seconds)
    out = []
    phase = 0.0
    decay = seconds if decay is None else decay
    for i in range(n):
        t = i / RATE
        f = freq + slide * t / seconds
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= max(0.0, 1.0 - t / decay) ** 2
        out.append(v * env * volume)
    return out


def noise(seconds, volume=0.5, decay=None, seed=1, lowpass=0.3):
    """Filtered white noise with a fall-off: hits, bursts, swooshes."""
    rng = random.Random(seed)
    n = int(RATE * seconds)
    decay = seconds if decay is None else decay
    out, last = [], 0.0
    for i in range(n):
        last += (rng.uniform(-1, 1) - last) * lowpass
        t = i / RATE
        out.append(last * volume * max(0.0, 1.0 - t / decay) ** 2)
    return out


def mix(*parts):
    """Adds sounds that start together."""
    length = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(length)]


def seq(*parts, gap=0.0):
    """Plays sounds one after another."""
    out = []
    for p in parts:
        out += p + [0.0] * int(RATE * gap)
    return out


def notes(freqs, each, **kw):
    return seq(*[tone(f, each, **kw) for f in freqs])


def background():
    """An eight-bar loop: a bass line, a plucked arpeggio and a soft hi-hat, 120 beats a minute."""
    beat = 0.5
    chords = [(220.0, 277.2, 329.6), (196.0, 246.9, 293.7), (174.6, 220.0, 261.6), (196.0, 246.9, 293.7)] * 2
    total = int(RATE * beat * 4 * len(chords))
    out = [0.0] * total
    for bar, (root, third, fifth) in enumerate(chords):
        start = int(RATE * beat * 4 * bar)
        for step in range(8):
            at = start + int(RATE * beat / 2 * step)
            pluck = tone([root * 2, third * 2, fifth * 2, third * 2][step % 4], beat / 2, "triangle", volume=0.18)
            for i, v in enumerate(pluck):
                if at + i < total:
                    out[at + i] += v
            hat = noise(0.04, volume=0.05, seed=step + 8 * bar, lowpass=0.9)
            for i, v in enumerate(hat):
                if at + i < total:
                    out[at + i] += v
        for b in range(4):
            at = start + int(RATE * beat * b)
            bass = tone(root / 2, beat * 0.9, "sine", volume=0.3)
            for i, v in enumerate(bass):
                if at + i < total:
                    out[at + i] += v
    return out


SOUNDS = {
    "button1": lambda: tone(880, 0.06, "square", volume=0.3),
    "general_click": lambda: tone(660, 0.05, "square", volume=0.3),
    "ui_in": lambda: tone(440, 0.18, volume=0.4, slide=440),
    "ui_out": lambda: tone(880, 0.18, volume=0.4, slide=-440),
    "level_in": lambda: mix(noise(0.5, 0.25, seed=3, lowpass=0.05), tone(330, 0.5, volume=0.3, slide=330)),
    "success": lambda: notes([523.3, 659.3, 784.0, 1046.5], 0.12, shape="triangle", volume=0.5),
    "fail": lambda: notes([392.0, 349.2, 311.1, 261.6], 0.16, shape="square", volume=0.35),
    "buy_coin": lambda: notes([987.8, 1318.5], 0.08, shape="square", volume=0.3),
    "buy_item": lambda: notes([659.3, 880.0, 1174.7], 0.09, shape="triangle", volume=0.45),
    "coin": lambda: notes([1318.5, 1760.0], 0.07, shape="square", volume=0.25),
    "chest": lambda: mix(noise(0.3, 0.3, seed=5, lowpass=0.2), notes([392.0, 523.3, 659.3, 784.0], 0.1, volume=0.4)),
    "teleport": lambda: mix(tone(300, 0.35, volume=0.4, slide=1200), tone(600, 0.35, volume=0.2, slide=-300)),
    "speed": lambda: mix(noise(0.25, 0.35, seed=7, lowpass=0.12), tone(200, 0.25, volume=0.2, slide=500)),
    "spike": lambda: mix(noise(0.12, 0.45, seed=9, lowpass=0.6), tone(1500, 0.1, "square", volume=0.15)),
    "rolling": lambda: noise(0.4, 0.25, seed=11, lowpass=0.04),
    "hit_grass": lambda: noise(0.12, 0.4, seed=13, lowpass=0.15),
    "hit_box": lambda: mix(noise(0.1, 0.5, seed=15, lowpass=0.3), tone(180, 0.12, volume=0.4)),
    "hit_skill_box": lambda: mix(noise(0.1, 0.4, seed=17), notes([784.0, 1046.5], 0.08, volume=0.35)),
    "hit_cannon": lambda: mix(noise(0.2, 0.6, seed=19, lowpass=0.25), tone(90, 0.25, volume=0.5)),
    "cannon": lambda: mix(noise(0.35, 0.7, seed=21, lowpass=0.2), tone(70, 0.35, volume=0.6, slide=-30)),
    "hit_target1": lambda: mix(tone(523.3, 0.12, volume=0.4), noise(0.05, 0.3, seed=23)),
    "hit_target2": lambda: mix(tone(587.3, 0.12, volume=0.4), noise(0.05, 0.3, seed=25)),
    "hit_target3": lambda: mix(tone(659.3, 0.12, volume=0.4), noise(0.05, 0.3, seed=27)),
    "hit_target4": lambda: mix(tone(784.0, 0.12, volume=0.4), noise(0.05, 0.3, seed=29)),
    "hit_wall1": lambda: mix(noise(0.06, 0.4, seed=31, lowpass=0.4), tone(220, 0.06, volume=0.3)),
    "hit_wall2": lambda: mix(noise(0.06, 0.4, seed=33, lowpass=0.4), tone(247, 0.06, volume=0.3)),
    "bgm2": background,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    out = os.path.join(assets, "Sounds")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(out, name + ".wav"), make())
    print("wrote", len(SOUNDS), "sounds to", os.path.normpath(out))


if __name__ == "__main__":
    main()
