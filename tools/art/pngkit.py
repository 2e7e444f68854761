"""Small drawing kit shared by the art generators: RGBA images written as PNG files with the
standard library only, antialiased shape fills, and the JSON side files the engine reads.
"""

import json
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

    def set(self, x, y, rgba):
        """Replaces one pixel; outside the image nothing happens."""
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = list(rgba)

    def fill_rect(self, x0, y0, x1, y1, rgba):
        """Replaces the pixels of [x0, x1) x [y0, y1)."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, rgba)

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


def full(img):
    """The box of the whole image."""
    return (0, 0, img.width, img.height)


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


def write_json(path, value):
    with open(path, "w") as f:
        json.dump(value, f)
        f.write("\n")


def asset_root():
    """The asset folder a generator writes under: its first argument, else the checkout's assets/."""
    here = os.path.dirname(os.path.abspath(__file__))
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")


# ---- Bounded fills and a few more shapes ---------------------------------------------------------

def _fill_box(self, inside, colour, box, samples=4):
    """fill_shape limited to the pixel box (x0, y0, x1, y1): the same result when the shape lies
    inside the box, much faster for small shapes on large images."""
    x0, y0, x1, y1 = box
    x0, y0 = max(0, int(x0)), max(0, int(y0))
    x1, y1 = min(self.width, int(x1) + 1), min(self.height, int(y1) + 1)
    step = 1.0 / samples
    for y in range(y0, y1):
        for x in range(x0, x1):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                        hits += 1
            if hits:
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                self.blend(x, y, c, hits / (samples * samples))


Image.fill_box = _fill_box


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def ring(cx, cy, r_inner, r_outer):
    """The band between two circles."""
    return lambda x, y: r_inner * r_inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r_outer * r_outer


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def intersect(*shapes):
    """Inside every shape."""
    return lambda x, y: all(s(x, y) for s in shapes)


def subtract(shape, *holes):
    """Inside `shape` and outside every hole."""
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


def thick_line(ax, ay, bx, by, width):
    """A segment of the given width with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9
    half2 = (width / 2.0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + dx * t - x, ay + dy * t - y
        return px * px + py * py <= half2
    return inside
