#!/usr/bin/env python3
"""Draws the player's ball and its effects, and writes the templates that use the pictures.

    assets/Entities/Textures/ball/      skins (18 balls, 6 characters), ice, aim dots, hint
    assets/Effect/Textures/             sparks, stars, flashes, icons of the floating hint
    assets/UI/Textures/Ball/            the touch rocker and the slow-motion ring
    assets/Entities/Prefabs/object/ballReal.prefab.json
    assets/Entities/Animations/ball/    the ball's, the skin layer's, the characters' and the hint's
                                        animator controllers and clips
    assets/Effect/*.prefab.json         the effect templates, with their clips under Effect/Animations

Every picture is a PNG with its ".sprite.json" (100 pixels per world unit unless said otherwise:
a ball skin is 64 pixels across, a ball of radius 0.3 plus its outline). The templates are
written from the same tables as the pictures, so a skin added to SKINS gets its picture, its
child object and its animation tracks in one go.

Standard library only (zlib and struct write the PNG files), so anyone can run it again:
    python3 tools/art/gen_ball.py [assets-dir]
The output is the same on every run.
"""

import math
import os

from pngkit import (Image, asset_root, circle, ellipse, intersect, lerp, polygon, rect, ring, rounded_rect,
                    subtract, thick_line, write_json)

PPU = 100
BALL = 64          # ball skin pictures: 64 x 64, radius 30 (0.3 units)
C = BALL / 2
R = 30
PEOPLE = 96        # character pictures: face of radius 30, ears above it

WHITE = (255, 255, 255, 255)
BLACK = (30, 26, 36, 255)


def rgba(rgb, a=255):
    return tuple(rgb[:3]) + (a,)


def shade(rgb, t):
    """Darkens (t < 0) or lightens (t > 0) a colour."""
    target = 0 if t < 0 else 255
    return tuple(round(c + (target - c) * abs(t)) for c in rgb[:3]) + (255,)


def star_points(cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, sides, turn=0.0):
    return [(cx + r * math.cos(turn + 2 * math.pi * i / sides),
             cy + r * math.sin(turn + 2 * math.pi * i / sides)) for i in range(sides)]


def box_of(cx, cy, r):
    return (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1)


# ---- Ball skins ---------------------------------------------------------------------------------
#
# A ball skin is three layers: the shaded body ("ball_NN"), the pattern that rolls with the ball
# ("ball_NN_pattern", turned in 3D by BallRotate, so it is kept inside the body's outline) and a
# gloss shared by every ball that stays put on top.

def sphere(img, base, r=R):
    light, dark = shade(base, 0.35), shade(base, -0.35)
    img.fill_box(circle(C, C, r), shade(base, -0.55), box_of(C, C, r))
    img.fill_box(circle(C, C, r - 1.6),
                 lambda x, y: lerp(light, dark, min(1.0, math.hypot(x - C + 9, y - C + 10) / (r * 1.7))),
                 box_of(C, C, r))


def clip_disc(shape, r=R - 2.5):
    return intersect(circle(C, C, r), shape)


def pattern_band(img, colour, half=5, stripes=None):
    img.fill_box(clip_disc(rect(0, C - half, BALL, C + half)), colour, (0, C - half - 1, BALL, C + half + 1))
    for y0, y1, col in stripes or []:
        img.fill_box(clip_disc(rect(0, y0, BALL, y1)), col, (0, y0 - 1, BALL, y1 + 1))


def pattern_basket(img, colour):
    lw = 2.4
    img.fill_box(clip_disc(rect(C - lw / 2, 0, C + lw / 2, BALL)), colour, (0, 0, BALL, BALL))
    img.fill_box(clip_disc(rect(0, C - lw / 2, BALL, C + lw / 2)), colour, (0, 0, BALL, BALL))
    for sx in (-1, 1):
        img.fill_box(clip_disc(ring(C + sx * 38, C, 27, 27 + lw)), colour, (0, 0, BALL, BALL))


def pattern_spots(img, colour, spots):
    for x, y, r in spots:
        img.fill_box(clip_disc(circle(x, y, r)), colour, box_of(x, y, r))


def pattern_star(img, colour, r_out=20, r_in=8.5):
    img.fill_box(clip_disc(polygon(star_points(C, C + 1, r_out, r_in))), colour, box_of(C, C, r_out + 1))


def pattern_target(img, colour):
    for r0, r1 in ((23, 27.5), (13, 17.5), (0, 7.5)):
        img.fill_box(clip_disc(ring(C, C, r0, r1)), colour, box_of(C, C, r1))


def heart(cx, cy, s):
    lobes = [circle(cx - s * 0.5, cy - s * 0.25, s * 0.55), circle(cx + s * 0.5, cy - s * 0.25, s * 0.55)]
    tip = polygon([(cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05), (cx, cy + s * 1.15)])
    return lambda x, y: lobes[0](x, y) or lobes[1](x, y) or tip(x, y)


def pattern_hearts(img, colour, places):
    for x, y, s in places:
        img.fill_box(clip_disc(heart(x, y, s)), colour, box_of(x, y, s * 1.3))


def pattern_soccer(img, colour):
    img.fill_box(clip_disc(polygon(regular(C, C, 8.5, 5, -math.pi / 2))), colour, box_of(C, C, 9))
    for i in range(5):
        a = -math.pi / 2 + math.pi / 5 + i * 2 * math.pi / 5
        x, y = C + 21 * math.cos(a), C + 21 * math.sin(a)
        img.fill_box(clip_disc(polygon(regular(x, y, 8, 5, a))), colour, box_of(x, y, 9))


def pattern_cross(img, colour):
    img.fill_box(clip_disc(rect(C - 4, 0, C + 4, BALL)), colour, (0, 0, BALL, BALL))
    img.fill_box(clip_disc(rect(0, C - 4, BALL, C + 4)), colour, (0, 0, BALL, BALL))
    img.fill_box(clip_disc(circle(C, C, 8)), shade(colour, -0.25), box_of(C, C, 8))


def pattern_sparkles(img, colour, places):
    for x, y, r in places:
        img.fill_box(clip_disc(polygon(star_points(x, y, r, r * 0.32, 4))), colour, box_of(x, y, r))


def pattern_zigzag(img, colour):
    top = [(x, C - 6 + (4 if (x // 8) % 2 else -4)) for x in range(0, BALL + 1, 8)]
    pts = [(x, y) for x, y in top] + [(x, y + 11) for x, y in reversed(top)]
    img.fill_box(clip_disc(polygon(pts)), colour, (0, 0, BALL, BALL))


def pattern_seams(img, colour):
    for sx in (-1, 1):
        cx = C + sx * 40
        img.fill_box(clip_disc(ring(cx, C, 25, 27)), colour, (0, 0, BALL, BALL))
        for k in range(-3, 4):
            a = k * 0.17 + (0 if sx < 0 else math.pi)
            x, y = cx + 26 * math.cos(a), C + 26 * math.sin(a)
            dx, dy = -math.sin(a) * 2.5, math.cos(a) * 2.5
            img.fill_box(clip_disc(thick_line(x - dx - 2 * math.cos(a), y - dy - 2 * math.sin(a),
                                              x + dx - 2 * math.cos(a), y + dy - 2 * math.sin(a), 1.4)),
                         colour, box_of(x, y, 6))


def pattern_checkers(img, colour, cell=10):
    def inside(x, y):
        return (int((x - C) // cell + 100) + int((y - C) // cell + 100)) % 2 == 0
    img.fill_box(clip_disc(inside), colour, (0, 0, BALL, BALL))


def pattern_spiral(img, colour):
    for i in range(20):
        a = i * 0.62
        r = 2 + i * 1.25
        x, y = C + r * math.cos(a), C + r * math.sin(a)
        rr = 1.6 + i * 0.12
        img.fill_box(clip_disc(circle(x, y, rr)), colour, box_of(x, y, rr))


def pattern_bolts(img, colour):
    img.fill_box(clip_disc(ring(C, C, 14, 16)), colour, (0, 0, BALL, BALL))
    for i in range(6):
        a = i * math.pi / 3 + math.pi / 6
        x, y = C + 21 * math.cos(a), C + 21 * math.sin(a)
        img.fill_box(clip_disc(circle(x, y, 2.6)), colour, box_of(x, y, 3))
        img.fill_box(clip_disc(circle(x - 0.6, y - 0.6, 1.0)), shade(colour, 0.6), box_of(x, y, 2))


def pattern_swoosh(img, colour):
    arc = subtract(circle(C - 6, C + 8, 24), circle(C - 2, C + 2, 23))
    img.fill_box(clip_disc(arc), colour, (0, 0, BALL, BALL))
    img.fill_box(clip_disc(circle(C + 10, C - 10, 4)), colour, box_of(C + 10, C - 10, 4))


def pattern_stripes(img, colours, width=8):
    for i, col in enumerate(colours):
        y0 = C - width * len(colours) / 2 + i * width
        img.fill_box(clip_disc(rect(0, y0, BALL, y0 + width)), col, (0, y0 - 1, BALL, y0 + width + 1))


def pattern_wedges(img, colours):
    n = len(colours) * 2

    def sector(k):
        def inside(x, y):
            a = math.atan2(y - C, x - C) % (2 * math.pi)
            return int(a / (2 * math.pi / n)) == k
        return inside
    for k in range(n):
        if k % 2 == 0:
            img.fill_box(clip_disc(sector(k)), colours[k // 2], (0, 0, BALL, BALL))
    img.fill_box(clip_disc(circle(C, C, 5)), WHITE, box_of(C, C, 5))


# name, body colour, pattern drawer
SKINS = [
    ("ball_01", (226, 58, 52), lambda i: pattern_band(i, WHITE, 4, [(C - 11, C - 8, WHITE), (C + 8, C + 11, WHITE)])),
    ("ball_02", (240, 128, 40), lambda i: pattern_basket(i, (70, 32, 18, 255))),
    ("ball_03", (250, 210, 60), lambda i: pattern_spots(i, (150, 90, 30, 255),
                                                     [(22, 20, 6), (42, 26, 5), (30, 40, 7), (46, 44, 4), (16, 36, 3.5)])),
    ("ball_04", (96, 190, 80), lambda i: pattern_stripes(i, [(30, 110, 40, 255), (0, 0, 0, 0)] * 4, 7)),
    ("ball_05", (40, 178, 170), lambda i: pattern_spots(i, WHITE,
                                                     [(20, 22, 4), (36, 16, 3.5), (46, 30, 4.5), (28, 36, 4), (40, 46, 4), (18, 44, 3)])),
    ("ball_06", (48, 110, 220), lambda i: pattern_star(i, (255, 240, 120, 255))),
    ("ball_07", (140, 70, 200), lambda i: pattern_target(i, (250, 230, 255, 255))),
    ("ball_08", (248, 140, 190), lambda i: pattern_hearts(i, (210, 30, 90, 255), [(22, 24, 6), (42, 26, 5), (32, 42, 6.5)])),
    ("ball_09", (245, 245, 240), lambda i: pattern_soccer(i, BLACK)),
    ("ball_10", (232, 184, 50), lambda i: pattern_cross(i, (180, 40, 40, 255))),
    ("ball_11", (34, 40, 100), lambda i: pattern_sparkles(i, (255, 255, 210, 255),
                                                       [(22, 20, 7), (42, 30, 5), (28, 42, 4.5), (44, 46, 3.5), (16, 34, 3)])),
    ("ball_12", (170, 220, 50), lambda i: pattern_zigzag(i, (40, 90, 40, 255))),
    ("ball_13", (246, 236, 210), lambda i: pattern_seams(i, (210, 40, 40, 255))),
    ("ball_14", (60, 200, 236), lambda i: pattern_checkers(i, (20, 80, 160, 255))),
    ("ball_15", (220, 50, 170), lambda i: pattern_spiral(i, (255, 220, 250, 255))),
    ("ball_16", (150, 158, 172), lambda i: pattern_bolts(i, (70, 76, 90, 255))),
    ("ball_17", (255, 170, 40), lambda i: pattern_swoosh(i, WHITE)),
    ("ball_18", (250, 250, 250), lambda i: pattern_wedges(i, [(230, 50, 50, 255), (250, 200, 40, 255),
                                                            (50, 160, 80, 255), (40, 110, 220, 255)])),
]


def ball_body(base):
    img = Image(BALL, BALL)
    sphere(img, base)
    return img


def ball_pattern(draw):
    img = Image(BALL, BALL)
    draw(img)
    return img


def ball_gloss():
    img = Image(BALL, BALL)
    img.fill_box(subtract(circle(C, C, R - 1.5), circle(C + 3, C + 4, R - 3)), (20, 10, 40, 70), (0, 0, BALL, BALL))
    img.fill_box(ellipse(C - 10, C - 12, 8, 5), (255, 255, 255, 150), box_of(C - 10, C - 12, 9))
    img.fill_box(circle(C - 14, C - 5, 2), (255, 255, 255, 130), box_of(C - 14, C - 5, 3))
    return img


def ball_base():
    """A plain white disc of the ball's size: the skin layer's own picture (under the skins, and
    what its drop shadow is cut from) and the afterimage."""
    img = Image(BALL, BALL)
    img.fill_box(circle(C, C, R), WHITE, (0, 0, BALL, BALL))
    return img


# ---- Characters -----------------------------------------------------------------------------------

PC = PEOPLE / 2


def face_disc(img, base, cx=PC, cy=PC, r=R, squash=1.0):
    img.fill_box(ellipse(cx, cy, r, r * squash), shade(base, -0.5), box_of(cx, cy, r + 1))
    light, dark = shade(base, 0.3), shade(base, -0.2)
    img.fill_box(ellipse(cx, cy, r - 1.6, (r - 1.6) * squash),
                 lambda x, y: lerp(light, dark, min(1.0, math.hypot(x - cx + 8, y - cy + 10) / (r * 1.8))),
                 box_of(cx, cy, r))


def eyes(img, dx=10, y=PC - 2, r=4.2, colour=BLACK):
    for sx in (-1, 1):
        x = PC + sx * dx
        img.fill_box(circle(x, y, r), colour, box_of(x, y, r))
        img.fill_box(circle(x - 1.3, y - 1.5, r * 0.38), WHITE, box_of(x, y, r))


def cheeks(img, colour=(255, 120, 140, 150), dx=17, y=PC + 7):
    for sx in (-1, 1):
        img.fill_box(ellipse(PC + sx * dx, y, 4.5, 2.8), colour, box_of(PC + sx * dx, y, 5))


def smile(img, y=PC + 7, w=7, colour=BLACK):
    img.fill_box(intersect(ring(PC, y - w, w - 1.2, w + 0.6), rect(0, y - w * 0.4, PEOPLE, PEOPLE)),
                 colour, box_of(PC, y, w + 2))


def cat():
    img = Image(PEOPLE, PEOPLE)
    base = (246, 150, 60)
    for sx in (-1, 1):
        outer = [(PC + sx * 28, PC - 6), (PC + sx * 24, PC - 36), (PC + sx * 6, PC - 24)]
        inner = [(PC + sx * 24, PC - 10), (PC + sx * 22.5, PC - 29), (PC + sx * 11, PC - 21)]
        img.fill_box(polygon(outer), shade(base, -0.5), (0, 0, PEOPLE, PEOPLE))
        img.fill_box(polygon([(x - sx * 1.2, y + 1.5) for x, y in outer[:2]] + [(PC + sx * 8, PC - 22)]), rgba(base), (0, 0, PEOPLE, PEOPLE))
        img.fill_box(polygon(inner), (255, 170, 180, 255), (0, 0, PEOPLE, PEOPLE))
    face_disc(img, base)
    for k in (-1, 1):  # forehead stripes
        img.fill_box(ellipse(PC + k * 6, PC - 22, 2, 5), shade(base, -0.3), box_of(PC, PC - 22, 10))
    img.fill_box(ellipse(PC, PC - 23, 2, 6), shade(base, -0.3), box_of(PC, PC - 23, 7))
    img.fill_box(ellipse(PC, PC + 9, 11, 7), (255, 236, 214, 255), box_of(PC, PC + 9, 12))
    eyes(img)
    img.fill_box(polygon([(PC - 3, PC + 4), (PC + 3, PC + 4), (PC, PC + 7.5)]), (240, 90, 120, 255), box_of(PC, PC + 5, 5))
    for sx in (-1, 1):
        for dy in (-2, 2):
            img.fill_box(thick_line(PC + sx * 10, PC + 8 + dy * 0.5, PC + sx * 24, PC + 6 + dy * 1.6, 1.1),
                         (90, 50, 30, 220), (0, 0, PEOPLE, PEOPLE))
    return img


def frog():
    img = Image(PEOPLE, PEOPLE)
    base = (110, 200, 80)
    for sx in (-1, 1):
        img.fill_box(circle(PC + sx * 14, PC - 20, 11), shade(base, -0.5), box_of(PC + sx * 14, PC - 20, 12))
        img.fill_box(circle(PC + sx * 14, PC - 20, 9.5), rgba(base), box_of(PC + sx * 14, PC - 20, 10))
    face_disc(img, base, cy=PC + 2, squash=0.9)
    for sx in (-1, 1):
        x = PC + sx * 14
        img.fill_box(circle(x, PC - 20, 7), WHITE, box_of(x, PC - 20, 8))
        img.fill_box(circle(x + sx * 0.8, PC - 19, 4), BLACK, box_of(x, PC - 19, 5))
        img.fill_box(circle(x - 1, PC - 21, 1.4), WHITE, box_of(x, PC - 21, 2))
    img.fill_box(intersect(ring(PC, PC - 8, 17, 19), rect(0, PC + 2, PEOPLE, PEOPLE)), (40, 90, 30, 255), (0, 0, PEOPLE, PEOPLE))
    cheeks(img, dx=20, y=PC + 6)
    img.fill_box(ellipse(PC, PC + 18, 12, 6), (220, 240, 150, 255), box_of(PC, PC + 18, 13))
    return img


def panda():
    img = Image(PEOPLE, PEOPLE)
    for sx in (-1, 1):
        img.fill_box(circle(PC + sx * 22, PC - 22, 10), BLACK, box_of(PC + sx * 22, PC - 22, 11))
    face_disc(img, (250, 250, 250))
    for sx in (-1, 1):
        cx, cy = PC + sx * 11, PC - 1
        patch = lambda x, y, cx=cx, cy=cy, sx=sx: (((x - cx) * 0.8 + (y - cy) * 0.6 * sx) / 7.5) ** 2 + \
            ((-(x - cx) * 0.6 * sx + (y - cy) * 0.8) / 5.5) ** 2 <= 1
        img.fill_box(patch, BLACK, box_of(cx, cy, 9))
        img.fill_box(circle(cx + sx * 0.5, cy - 0.5, 2.6), WHITE, box_of(cx, cy, 3))
        img.fill_box(circle(cx + sx * 0.5, cy, 1.4), BLACK, box_of(cx, cy, 2))
    img.fill_box(ellipse(PC, PC + 8, 4, 2.8), BLACK, box_of(PC, PC + 8, 5))
    smile(img, y=PC + 16, w=4)
    cheeks(img, dx=19, y=PC + 10)
    return img


def ninja():
    img = Image(PEOPLE, PEOPLE)
    base = (52, 56, 84)
    red = (220, 40, 50, 255)
    # headband tails behind the head
    img.fill_box(polygon([(PC + 24, PC - 14), (PC + 44, PC - 22), (PC + 42, PC - 15), (PC + 26, PC - 8)]), red, (0, 0, PEOPLE, PEOPLE))
    img.fill_box(polygon([(PC + 24, PC - 10), (PC + 42, PC - 4), (PC + 38, PC + 2), (PC + 24, PC - 5)]), shade(red, -0.2), (0, 0, PEOPLE, PEOPLE))
    face_disc(img, base)
    img.fill_box(intersect(circle(PC, PC, R - 1.6), rect(0, PC - 17, PEOPLE, PC - 11)), red, (0, 0, PEOPLE, PEOPLE))
    img.fill_box(circle(PC, PC - 14, 3), (250, 210, 60, 255), box_of(PC, PC - 14, 3))
    img.fill_box(rounded_rect(PC - 21, PC - 7, PC + 21, PC + 7, 6), (250, 212, 176, 255), (0, 0, PEOPLE, PEOPLE))
    for sx in (-1, 1):
        x = PC + sx * 9
        img.fill_box(polygon([(x - 5, PC - 1 - sx * 1.5), (x + 5, PC - 1 + sx * 1.5), (x + 4, PC + 3), (x - 4, PC + 3)]),
                     BLACK, box_of(x, PC, 6))
        img.fill_box(circle(x - 1, PC + 0.5, 1.1), WHITE, box_of(x, PC, 2))
    return img


def robot():
    img = Image(PEOPLE, PEOPLE)
    metal = (170, 182, 200)
    img.fill_box(rect(PC - 1.5, PC - 38, PC + 1.5, PC - 24), shade(metal, -0.5), (0, 0, PEOPLE, PEOPLE))
    img.fill_box(circle(PC, PC - 38, 5), (240, 60, 60, 255), box_of(PC, PC - 38, 6))
    img.fill_box(circle(PC - 1.5, PC - 39.5, 1.6), (255, 200, 200, 255), box_of(PC, PC - 39, 2))
    for sx in (-1, 1):
        img.fill_box(rounded_rect(PC + sx * 30 - 5, PC - 8, PC + sx * 30 + 5, PC + 8, 3), shade(metal, -0.45), (0, 0, PEOPLE, PEOPLE))
    img.fill_box(rounded_rect(PC - 28, PC - 26, PC + 28, PC + 26, 11), shade(metal, -0.55), (0, 0, PEOPLE, PEOPLE))
    img.fill_box(rounded_rect(PC - 26.4, PC - 24.4, PC + 26.4, PC + 24.4, 9.5),
                 lambda x, y: lerp(shade(metal, 0.35), shade(metal, -0.2), min(1.0, (y - PC + 24) / 50)),
                 (0, 0, PEOPLE, PEOPLE))
    img.fill_box(rounded_rect(PC - 20, PC - 14, PC + 20, PC + 4, 5), (30, 40, 60, 255), (0, 0, PEOPLE, PEOPLE))
    for sx in (-1, 1):
        img.fill_box(rounded_rect(PC + sx * 9 - 5, PC - 9, PC + sx * 9 + 5, PC - 1, 2.5), (90, 240, 255, 255), (0, 0, PEOPLE, PEOPLE))
    for k in range(5):
        x = PC - 10 + k * 5
        img.fill_box(rect(x - 1.2, PC + 10, x + 1.2, PC + 17), shade(metal, -0.5), (0, 0, PEOPLE, PEOPLE))
    return img


def duck():
    img = Image(PEOPLE, PEOPLE)
    base = (255, 214, 60)
    for k, (dx, h) in enumerate(((-5, 9), (0, 13), (5, 9))):
        img.fill_box(ellipse(PC + dx, PC - 28 - h * 0.3, 3, h * 0.55), shade(base, -0.15), box_of(PC + dx, PC - 30, 10))
    face_disc(img, base)
    eyes(img, dx=11, y=PC - 6, r=4)
    img.fill_box(ellipse(PC, PC + 7, 13, 5.5), shade((250, 140, 40), -0.4), box_of(PC, PC + 7, 14))
    img.fill_box(ellipse(PC, PC + 6, 11.6, 4.3), (250, 150, 40, 255), box_of(PC, PC + 6, 13))
    img.fill_box(rect(PC - 11, PC + 6.8, PC + 11, PC + 7.6), shade((250, 140, 40), -0.4), (0, 0, PEOPLE, PEOPLE))
    cheeks(img, dx=20, y=PC + 1)
    return img


# The character skins of ItemSkillTemplate (ballType "people"), by object name.
PEOPLE_SKINS = [("people_cat", cat), ("people_frog", frog), ("people_panda", panda),
                ("people_ninja", ninja), ("people_robot", robot), ("people_duck", duck)]


# ---- Ball parts -------------------------------------------------------------------------------------

def ice_shell():
    size = 96
    c = size / 2
    img = Image(size, size)
    hexagon = polygon(regular(c, c, 44, 6, math.pi / 6))
    img.fill_box(hexagon, (120, 210, 255, 110), (0, 0, size, size))
    img.fill_box(subtract(hexagon, polygon(regular(c, c, 40, 6, math.pi / 6))), (220, 245, 255, 230), (0, 0, size, size))
    for pts in ([(c - 30, c - 18), (c - 12, c - 34), (c - 6, c - 28), (c - 24, c - 12)],
                [(c + 12, c + 20), (c + 26, c + 8), (c + 29, c + 12), (c + 16, c + 24)]):
        img.fill_box(polygon(pts), (255, 255, 255, 170), (0, 0, size, size))
    img.fill_box(thick_line(c - 8, c + 6, c + 6, c - 10, 1.3), (255, 255, 255, 120), (0, 0, size, size))
    return img


def dot(size, r):
    img = Image(size, size)
    img.fill_box(circle(size / 2, size / 2, r), WHITE, (0, 0, size, size))
    return img


def hint_arrow():
    w, h = 48, 56
    img = Image(w, h)
    cx = w / 2
    outline = [(cx - 9, 3), (cx + 9, 3), (cx + 9, 26), (cx + 20, 26), (cx, 52), (cx - 20, 26), (cx - 9, 26)]
    img.fill_box(polygon(outline), (120, 50, 10, 255), (0, 0, w, h))
    inner = [(cx - 6, 6), (cx + 6, 6), (cx + 6, 29), (cx + 13.5, 29), (cx, 47), (cx - 13.5, 29), (cx - 6, 29)]
    img.fill_box(polygon(inner), lambda x, y: lerp((255, 240, 120, 255), (255, 170, 30, 255), y / h), (0, 0, w, h))
    return img


def ice_shard():
    img = Image(16, 16)
    img.fill_box(polygon([(8, 0.5), (13, 9), (8, 15.5), (3, 9)]), (210, 240, 255, 255), (0, 0, 16, 16))
    img.fill_box(polygon([(8, 2), (10, 9), (8, 13), (6.5, 9)]), WHITE, (0, 0, 16, 16))
    return img


def snowflake():
    img = Image(16, 16)
    for k in range(3):
        a = k * math.pi / 3
        dx, dy = 6.5 * math.cos(a), 6.5 * math.sin(a)
        img.fill_box(thick_line(8 - dx, 8 - dy, 8 + dx, 8 + dy, 1.6), WHITE, (0, 0, 16, 16))
    return img


# ---- Effect pictures ----------------------------------------------------------------------------------

def soft(size, power=1.5):
    img = Image(size, size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
            img.px[y * size + x] = [255, 255, 255, round(max(0.0, 1 - d) ** power * 255)]
    return img


def sparkle(size=32):
    img = soft(size, 3.0)
    c = size / 2
    img.fill_box(polygon(star_points(c, c, c - 1, 2.2, 4)), WHITE, (0, 0, size, size))
    return img


def thin_ring(size=64):
    img = Image(size, size)
    c = size / 2
    img.fill_box(ring(c, c, c - 5, c - 1), WHITE, (0, 0, size, size))
    return img


def coin_icon(size=48):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, 22), (196, 128, 20, 255), (0, 0, size, size))
    img.fill_box(circle(c, c - 1, 20), (255, 200, 50, 255), (0, 0, size, size))
    img.fill_box(circle(c, c - 1, 14.5), (236, 160, 30, 255), (0, 0, size, size))
    img.fill_box(polygon(star_points(c, c - 0.5, 10, 4.2)), (255, 232, 120, 255), (0, 0, size, size))
    img.fill_box(ellipse(c - 9, c - 11, 5, 2.5), (255, 255, 230, 170), (0, 0, size, size))
    return img


def diamond_icon(size=48):
    img = Image(size, size)
    c = size / 2
    outline = [(c - 20, c - 6), (c - 11, c - 17), (c + 11, c - 17), (c + 20, c - 6), (c, c + 20)]
    img.fill_box(polygon(outline), (30, 110, 200, 255), (0, 0, size, size))
    img.fill_box(polygon([(c - 17, c - 6), (c - 10, c - 15), (c + 10, c - 15), (c + 17, c - 6), (c, c + 16)]),
                 (90, 200, 255, 255), (0, 0, size, size))
    img.fill_box(polygon([(c - 17, c - 6), (c + 17, c - 6), (c, c + 16)]), (50, 160, 240, 255), (0, 0, size, size))
    img.fill_box(polygon([(c - 6, c - 6), (c + 6, c - 6), (c, c + 16)]), (140, 225, 255, 255), (0, 0, size, size))
    img.fill_box(polygon([(c - 10, c - 15), (c - 3, c - 15), (c - 8, c - 7)]), (230, 250, 255, 230), (0, 0, size, size))
    return img


# ---- UI: touch rocker and slow-motion ring ------------------------------------------------------------

def rocker_base(size=256):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 2), (20, 24, 48, 90), (0, 0, size, size))
    img.fill_box(ring(c, c, c - 8, c - 2), (255, 255, 255, 170), (0, 0, size, size))
    for k in range(4):  # direction ticks
        a = k * math.pi / 2
        x, y = c + (c - 22) * math.cos(a), c + (c - 22) * math.sin(a)
        img.fill_box(polygon(regular(x, y, 8, 3, a)), (255, 255, 255, 150), box_of(x, y, 9))
    return img


def rocker_knob(size=128):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 2), (40, 40, 80, 150), (0, 0, size, size))
    img.fill_box(circle(c, c, c - 6), lambda x, y: lerp((255, 255, 255, 240), (190, 210, 255, 240),
                                                        min(1.0, math.hypot(x - c + 14, y - c + 16) / (c * 1.6))),
                 (0, 0, size, size))
    return img


def ring_band(size, inner, outer, colour):
    img = Image(size, size)
    c = size / 2
    img.fill_box(ring(c, c, inner, outer), colour, (0, 0, size, size))
    return img


# ---- Templates ------------------------------------------------------------------------------------------

TRAILS = [
    # name, start colour, end colour, start width, time
    ("trail_01", [1, 1, 1, 0.85], [1, 1, 1, 0], 0.5, 0.35),
    ("trail_02", [1, 0.45, 0.1, 0.9], [1, 0.85, 0.2, 0], 0.55, 0.4),
    ("trail_03", [1, 0.9, 0.2, 0.9], [1, 1, 0.6, 0], 0.45, 0.35),
    ("trail_04", [0.3, 0.9, 0.35, 0.9], [0.6, 1, 0.4, 0], 0.5, 0.4),
    ("trail_05", [0.2, 0.9, 1, 0.9], [0.6, 1, 1, 0], 0.4, 0.45),
    ("trail_06", [0.25, 0.45, 1, 0.9], [0.5, 0.3, 1, 0], 0.6, 0.35),
    ("trail_07", [0.7, 0.3, 1, 0.9], [1, 0.5, 1, 0], 0.55, 0.5),
    ("trail_08", [1, 0.45, 0.75, 0.9], [1, 0.8, 0.9, 0], 0.35, 0.5),
    ("trail_09", [1, 0.8, 0.25, 0.95], [1, 0.55, 0.1, 0], 0.6, 0.45),
    ("trail_10", [1, 0.2, 0.3, 0.95], [0.2, 0.4, 1, 0], 0.5, 0.55),
    ("trail_11", [0.25, 0.25, 0.3, 0.8], [0.6, 0.6, 0.65, 0], 0.65, 0.3),
    ("trail_12", [0.5, 1, 0.8, 0.95], [0.9, 1, 0.95, 0], 0.25, 0.6),
]

AIM_DOTS = 40  # 2 a unit over 13 units, 2 a bend for 6 bends, and the 2 hidden first dots
SPRITE_RING = [87 / 255, 10 / 255, 102 / 255, 1]
TEX = "Entities/Textures/ball/"
FX_TEX = "Effect/Textures/"
ANIM = "Entities/Animations/ball/"
FX_ANIM = "Effect/Animations/"
SKIN_PATH = "ballScale/ballSprite"


def node(name, components=(), children=(), position=None, scale=None, rotation=None, active=None,
         tag=None, layer=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        n["transform"] = t
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def sprite(path, order, layer="Ball", **fields):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingLayerName": layer, "sortingOrder": order}
    c.update(fields)
    return c


def particles(**fields):
    c = {"type": "ParticleSystem", "sortingLayerName": "Effect", "sortingOrder": 0}
    c.update(fields)
    return c


def fade(colour, mid=0.5):
    """A colour over a particle's life: full, then gone."""
    r, g, b = colour[:3]
    return [{"t": 0, "color": [r, g, b, 1]}, {"t": mid, "color": [r, g, b, 0.9]}, {"t": 1, "color": [r, g, b, 0]}]


def ball_skin_node(name):
    up = "../../../.."  # the skin object -> ball3DLayer -> ballSprite -> ballScale -> the ball
    return node(name, [sprite(TEX + name, 3)], [
        node("model", [sprite(TEX + name + "_pattern", 4), {"type": "BallRotate", "ballRigid": "../" + up}]),
        node("gloss", [sprite(TEX + "ball_gloss", 5)]),
    ], active=name == "ball_17")


def people_skin_node(name):
    up = "../../../.."
    return node(name, [
        sprite(TEX + name, 3),
        {"type": "Animator", "controller": ANIM + "people"},
        {"type": "PeopleAnimation", "ball": up},
        {"type": "PeopleRotate", "ballRigid": up},
    ], active=False)


def aim_dot(name, scale=None):
    return node(name, [sprite(TEX + "aim_dot", 11)], [
        node("ring", [sprite(TEX + "aim_ring", 10, color=SPRITE_RING)]),
    ], scale=scale, active=False)


def ball_template():
    skins = node("ballSprite", [
        sprite(TEX + "ball_base", 2),
        {"type": "Animator", "controller": ANIM + "ballSprite"},
        {"type": "DropShadow"},
    ], [
        node("peopleLayer", children=[people_skin_node(n) for n, _ in PEOPLE_SKINS]),
        node("ball3DLayer", children=[ball_skin_node(n) for n, _, _ in SKINS]),
    ])
    trails = node("TrailLayer", children=[
        node(name, [{"type": "TrailRenderer", "time": time, "startWidth": width, "endWidth": 0.02,
                     "startColor": start, "endColor": end, "minVertexDistance": 0.05,
                     "sortingLayerName": "Ball", "sortingOrder": 0}], active=name == "trail_01")
        for name, start, end, width, time in TRAILS])
    ice = node("iceLayer", children=[
        node("ice", [sprite(TEX + "ice", 7)], active=False),
        node("icePRT", [particles(duration=0.6, loop=False, playOnAwake=True, startLifetime=[0.35, 0.7],
                                  startSpeed=[2, 4.5], startSize=[0.12, 0.24], startRotation=[0, 360],
                                  gravityModifier=0.4, simulationSpace="World", rateOverTime=0,
                                  bursts=[{"time": 0, "count": 18}], shapeType="Circle", shapeRadius=0.25,
                                  colorOverLifetime=fade([0.85, 0.95, 1]), sprite=TEX + "ice_shard",
                                  stopAction="Disable")], active=False),
        node("preIce", [particles(duration=1, loop=True, playOnAwake=False, startLifetime=[0.4, 0.7],
                                  startSpeed=[0.3, 0.8], startSize=[0.1, 0.18], startRotation=[0, 360],
                                  simulationSpace="World", rateOverTime=24, shapeType="Circle",
                                  shapeRadius=0.35, colorOverLifetime=fade([0.8, 0.95, 1]),
                                  sprite=TEX + "snowflake")]),
    ])
    bomb = node("dieBomb", [particles(duration=0.8, loop=False, playOnAwake=True, startLifetime=[0.35, 0.8],
                                      startSpeed=[3, 7.5], startSize=[0.15, 0.4], simulationSpace="World",
                                      rateOverTime=0, bursts=[{"time": 0, "count": 32}], shapeType="Circle",
                                      shapeRadius=0.2, sizeOverLifetimeEnd=0.3, sprite=FX_TEX + "spark",
                                      colorOverLifetime=[{"t": 0, "color": [1, 1, 0.8, 1]},
                                                         {"t": 0.3, "color": [1, 0.6, 0.2, 1]},
                                                         {"t": 1, "color": [0.6, 0.1, 0.1, 0]}])],
                active=False)
    aim = node("AimLine", children=[aim_dot("dot%02d" % i) for i in range(AIM_DOTS)] +
               [aim_dot("lastDot", scale=[1.6, 1.6, 1])], active=False)
    return node("ballReal", [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "mass": 1, "drag": 0.5,
         "angularDrag": 0, "freezeRotation": True, "collisionDetection": 1,
         "sharedMaterial": {"friction": 0, "bounciness": 1}},
        {"type": "Animator", "controller": ANIM + "ball"},
        {"type": "BallControl", "maxSpeed": 30, "normalSpeed": 10},
    ], [
        node("collider", [
            {"type": "CircleCollider2D", "radius": 0.3, "sharedMaterial": {"friction": 0, "bounciness": 1}},
            {"type": "BallCollision", "ballControl": ".."},
        ], tag="Ball", layer="Ball"),
        node("ballScale", children=[skins]),
        trails,
        ice,
        # The skill objects on the ball (shield ring, thorn guard, aim shield) come from the
        # effects generator's template.
        {"name": "skill", "prefab": "Entities/Prefabs/object/tool/ballSkill"},
        aim,
        node("hint", [sprite(TEX + "hint", 12), {"type": "Animator", "controller": ANIM + "hint"}],
             position=[0, 0.75, 0]),
        bomb,
    ], tag="Ball", layer="Ball")


# ---- Animations ------------------------------------------------------------------------------------------

def keys(*pairs):
    return [{"t": t, "value": v} for t, v in pairs]


def track(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": keys(*pairs)}


def clip(length, tracks=(), events=(), loop=False):
    """A clip. Those that hand over to another state at their end reach their last pose a little
    before it: the animator switches in the frame that reaches the end, before posing it."""
    c = {"length": length, "loop": loop}
    if tracks:
        c["tracks"] = list(tracks)
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return c


def skin_colour_paths():
    """Every picture of the skin layer, for the clips that fade the whole ball."""
    paths = [SKIN_PATH, SKIN_PATH + "/Shadow"]  # the shadow is added by DropShadow on creation
    for name, _ in PEOPLE_SKINS:
        paths.append(SKIN_PATH + "/peopleLayer/" + name)
    for name, _, _ in SKINS:
        base = SKIN_PATH + "/ball3DLayer/" + name
        paths += [base, base + "/model", base + "/gloss"]
    return paths


def ball_clips():
    s = SKIN_PATH
    one = [1, 1, 1]
    return {
        # Nothing moves: the skin components and the squash own the pose while the ball plays.
        "ball_Idle": clip(1, loop=True),
        # The finishing dance of the bonus sub level.
        "ball_Success": clip(0.8, [
            track(s, "localScale", (0, one), (0.2, [1.2, 0.85, 1]), (0.4, one), (0.6, [0.85, 1.2, 1]), (0.8, one)),
            track(s, "localPosition.y", (0, 0), (0.2, 0.18), (0.4, 0), (0.6, 0.12), (0.8, 0)),
            track(s, "localEulerAngles.z", (0, 0), (0.2, 14), (0.4, 0), (0.6, -14), (0.8, 0)),
        ], loop=True),
        # The death: the ball swells and flashes, bursts ("dieBomb") and is gone; the camera shake
        # runs from StartBomb to EndBomb.
        "ball_Die": clip(1.0, [
            track(s, "localScale", (0, one), (0.05, [1.35, 1.35, 1]), (0.1, [0.9, 0.9, 1]),
                  (0.15, [1.3, 1.3, 1]), (0.2, [1.1, 1.1, 1]), (0.3, [0, 0, 1])),
            track(s, "localPosition", (0, [0, 0, 0])),
            track("dieBomb", "active", (0, False), (0.15, True)),
        ], [(0.15, "StartBomb"), (1.0, "EndBomb")]),
        # The rebirth: the ball pops back in place and blinks while it is invincible; the
        # invincibility runs out only after the reborn ball's first release.
        "ball_Reborn": clip(1.0, [
            track(s, "localScale", (0, [0, 0, 1]), (0.2, [1.2, 1.2, 1]), (0.3, one), (0.45, [0.85, 0.85, 1]),
                  (0.6, one), (0.75, [0.85, 0.85, 1]), (0.9, one)),
            track(s, "localPosition", (0, [0, 0, 0])),
            track(s, "localEulerAngles.z", (0, 0)),
            track("dieBomb", "active", (0, False)),
        ] + [track(p, "alpha", (0, 1)) for p in skin_colour_paths()], [(0, "Invincible")]),
        # The drowning: the ball sinks and fades out.
        "ball_DropInWater": clip(1.2, [
            track(s, "localPosition", (0, [0, 0, 0]), (0.15, [0, 0.12, 0]), (1.2, [0, -0.45, 0])),
            track(s, "localScale", (0, one), (0.15, [1.1, 0.9, 1]), (1.2, [0.45, 0.45, 1])),
        ] + [track(p, "alpha", (0, 1), (0.2, 1), (1.2, 0)) for p in skin_colour_paths()]),
    }


def ball_controller():
    return {
        "defaultState": "ball@Idle",
        "states": [{"name": "ball@" + n, "clip": ANIM + "clips/ball_" + n}
                   for n in ("Idle", "Success", "Die", "Reborn", "DropInWater")],
        "transitions": [{"from": "ball@Reborn", "to": "ball@Idle", "hasExitTime": True, "exitTime": 1}],
    }


def ball_sprite_clips():
    one = [1, 1, 1]
    return {
        "ballSprite_Idle": clip(1, loop=True),
        # The jump into the next sub level: a ball skin spins across, a character flips over.
        "ballSprite_ChangeLevel_Ball": clip(1.0, [
            track("", "localEulerAngles.z", (0, 0), (0.9, -720)),
            track("", "localScale", (0, one), (0.15, [0.85, 1.15, 1]), (0.5, [1.25, 1.25, 1]),
                  (0.8, [1.1, 0.9, 1]), (0.9, one)),
        ]),
        "ballSprite_ChangeLevel_People": clip(1.0, [
            track("", "localEulerAngles.z", (0, 0), (0.15, 0), (0.75, 360)),
            track("", "localScale", (0, one), (0.12, [1.15, 0.8, 1]), (0.3, [0.9, 1.15, 1]),
                  (0.7, one), (0.8, [1.15, 0.85, 1]), (0.9, one)),
        ]),
    }


def ball_sprite_controller():
    return {
        "defaultState": "ballSprite@Idle",
        "states": [{"name": "ballSprite@" + n, "clip": ANIM + "clips/ballSprite_" + n}
                   for n in ("Idle", "ChangeLevel_Ball", "ChangeLevel_People")],
        "transitions": [{"from": "ballSprite@" + n, "to": "ballSprite@Idle", "hasExitTime": True, "exitTime": 1}
                        for n in ("ChangeLevel_Ball", "ChangeLevel_People")],
    }


def people_clips():
    one = [1, 1, 1]
    return {
        "people_Idle": clip(1.2, [
            track("", "localScale", (0, one), (0.6, [1.04, 0.96, 1]), (1.2, one)),
            track("", "localPosition.y", (0, 0), (0.6, -0.01), (1.2, 0)),
        ], loop=True),
        "people_Fly": clip(0.5, [
            track("", "localScale", (0, [0.95, 1.06, 1]), (0.25, [0.92, 1.1, 1]), (0.5, [0.95, 1.06, 1])),
            track("", "localPosition.y", (0, 0)),
        ], loop=True),
        "people_Touch": clip(0.4, [
            track("", "localScale", (0, one), (0.08, [1.25, 0.78, 1]), (0.2, [0.9, 1.12, 1]), (0.32, one)),
        ]),
        "people_Jump": clip(0.7, [
            track("", "localScale", (0, [0.8, 1.2, 1]), (0.3, [1.05, 0.95, 1]), (0.6, one)),
            track("", "localPosition.y", (0, 0), (0.3, 0.2), (0.6, 0)),
        ]),
        "people_Success": clip(0.6, [
            track("", "localEulerAngles.z", (0, 0), (0.15, 15), (0.3, 0), (0.45, -15), (0.6, 0)),
            track("", "localPosition.y", (0, 0), (0.15, 0.12), (0.3, 0), (0.45, 0.12), (0.6, 0)),
            track("", "localScale", (0, one)),
        ], loop=True),
        "people_Die": clip(0.4, [
            track("", "localScale", (0, one), (0.1, [0.8, 1.25, 1]), (0.4, [1.35, 0.35, 1])),
            track("", "localPosition.y", (0, 0), (0.4, -0.12)),
        ]),
        "people_Ice": clip(0.3, [
            track("", "localPosition.x", (0, 0), (0.075, 0.015), (0.15, 0), (0.225, -0.015), (0.3, 0)),
            track("", "localScale", (0, one)),
        ], loop=True),
    }


def people_controller():
    state = lambda n: "people@" + n
    any_to = lambda to, parameter, mode="if": {"from": "any", "to": state(to),
                                               "conditions": [{"parameter": parameter, "mode": mode}]}
    back = lambda frm, parameter: {"from": state(frm), "to": state("Idle"),
                                   "conditions": [{"parameter": parameter, "mode": "ifNot"}]}
    return {
        "defaultState": state("Idle"),
        "parameters": [{"name": "Touch", "type": "trigger"}, {"name": "Jump", "type": "trigger"},
                       {"name": "Success", "type": "bool"}, {"name": "Die", "type": "bool"},
                       {"name": "Ice", "type": "bool"}, {"name": "Speed", "type": "float"}],
        "states": [{"name": state(n), "clip": ANIM + "clips/people_" + n}
                   for n in ("Idle", "Fly", "Touch", "Jump", "Success", "Die", "Ice")],
        "transitions": [
            any_to("Die", "Die"), any_to("Ice", "Ice"), any_to("Success", "Success"),
            any_to("Jump", "Jump"), any_to("Touch", "Touch"),
            back("Die", "Die"), back("Ice", "Ice"), back("Success", "Success"),
            {"from": state("Touch"), "to": state("Idle"), "hasExitTime": True, "exitTime": 1},
            {"from": state("Jump"), "to": state("Idle"), "hasExitTime": True, "exitTime": 1},
            {"from": state("Idle"), "to": state("Fly"),
             "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.4}]},
            {"from": state("Fly"), "to": state("Idle"),
             "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.4}]},
        ],
    }


def hint_clips():
    return {"hint_Bob": clip(0.8, [track("", "localPosition", (0, [0, 0.75, 0]), (0.4, [0, 0.92, 0]),
                                          (0.8, [0, 0.75, 0]))], loop=True)}


def hint_controller():
    return {"states": [{"name": "hint@Bob", "clip": ANIM + "clips/hint_Bob"}]}


# ---- Effect templates ---------------------------------------------------------------------------------

def effect_templates():
    """Each removes itself once it has played: particle systems by their stop action, animated
    ones by the event at the end of their clip."""
    one = [1, 1, 1]
    templates, clips, controllers = {}, {}, {}

    # A fading copy of the ball where it was released.
    templates["afterimage"] = node("afterimage", [
        sprite(TEX + "ball_base", 1, color=[0.75, 0.9, 1, 0.55]),
        {"type": "Animator", "controller": FX_ANIM + "afterimage"},
        {"type": "AnimationEventCallback"},
    ])
    clips["afterimage_Fade"] = clip(0.3, [
        track("", "alpha", (0, 0.55), (0.3, 0)),
        track("", "localScale", (0, one), (0.3, [1.45, 1.45, 1])),
    ], [(0.3, "DestroySelf")])
    controllers["afterimage"] = {"states": [{"name": "afterimage@Fade", "clip": FX_ANIM + "afterimage_Fade"}]}

    # Sparks where the ball meets a wall.
    templates["ball_hit"] = node("ball_hit", [particles(
        duration=0.2, loop=False, startLifetime=[0.15, 0.35], startSpeed=[2.5, 6], startSize=[0.08, 0.18],
        simulationSpace="World", rateOverTime=0, bursts=[{"time": 0, "count": 12}], shapeType="Circle",
        shapeRadius=0.05, sizeOverLifetimeEnd=0.2, sprite=FX_TEX + "spark",
        colorOverLifetime=[{"t": 0, "color": [1, 1, 1, 1]}, {"t": 0.4, "color": [1, 0.9, 0.4, 1]},
                           {"t": 1, "color": [1, 0.6, 0.2, 0]}],
        stopAction="Destroy")])

    # A flash on a target that is hit, with a few stars.
    templates["ball_hittarget"] = node("ball_hittarget", [particles(
        duration=0.3, loop=False, startLifetime=[0.3, 0.45], startSpeed=[1.5, 3.5], startSize=[0.2, 0.35],
        startRotation=[0, 90], simulationSpace="World", rateOverTime=0, bursts=[{"time": 0, "count": 7}],
        shapeType="Circle", shapeRadius=0.2, sizeOverLifetimeEnd=0.3, sprite=FX_TEX + "star",
        colorOverLifetime=fade([1, 0.95, 0.6]), stopAction="Destroy")], [
        node("flash", [particles(duration=0.1, loop=False, startLifetime=0.18, startSpeed=0, startSize=1.3,
                                 simulationSpace="Local", rateOverTime=0, bursts=[{"time": 0, "count": 1}],
                                 sizeOverLifetimeStart=0.6, sizeOverLifetimeEnd=1.3, sprite=FX_TEX + "flash",
                                 colorOverLifetime=fade([1, 1, 1], 0.3))]),
    ])

    # The sparkle of a coin that is picked up.
    templates["coin_get"] = node("coin_get", [particles(
        duration=0.3, loop=False, startLifetime=[0.35, 0.55], startSpeed=[1, 2.5], startSize=[0.15, 0.3],
        startRotation=[0, 90], simulationSpace="World", rateOverTime=0, bursts=[{"time": 0, "count": 9}],
        shapeType="Circle", shapeRadius=0.15, sizeOverLifetimeEnd=0.2, sprite=FX_TEX + "star",
        colorOverLifetime=fade([1, 0.85, 0.3]), stopAction="Destroy")], [
        node("glow", [particles(duration=0.1, loop=False, startLifetime=0.25, startSpeed=0, startSize=0.9,
                                simulationSpace="Local", rateOverTime=0, bursts=[{"time": 0, "count": 1}],
                                sizeOverLifetimeStart=0.5, sizeOverLifetimeEnd=1.2, sprite=FX_TEX + "burst_ring",
                                colorOverLifetime=fade([1, 0.9, 0.4], 0.2))]),
    ])

    # The burst of a target that is knocked out.
    templates["target_die"] = node("target_die", [particles(
        duration=0.4, loop=False, startLifetime=[0.45, 0.9], startSpeed=[3, 8], startSize=[0.15, 0.35],
        startRotation=[0, 360], gravityModifier=0.6, simulationSpace="World", rateOverTime=0,
        bursts=[{"time": 0, "count": 28}], shapeType="Circle", shapeRadius=0.3, sizeOverLifetimeEnd=0.3,
        sprite=FX_TEX + "spark", colorOverLifetime=[{"t": 0, "color": [1, 1, 0.85, 1]},
                                                    {"t": 0.35, "color": [1, 0.5, 0.3, 1]},
                                                    {"t": 1, "color": [0.8, 0.2, 0.5, 0]}],
        stopAction="Destroy")], [
        node("ring", [particles(duration=0.1, loop=False, startLifetime=0.35, startSpeed=0, startSize=1.0,
                                simulationSpace="Local", rateOverTime=0, bursts=[{"time": 0, "count": 1}],
                                sizeOverLifetimeStart=0.4, sizeOverLifetimeEnd=2.4, sprite=FX_TEX + "burst_ring",
                                colorOverLifetime=fade([1, 0.8, 0.5], 0.2))]),
        node("stars", [particles(duration=0.2, loop=False, startLifetime=[0.4, 0.7], startSpeed=[1.5, 4],
                                 startSize=[0.2, 0.35], startRotation=[0, 90], simulationSpace="World",
                                 rateOverTime=0, bursts=[{"time": 0, "count": 8}], shapeType="Circle",
                                 shapeRadius=0.2, sprite=FX_TEX + "star",
                                 colorOverLifetime=fade([1, 1, 0.7]))]),
    ])

    # The floating "+N" of a payout: the text "num" with the coin or the diamond icon; the clip
    # moves the content (the root keeps the place it was spawned at) and ends with DestroySelf.
    templates["AddCoinHint"] = node("AddCoinHint", [
        {"type": "AddCoinHit"},
        {"type": "Animator", "controller": FX_ANIM + "AddCoinHint"},
    ], [
        node("content", children=[
            # A world-space canvas of its own: 200 x 100 canvas units, 2 x 1 world units, right edge
            # just left of the coin (room for a line of the 72-unit font, which is cut off when it
            # does not fit).
            {"name": "num", "rect": {"position": [-0.95, 0, 0], "sizeDelta": [200, 100], "scale": [0.01, 0.01, 1]},
             "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
                            {"type": "Text", "text": "+1", "fontSize": 72, "alignment": "MiddleRight",
                             "color": "#FFE066", "raycastTarget": False}]},
            node("coin", [sprite(FX_TEX + "coin_icon", 2, layer="Effect")], position=[0.5, 0, 0], scale=[0.9, 0.9, 1]),
            node("diamond", [sprite(FX_TEX + "diamond_icon", 2, layer="Effect")], position=[0.5, 0, 0],
                 scale=[0.9, 0.9, 1], active=False),
        ]),
    ])
    parts = ["content/num", "content/coin", "content/diamond"]
    clips["AddCoinHint_Show"] = clip(1.0, [
        track("content", "localPosition", (0, [0, 0, 0]), (1.0, [0, 0.9, 0])),
        track("content", "localScale", (0, [0.4, 0.4, 1]), (0.12, [1.2, 1.2, 1]), (0.22, one), (1.0, one)),
    ] + [track(p, "alpha", (0, 1), (0.6, 1), (1.0, 0)) for p in parts], [(1.0, "DestroySelf")])
    controllers["AddCoinHint"] = {"states": [{"name": "AddCoinHint@Show", "clip": FX_ANIM + "AddCoinHint_Show"}]}
    return templates, clips, controllers


# ---- Writing ---------------------------------------------------------------------------------------------

def pictures():
    ball = {"ball_base": ball_base(), "ball_gloss": ball_gloss()}
    for name, base, draw in SKINS:
        ball[name] = ball_body(base)
        ball[name + "_pattern"] = ball_pattern(draw)
    for name, draw in PEOPLE_SKINS:
        ball[name] = draw()
    ball.update({"ice": ice_shell(), "aim_dot": dot(16, 6.5), "aim_ring": dot(24, 10),
                 "hint": hint_arrow(), "ice_shard": ice_shard(), "snowflake": snowflake()})
    effect = {"spark": soft(32), "flash": soft(64, 2.2), "star": sparkle(), "burst_ring": thin_ring(),
              "coin_icon": coin_icon(), "diamond_icon": diamond_icon()}
    ui = {"rocker_base": rocker_base(), "rocker_knob": rocker_knob(),
          "ring_bg": ring_band(256, 100, 124, (20, 24, 48, 140)),
          "ring_fill": ring_band(256, 104, 120, WHITE)}
    return {"Entities/Textures/ball": ball, "Effect/Textures": effect, "UI/Textures/Ball": ui}


def write_pictures(root):
    count = 0
    for folder, images in pictures().items():
        out = os.path.join(root, folder)
        os.makedirs(out, exist_ok=True)
        for name, img in images.items():
            img.save(os.path.join(out, name + ".png"))
            write_json(os.path.join(out, name + ".sprite.json"), {"pixelsPerUnit": PPU})
            count += 1
    return count


def write_pretty(path, value):
    import json
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def write_templates(root):
    files = {"Entities/Prefabs/object/ballReal.prefab.json": ball_template(),
             ANIM + "ball.controller.json": ball_controller(),
             ANIM + "ballSprite.controller.json": ball_sprite_controller(),
             ANIM + "people.controller.json": people_controller(),
             ANIM + "hint.controller.json": hint_controller()}
    for clips in (ball_clips(), ball_sprite_clips(), people_clips(), hint_clips()):
        for name, value in clips.items():
            files[ANIM + "clips/" + name + ".anim.json"] = value
    templates, clips, controllers = effect_templates()
    for name, value in templates.items():
        files["Effect/" + name + ".prefab.json"] = value
    for name, value in clips.items():
        files[FX_ANIM + name + ".anim.json"] = value
    for name, value in controllers.items():
        files[FX_ANIM + name + ".controller.json"] = value
    for rel, value in files.items():
        write_pretty(os.path.join(root, rel), value)
    return len(files)


def main():
    root = asset_root()
    n = write_pictures(root)
    m = write_templates(root)
    print("wrote", n, "pictures and", m, "templates, controllers and clips under", os.path.normpath(root))


if __name__ == "__main__":
    main()
