#!/usr/bin/env python3
"""Draws the pictures of the EngineShowcase scene into assets/Showcase/.

Standard library only (zlib and struct write the PNG files), so anyone can run it again:
    python3 tools/art/gen_showcase.py [output-dir]
The output is the same on every run.
"""

import json
import math
import os
import struct
import sys
import zlib


class Image:
    """RGBA8 pixels, top row first, with straight alpha."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.px = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.px[y * self.width + x]

    def blend(self, x, y, rgba, coverage=1.0):
        """Paints rgba over the pixel with the given coverage (source-over)."""
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = rgba
        sa = a / 255.0 * min(1.0, coverage)
        d = self.px[y * self.width + x]
        da = d[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            self.px[y * self.width + x] = [0, 0, 0, 0]
            return
        out = [(c * sa + dc * da * (1 - sa)) / oa for c, dc in zip((r, g, b), d[:3])]
        self.px[y * self.width + x] = [round(out[0]), round(out[1]), round(out[2]), round(oa * 255)]

    def fill_shape(self, inside, colour, samples=4):
        """Fills where inside(x, y) holds (pixel units), antialiased by supersampling."""
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                    self.blend(x, y, c, hits / (samples * samples))

    def save(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # no filter
            for x in range(self.width):
                raw.extend(bytes(max(0, min(255, int(v))) for v in self.get(x, y)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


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
        with open(os.path.join(out, name + ".sprite.json"), "w") as f:
            json.dump(settings, f)
            f.write("\n")
    print("wrote", len(pictures), "pictures to", os.path.normpath(out))


if __name__ == "__main__":
    main()
