#!/usr/bin/env python3
"""Draws the pictures of the EngineShowcase scene into assets/Showcase/.

Standard library only (zlib and struct write the PNG files), so anyone can run it again:
    python3 tools/art/gen_showcase.py [output-dir]
The output is the same on every run.
"""

import math
import os
import sys

from pngkit import Image, circle, lerp, polygon, rect, write_json


def ball():
    img = Image(64, 64)
    img.fill_shape(circle(32, 32, 30), lambda x, y: lerp((255, 190, 60, 255), (200, 70, 20, 255),
                                                          min(1, math.hypot(x - 24, y - 22) / 40)))
    img.fill_shape(circle(23, 21, 7), (255, 245, 210, 150))
    return img


def crate():
    img = Image(64, 64)
    img.fill_shape(rect(0, 0, 64, 64), (120, 72, 36, 255))
    img.fill_shape(rect(4, 4, 60, 60), (176, 116, 58, 255))
    for y in (20, 42):
        img.fill_shape(rect(4, y, 60, y + 2), (120, 72, 36, 255))
    img.fill_shape(polygon([(4, 8), (8, 4), (60, 56), (56, 60)]), (140, 88, 44, 255))
    return img


def arrow():
    img = Image(64, 32)
    img.fill_shape(polygon([(2, 11), (38, 11), (38, 2), (62, 16), (38, 30), (38, 21), (2, 21)]),
                   lambda x, y: lerp((90, 220, 255, 255), (30, 120, 220, 255), x / 64))
    return img


def star():
    img = Image(32, 32)
    pts = []
    for i in range(10):
        r = 15 if i % 2 == 0 else 6.5
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((16 + r * math.cos(a), 16.5 + r * math.sin(a)))
    img.fill_shape(polygon(pts), (255, 255, 255, 255))
    return img


def spark():
    img = Image(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16) / 16
            a = max(0.0, 1 - d) ** 1.5
            img.px[y * 32 + x] = [255, 255, 255, round(a * 255)]
    return img


def panel():
    """A rounded frame for nine-slice drawing: 16-pixel borders that keep their shape."""
    img = Image(48, 48)
    def rounded(x0, y0, x1, y1, r):
        def inside(x, y):
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return inside
    img.fill_shape(rounded(0, 0, 48, 48, 12), (250, 250, 255, 255))
    img.fill_shape(rounded(5, 5, 43, 43, 8), (60, 80, 140, 235))
    return img


def coin():
    img = Image(48, 48)
    img.fill_shape(circle(24, 24, 22), (200, 140, 20, 255))
    img.fill_shape(circle(24, 24, 17), (255, 205, 60, 255))
    img.fill_shape(rect(21, 13, 27, 35), (200, 140, 20, 255))
    return img


def tile(base, top=None, bricks=False):
    img = Image(32, 32, base + (255,))
    for i in range(40):  # speckles, placed by a fixed rule so every run is the same
        x, y = (i * 37) % 32, (i * 59 + i // 3) % 32
        shade = lerp(base, (0, 0, 0), 0.25)
        img.blend(x, y, shade + (255,))
    if top:
        img.fill_shape(rect(0, 0, 32, 9), top + (255,))
        img.fill_shape(rect(0, 9, 32, 11), lerp(top, (0, 0, 0), 0.35) + (255,))
    if bricks:
        mortar = (70, 50, 45, 255)
        for y in (0, 15, 16, 31):
            img.fill_shape(rect(0, y, 32, y + 1), mortar)
        for x, y0, y1 in ((0, 0, 16), (15, 0, 16), (8, 16, 32), (24, 16, 32)):
            img.fill_shape(rect(x, y0, x + 1, y1), mortar)
    return img


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "Showcase")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "ball": (ball(), {"pixelsPerUnit": 64}),
        "crate": (crate(), {"pixelsPerUnit": 64}),
        "arrow": (arrow(), {"pixelsPerUnit": 64}),
        "star": (star(), {"pixelsPerUnit": 32}),
        "spark": (spark(), {"pixelsPerUnit": 32}),
        "panel": (panel(), {"pixelsPerUnit": 48, "border": [16, 16, 16, 16]}),
        "coin": (coin(), {"pixelsPerUnit": 48}),
        "tile_grass": (tile((130, 90, 50), top=(80, 180, 60)), {"pixelsPerUnit": 32}),
        "tile_dirt": (tile((130, 90, 50)), {"pixelsPerUnit": 32}),
        "tile_brick": (tile((170, 80, 60), bricks=True), {"pixelsPerUnit": 32}),
    }
    for name, (image, settings) in pictures.items():
        image.save(os.path.join(out, name + ".png"))
        write_json(os.path.join(out, name + ".sprite.json"), settings)
    print("wrote", len(pictures), "pictures to", os.path.normpath(out))


if __name__ == "__main__":
    main()
