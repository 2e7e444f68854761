#!/usr/bin/env python3
"""Writes the pictures of the level objects: targets, pickups, hazards, turrets and their parts.

    assets/Entities/Textures/object/<name>.png + .sprite.json   64 pixels per world unit
    assets/Tiles/Sprites/water.png + .sprite.json               the water tile's picture (32 x 32)
    assets/Tiles/water.tile.json                                the water tile asset ("Tiles/water")
    assets/Tiles/water.tsx                                      the Tiled tileset water is painted with

Standard library only, so anyone can run it again:
    python3 tools/art/gen_objects.py [assets-dir]
The output is the same on every run. Shapes are drawn with a dark outline and a light top, so
the objects read at phone size against the ground tiles.
"""

import math
import os

from pngkit import Image, asset_root, circle, lerp, polygon, write_json

PPU = 64
OUTLINE = (52, 38, 64, 255)
WHITE = (255, 255, 255, 255)


# ---- Drawing helpers --------------------------------------------------------------------------

def fill(img, inside, colour, box=None, samples=4):
    """Fills where inside(x, y) holds, antialiased, looking only at the pixels of `box`
    (x0, y0, x1, y1), by default the whole image. `colour` may be a function of (x, y)."""
    x0, y0, x1, y1 = box or (0, 0, img.width, img.height)
    x0, y0 = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
    x1, y1 = min(img.width, int(math.ceil(x1)) + 1), min(img.height, int(math.ceil(y1)) + 1)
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
                img.blend(x, y, c, hits / (samples * samples))


def rgba(rgb, a=255):
    return tuple(rgb[:3]) + (a,)


def shade(rgb, t):
    """Darkens (t < 0) or lightens (t > 0) a colour."""
    target = 0 if t < 0 else 255
    return tuple(round(c + (target - c) * abs(t)) for c in rgb[:3]) + (255,)


def vertical(top, bottom, y0, y1):
    """A colour function running from `top` at y0 to `bottom` at y1."""
    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / max(1e-6, y1 - y0)))
        return rgba(lerp(top, bottom, t))
    return colour


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def star(cx, cy, r_out, r_in, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def thick_line(ax, ay, bx, by, w):
    """A segment of width w with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + dx * t, ay + dy * t
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def outlined(img, shape_at, colour, width=3, box=None):
    """A shape with a dark outline: shape_at(grow) returns the shape grown by `grow` pixels."""
    fill(img, shape_at(width), OUTLINE, box)
    fill(img, shape_at(0), colour, box)


def glow(img, cx, cy, r, rgb, strength=1.0):
    """A soft radial glow, full at the centre and gone at radius r."""
    for y in range(max(0, int(cy - r)), min(img.height, int(cy + r) + 1)):
        for x in range(max(0, int(cx - r)), min(img.width, int(cx + r) + 1)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1:
                img.blend(x, y, rgba(rgb), strength * (1 - d) ** 2)


def highlight(img, cx, cy, rx, ry, alpha=150):
    fill(img, ellipse(cx, cy, rx, ry), (255, 255, 255, alpha), (cx - rx, cy - ry, cx + rx, cy + ry))


# ---- Targets ----------------------------------------------------------------------------------

BOX_THEMES = {
    "box": {"body": (236, 84, 92), "dark": (178, 44, 70), "band": (255, 214, 74)},
    "box2": {"body": (132, 96, 228), "dark": (84, 58, 170), "band": (110, 232, 250)},
}


def box_body(theme, opened=False):
    t = BOX_THEMES[theme]
    img = Image(64, 64)
    outlined(img, lambda g: rounded(6 - g, 24 - g, 58 + g, 60 + g, 6 + g),
             vertical(shade(t["body"], 0.15), t["dark"], 24, 60))
    if opened:  # the inside shows, lit by what was in it
        fill(img, ellipse(32, 26, 24, 6), rgba(shade(t["dark"], -0.45)))
        glow(img, 32, 26, 22, (255, 240, 160), 0.7)
    fill(img, rounded(28, 24, 36, 60, 1), rgba(t["band"]))
    fill(img, rounded(28, 24, 30, 60, 1), rgba(shade(t["band"], 0.5)))
    if theme == "box2":  # the diamond box carries a gem on its front
        outlined(img, lambda g: polygon([(32, 34 - g), (42 + g, 42), (32, 54 + g), (22 - g, 42)]),
                 rgba((120, 240, 255)), 2)
        fill(img, polygon([(32, 36), (36, 42), (32, 44), (28, 42)]), WHITE)
    return img


def box_lid(theme):
    t = BOX_THEMES[theme]
    img = Image(64, 32)
    band = rgba(t["band"])
    outlined(img, lambda g: ellipse(24, 9, 8 + g, 6 + g), band, 2)  # the bow
    outlined(img, lambda g: ellipse(40, 9, 8 + g, 6 + g), band, 2)
    outlined(img, lambda g: rounded(2 - g, 13 - g, 62 + g, 29 + g, 4 + g),
             vertical(shade(t["body"], 0.3), t["body"], 13, 29))
    fill(img, rounded(27, 13, 37, 29, 1), band)
    outlined(img, lambda g: circle(32, 11, 4 + g), band, 2)
    highlight(img, 14, 17, 7, 2)
    return img


def box_glow():
    img = Image(64, 64)
    glow(img, 32, 32, 32, (255, 236, 140), 1.0)
    fill(img, star(32, 32, 26, 8, 8, turn=-90), (255, 250, 210, 120))
    return img


def skill_hint():
    img = Image(32, 32)
    outlined(img, lambda g: circle(16, 16, 12 + g), rgba((170, 90, 240)), 2)
    fill(img, star(16, 16.5, 9, 4), rgba((255, 226, 90)))
    return img


def skill_chest(size=64):
    img = Image(size, size)
    s = size / 64.0
    outlined(img, lambda g: rounded(8 * s - g, 16 * s - g, 56 * s + g, 58 * s + g, 7 * s + g),
             vertical((190, 120, 255), (120, 64, 210), 16 * s, 58 * s), max(2, round(3 * s)))
    fill(img, rounded(8 * s, 28 * s, 56 * s, 33 * s, 1), rgba((90, 46, 170)))
    fill(img, star(32 * s, 44 * s, 11 * s, 5 * s), rgba((255, 222, 80)))
    highlight(img, 20 * s, 22 * s, 8 * s, 3 * s)
    return img


def skill_icon():
    img = Image(40, 40)
    outlined(img, lambda g: circle(20, 20, 16 + g), rgba((255, 214, 70)), 2)
    fill(img, star(20, 21, 12, 5), WHITE)
    return img


# The rabbit: a round white bunny with pink ears; its faces sit over the eyes.
def rabbit_body():
    img = Image(64, 80)
    fur, fur_dark, pink = (250, 248, 255), (206, 200, 226), (255, 160, 190)
    for ex in (20, 44):  # ears
        outlined(img, lambda g, ex=ex: ellipse(ex, 18, 7 + g, 16 + g), rgba(fur))
        fill(img, ellipse(ex, 19, 3.5, 11), rgba(pink))
    outlined(img, lambda g: ellipse(32, 62, 20 + g, 15 + g), vertical(fur, fur_dark, 48, 77))
    outlined(img, lambda g: circle(32, 44, 20 + g), vertical(fur, fur_dark, 24, 64))
    for fx in (19, 45):  # feet
        outlined(img, lambda g, fx=fx: ellipse(fx, 74, 8 + g, 4 + g), rgba(fur), 2)
    for ex in (24, 40):  # eyes
        fill(img, ellipse(ex, 42, 3.2, 4.2), OUTLINE)
        fill(img, circle(ex + 1, 40.5, 1.3), WHITE)
    fill(img, ellipse(32, 49, 3, 2), rgba(pink))
    fill(img, thick_line(29, 53, 32, 54.5, 1.6), OUTLINE)
    fill(img, thick_line(32, 54.5, 35, 53, 1.6), OUTLINE)
    for cx in (17, 47):  # cheeks
        fill(img, ellipse(cx, 49, 4, 2.5), (255, 150, 170, 150))
    return img


def rabbit_face(level):
    """Brows over the eyes: 1 worried (with a plaster), 2 determined, 3 fierce."""
    img = Image(40, 20)
    if level == 1:
        fill(img, thick_line(6, 9, 14, 6, 2.5), OUTLINE)
        fill(img, thick_line(26, 6, 34, 9, 2.5), OUTLINE)
        fill(img, rounded(27, 11, 39, 17, 2), rgba((246, 206, 150)))
        fill(img, rounded(31, 11, 35, 17, 1), rgba((226, 176, 120)))
    elif level == 2:
        fill(img, thick_line(5, 6, 14, 7, 3), OUTLINE)
        fill(img, thick_line(26, 7, 35, 6, 3), OUTLINE)
    else:
        fill(img, thick_line(4, 4, 15, 9, 3.4), OUTLINE)
        fill(img, thick_line(25, 9, 36, 4, 3.4), OUTLINE)
        fill(img, ellipse(4, 15, 4, 2.4), (255, 90, 90, 170))
        fill(img, ellipse(36, 15, 4, 2.4), (255, 90, 90, 170))
    return img


def emotion_angry():
    """The cartoon anger mark: four bent quarters around a cross-shaped gap."""
    img = Image(32, 32)
    gap = lambda g: union(rect_shape(0, 16 - 3.6 + g, 32, 16 + 3.6 - g), rect_shape(16 - 3.6 + g, 0, 16 + 3.6 - g, 32))
    mark = lambda g: minus(minus(rounded(3 - g, 3 - g, 29 + g, 29 + g, 9 + g), circle(16, 16, 6.5 - g)), gap(g))
    fill(img, mark(2), OUTLINE)
    fill(img, mark(0), vertical((255, 110, 110), (226, 40, 56), 3, 29))
    return img


def rect_shape(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def emotion_sad():
    img = Image(32, 32)
    drop = lambda g: union(circle(16, 20, 8 + g), polygon([(16, 2 - 1.5 * g), (8.5 - g, 17), (23.5 + g, 17)]))
    outlined(img, drop, vertical((170, 226, 255), (70, 150, 240), 4, 28), 2)
    highlight(img, 13, 19, 2.5, 3.5, 200)
    return img


# ---- Pickups and boxes ------------------------------------------------------------------------

def coin():
    img = Image(48, 48)
    outlined(img, lambda g: circle(24, 24, 20 + g), rgba((244, 176, 38)))
    fill(img, circle(24, 24, 15.5), vertical((255, 230, 110), (246, 186, 40), 8, 40))
    fill(img, star(24, 25, 9, 4), rgba((236, 160, 30)))
    highlight(img, 17, 15, 5, 3, 190)
    return img


def diamond():
    img = Image(48, 48)
    outline = [(12, 8), (36, 8), (45, 19), (24, 44), (3, 19)]
    outlined(img, lambda g: polygon([(x + (x - 24) * g / 20, y + (y - 24) * g / 20) for x, y in outline]),
             rgba((90, 214, 250)))
    fill(img, polygon([(12, 8), (36, 8), (45, 19), (3, 19)]), rgba((170, 240, 255)))
    fill(img, polygon([(17, 19), (31, 19), (24, 44)]), rgba((120, 226, 255)))
    fill(img, polygon([(12, 8), (17, 19), (3, 19)]), rgba((210, 250, 255)))
    highlight(img, 20, 12, 5, 2, 220)
    return img


def key():
    img = Image(64, 32)
    gold = vertical((255, 226, 100), (230, 160, 30), 4, 28)
    hole = circle(14, 16, 4.5)
    shape = lambda g: union(circle(14, 16, 11 + g), rounded(20 - g, 12 - g, 58 + g, 20 + g, 3 + g),
                            rounded(44 - g, 18 - g, 50 + g, 28 + g, 2 + g),
                            rounded(52 - g, 18 - g, 58 + g, 25 + g, 2 + g))
    fill(img, minus(shape(3), hole), OUTLINE)
    fill(img, minus(shape(0), circle(14, 16, 7)), gold)
    highlight(img, 10, 9, 4, 1.6, 200)
    return img


WOOD = (196, 122, 70)


def chest_body():
    img = Image(64, 64)
    outlined(img, lambda g: rounded(5 - g, 26 - g, 59 + g, 60 + g, 5 + g), vertical(shade(WOOD, 0.1), shade(WOOD, -0.25), 26, 60))
    for x in (5, 53):  # gold corners
        fill(img, rounded(x, 26, x + 6, 60, 2), rgba((250, 200, 70)))
    fill(img, rounded(5, 30, 59, 34, 1), rgba((250, 200, 70)))
    outlined(img, lambda g: rounded(27 - g, 30 - g, 37 + g, 44 + g, 2 + g), rgba((250, 210, 80)), 2)
    fill(img, circle(32, 36, 2), OUTLINE)
    return img


def chest_lid():
    img = Image(64, 32)
    outlined(img, lambda g: union(rounded(5 - g, 14 - g, 59 + g, 30 + g, 3 + g), ellipse(32, 16, 27 + g, 12 + g)),
             vertical(shade(WOOD, 0.3), WOOD, 4, 30))
    for x in (5, 53):
        fill(img, rounded(x, 8, x + 6, 30, 2), rgba((250, 200, 70)))
    highlight(img, 20, 11, 9, 3)
    return img


# ---- Hazards and moving parts -----------------------------------------------------------------

def spike():
    img = Image(64, 64)
    metal = vertical((236, 240, 250), (150, 160, 186), 10, 52)
    for cx in (13, 32, 51):
        tri = lambda g, cx=cx: polygon([(cx, 8 - 2 * g), (cx + 10 + g, 52 + g), (cx - 10 - g, 52 + g)])
        fill(img, tri(3), OUTLINE)
        fill(img, tri(0), metal)
        fill(img, polygon([(cx, 8), (cx + 3.5, 22), (cx - 3.5, 22)]), rgba((240, 70, 80)))
    outlined(img, lambda g: rounded(2 - g, 50 - g, 62 + g, 60 + g, 3 + g), rgba((110, 96, 130)))
    return img


def saw():
    img = Image(64, 64)
    outlined(img, lambda g: star(32, 32, 29 + g, 20 + g, 10), rgba((250, 96, 96)))
    outlined(img, lambda g: circle(32, 32, 17 + g), vertical((255, 150, 140), (226, 60, 76), 15, 49), 2)
    for ex in (26, 38):
        fill(img, circle(ex, 30, 3.5), WHITE)
        fill(img, circle(ex + 0.8, 30.8, 1.8), OUTLINE)
    fill(img, thick_line(26, 39, 38, 39, 2.5), OUTLINE)
    return img


def small_point():
    img = Image(16, 16)
    outlined(img, lambda g: circle(8, 8, 4 + g), rgba((255, 240, 220)), 2)
    return img


def move_wall():
    img = Image(192, 64)
    body = vertical((120, 170, 250), (64, 104, 200), 8, 56)
    outlined(img, lambda g: rounded(3 - g, 8 - g, 189 + g, 56 + g, 10 + g), body)
    for i in range(6):  # stripes
        x = 20 + i * 28
        fill(img, polygon([(x, 12), (x + 12, 12), (x + 2, 52), (x - 10, 52)]), (255, 255, 255, 46))
    for x in (16, 176):
        fill(img, circle(x, 32, 4), rgba((210, 226, 255)))
        fill(img, circle(x, 32, 1.6), rgba((64, 90, 160)))
    highlight(img, 96, 14, 80, 2.5, 110)
    return img


def move_box():
    img = Image(64, 64)
    outlined(img, lambda g: rounded(4 - g, 4 - g, 60 + g, 60 + g, 5 + g), vertical((236, 176, 110), (190, 120, 66), 4, 60))
    fill(img, rounded(8, 8, 56, 56, 3), rgba((220, 156, 92)))
    fill(img, thick_line(12, 12, 52, 52, 6), rgba((170, 100, 50)))
    fill(img, thick_line(52, 12, 12, 52, 6), rgba((170, 100, 50)))
    arrow = rgba((255, 244, 200))
    for (ax, ay, bx, by, cx, cy) in ((32, 6, 27, 13, 37, 13), (32, 58, 27, 51, 37, 51),
                                     (6, 32, 13, 27, 13, 37), (58, 32, 51, 27, 51, 37)):
        fill(img, polygon([(ax, ay), (bx, by), (cx, cy)]), arrow)
    return img


def bush():
    img = Image(64, 64)
    blobs = [(20, 38, 15), (44, 38, 15), (32, 26, 16), (32, 44, 16)]
    shape = lambda g: union(*[circle(x, y, r + g) for x, y, r in blobs])
    fill(img, shape(3), OUTLINE)
    fill(img, shape(0), vertical((130, 220, 96), (56, 150, 70), 10, 60))
    for x, y in ((22, 30), (40, 24), (44, 44), (26, 48)):
        fill(img, star(x, y, 4.5, 2, 5), rgba((255, 236, 120)))
    highlight(img, 26, 17, 7, 3, 120)
    return img


def leaf():
    img = Image(16, 16)
    outlined(img, lambda g: ellipse(8, 8, 6 + g, 3.5 + g), rgba((110, 200, 90)), 1.5)
    return img


def bridge():
    img = Image(64, 64)
    for i, y in enumerate((4, 24, 44)):
        outlined(img, lambda g, y=y: rounded(1 - g, y - g, 63 + g, y + 16 + g, 3 + g),
                 vertical(shade(WOOD, 0.2), shade(WOOD, -0.15), y, y + 16), 2)
        for x in (8, 56):
            fill(img, circle(x, y + 8, 1.8), rgba((90, 60, 40)))
    return img


def cracks():
    img = Image(64, 64)
    dark = (70, 40, 30, 220)
    for a, b in (((30, 4), (24, 20)), ((24, 20), (34, 30)), ((34, 30), (26, 46)), ((26, 46), (38, 60)),
                 ((24, 20), (10, 26)), ((34, 30), (50, 36))):
        fill(img, thick_line(a[0], a[1], b[0], b[1], 2.4), dark)
    return img


def ice():
    img = Image(64, 64)
    outlined(img, lambda g: rounded(2 - g, 2 - g, 62 + g, 62 + g, 8 + g),
             lambda x, y: rgba(lerp((200, 240, 255), (120, 196, 246), y / 64.0), 235), 2)
    for (ax, ay, bx, by) in ((12, 30, 26, 14), (18, 44, 40, 20), (38, 52, 52, 36)):
        fill(img, thick_line(ax, ay, bx, by, 3), (255, 255, 255, 190))
    fill(img, star(48, 14, 5, 1.6, 4, turn=0), WHITE)
    return img


def portal_ring():
    img = Image(64, 64)
    fill(img, ring(32, 32, 21, 31), OUTLINE)
    fill(img, ring(32, 32, 23.5, 28.5), lambda x, y: rgba(lerp((240, 140, 255), (140, 80, 240), y / 64.0)))
    glow(img, 32, 32, 24, (200, 150, 255), 0.5)
    return img


def portal_swirl():
    img = Image(64, 64)
    for arm in range(3):
        for i in range(22):
            t = i / 21.0
            a = math.radians(arm * 120 + t * 260)
            r = 3 + t * 17
            fill(img, circle(32 + r * math.cos(a), 32 + r * math.sin(a), 2.8 - 1.6 * t),
                 rgba(lerp((255, 255, 255), (110, 230, 255), t)), (0, 0, 64, 64), samples=2)
    return img


TREE_COLOURS = {
    "green": [(108, 200, 90), (66, 170, 104), (150, 210, 80)],
    "autumn": [(250, 150, 70), (236, 104, 120), (250, 206, 80)],
}


def tree(style, kind):
    img = Image(64, 96)
    leaves = TREE_COLOURS[style][kind]
    outlined(img, lambda g: rounded(27 - g, 56 - g, 37 + g, 94 + g, 3 + g), vertical((160, 104, 70), (120, 76, 52), 56, 94))
    if kind == 0:  # a round crown
        blobs = [(32, 30, 22), (18, 44, 14), (46, 44, 14)]
        shape = lambda g: union(*[circle(x, y, r + g) for x, y, r in blobs])
    elif kind == 1:  # a fir of three tiers
        tiers = [(32, 4, 16, 30), (32, 20, 22, 48), (32, 36, 27, 66)]
        shape = lambda g: union(*[polygon([(cx, top - 1.5 * g), (cx + w + g, bottom + g), (cx - w - g, bottom + g)])
                                  for cx, top, w, bottom in tiers])
    else:  # a tall oval crown with fruit
        shape = lambda g: ellipse(32, 34, 20 + g, 30 + g)
    fill(img, shape(3), OUTLINE)
    fill(img, shape(0), vertical(shade(leaves, 0.25), shade(leaves, -0.2), 4, 66))
    if kind == 2:
        for x, y in ((24, 26), (40, 34), (28, 46), (38, 18)):
            fill(img, circle(x, y, 3.2), rgba((250, 80, 90) if style == "green" else (255, 240, 150)))
    highlight(img, 24, 18, 7, 3, 110)
    return img


# ---- Cannons, turrets, bullets ----------------------------------------------------------------

def cannon_base():
    img = Image(64, 40)
    outlined(img, lambda g: rounded(6 - g, 10 - g, 58 + g, 30 + g, 8 + g), vertical((150, 150, 176), (96, 96, 124), 10, 30))
    for x in (16, 48):
        outlined(img, lambda g, x=x: circle(x, 28, 9 + g), rgba((250, 200, 80)), 2)
        fill(img, circle(x, 28, 3), rgba((150, 110, 40)))
    return img


def cannon_barrel():
    img = Image(40, 64)
    outlined(img, lambda g: rounded(7 - g, 6 - g, 33 + g, 60 + g, 8 + g),
             lambda x, y: rgba(lerp((110, 220, 150), (50, 160, 110), abs(x - 20) / 16.0)))
    fill(img, rounded(5, 4, 35, 14, 4), rgba((60, 150, 110)))
    fill(img, ellipse(20, 9, 10, 3.5), OUTLINE)
    for y in (24, 40):
        fill(img, rounded(7, y, 33, y + 5, 1), rgba((255, 236, 140)))
    highlight(img, 14, 34, 2, 18, 110)
    return img


def turret_base():
    img = Image(64, 64)
    outlined(img, lambda g: rounded(6 - g, 6 - g, 58 + g, 58 + g, 12 + g), vertical((176, 176, 196), (116, 116, 140), 6, 58))
    for x, y in ((14, 14), (50, 14), (14, 50), (50, 50)):
        fill(img, circle(x, y, 2.5), rgba((90, 90, 110)))
    return img


def turret_head(rgb):
    img = Image(40, 40)
    outlined(img, lambda g: circle(20, 20, 15 + g), vertical(shade(rgb, 0.3), shade(rgb, -0.2), 5, 35))
    fill(img, circle(20, 22, 6), WHITE)
    fill(img, circle(20, 24, 3), OUTLINE)
    highlight(img, 14, 12, 4, 2.5, 170)
    return img


def turret_barrel(tip_rgb):
    img = Image(20, 40)
    outlined(img, lambda g: rounded(4 - g, 2 - g, 16 + g, 38 + g, 3 + g), vertical((120, 120, 140), (80, 80, 100), 2, 38), 2)
    fill(img, rounded(4, 30, 16, 38, 2), rgba(tip_rgb))
    return img


def bullet():
    img = Image(24, 24)
    glow(img, 12, 12, 12, (255, 160, 60), 0.8)
    outlined(img, lambda g: circle(12, 12, 7 + g), vertical((255, 220, 120), (250, 90, 50), 5, 19), 2)
    highlight(img, 10, 9, 2.5, 1.6, 220)
    return img


def glow_dot():
    img = Image(32, 32)
    glow(img, 16, 16, 16, (255, 255, 255), 1.0)
    return img


# ---- The water tile ---------------------------------------------------------------------------

def water_tile():
    img = Image(32, 32, (70, 150, 230, 255))
    for y in range(32):
        for x in range(32):
            img.set(x, y, rgba(lerp((96, 178, 246), (54, 120, 214), y / 31.0)))
    for row, phase in ((7, 0.0), (19, 1.6), (28, 3.1)):  # wave crests, seamless across tiles
        for x in range(32):
            y = row + 1.6 * math.sin(2 * math.pi * x / 16.0 + phase)
            for dy in (0, 1):
                img.blend(x, int(y) + dy, (220, 244, 255, 255), 0.55 if dy == 0 else 0.25)
    return img


def water_tileset():
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<tileset version="1.10" tiledversion="1.10.2" name="water" tilewidth="32" tileheight="32" '
        'tilecount="1" columns="0">',
        ' <grid orientation="orthogonal" width="1" height="1"/>',
        ' <tile id="0">',
        "  <properties>",
        '   <property name="tile" value="Tiles/water"/>',
        "  </properties>",
        '  <image source="Sprites/water.png" width="32" height="32"/>',
        " </tile>",
        "</tileset>",
    ]) + "\n"


# name -> (drawing, sprite settings beyond the pixels per unit)
SPRITES = {
    "box_body": (lambda: box_body("box"), {}),
    "box_open": (lambda: box_body("box", opened=True), {}),
    "box_lid": (lambda: box_lid("box"), {}),
    "box2_body": (lambda: box_body("box2"), {}),
    "box2_open": (lambda: box_body("box2", opened=True), {}),
    "box2_lid": (lambda: box_lid("box2"), {}),
    "box_glow": (box_glow, {}),
    "skill_hint": (skill_hint, {}),
    "skill_chest": (lambda: skill_chest(64), {}),
    "skill_chest_small": (lambda: skill_chest(48), {}),
    "skill_icon": (skill_icon, {}),
    "rabbit_body": (rabbit_body, {}),
    "rabbit_face_1": (lambda: rabbit_face(1), {}),
    "rabbit_face_2": (lambda: rabbit_face(2), {}),
    "rabbit_face_3": (lambda: rabbit_face(3), {}),
    "emotion_angry": (emotion_angry, {}),
    "emotion_sad": (emotion_sad, {}),
    "coin": (coin, {}),
    "diamond": (diamond, {}),
    "key": (key, {}),
    "chest_body": (chest_body, {}),
    "chest_lid": (chest_lid, {}),
    "spike": (spike, {}),
    "saw": (saw, {}),
    "small_point": (small_point, {}),
    "move_wall": (move_wall, {}),
    "move_box": (move_box, {}),
    "bush": (bush, {}),
    "leaf": (leaf, {}),
    "bridge": (bridge, {}),
    "cracks": (cracks, {}),
    "ice": (ice, {}),
    "portal_ring": (portal_ring, {}),
    "portal_swirl": (portal_swirl, {}),
    "cannon_base": (cannon_base, {}),
    "cannon_barrel": (cannon_barrel, {"pivot": [0.5, 0.25]}),
    "turret_base": (turret_base, {}),
    "turret_head": (lambda: turret_head((236, 80, 80)), {}),
    "laser_head": (lambda: turret_head((80, 150, 246)), {}),
    "turret_barrel": (lambda: turret_barrel((250, 200, 70)), {"pivot": [0.5, 1.0]}),
    "laser_barrel": (lambda: turret_barrel((120, 240, 255)), {"pivot": [0.5, 1.0]}),
    "bullet": (bullet, {}),
    "glow_dot": (glow_dot, {}),
}
for _style in ("green", "autumn"):
    for _kind in range(3):
        SPRITES["tree_%s_%d" % (_style, _kind)] = (
            lambda s=_style, k=_kind: tree(s, k), {"pivot": [0.5, 0.0]})


def main():
    assets = asset_root()
    out = os.path.join(assets, "Entities", "Textures", "object")
    os.makedirs(out, exist_ok=True)
    for name, (draw, settings) in sorted(SPRITES.items()):
        draw().save(os.path.join(out, name + ".png"))
        write_json(os.path.join(out, name + ".sprite.json"), dict({"pixelsPerUnit": PPU}, **settings))

    tiles = os.path.join(assets, "Tiles")
    os.makedirs(os.path.join(tiles, "Sprites"), exist_ok=True)
    water_tile().save(os.path.join(tiles, "Sprites", "water.png"))
    write_json(os.path.join(tiles, "Sprites", "water.sprite.json"), {"pixelsPerUnit": 32})
    write_json(os.path.join(tiles, "water.tile.json"),
               {"name": "water", "sprite": "Tiles/Sprites/water", "collider": "grid"})
    with open(os.path.join(tiles, "water.tsx"), "w") as f:
        f.write(water_tileset())
    print("wrote", len(SPRITES), "object sprites to", os.path.normpath(out), "and the water tile")


if __name__ == "__main__":
    main()
