#!/usr/bin/env python3
"""Writes the assets the game code loads by name that no other generator makes: the success
particles and the skill
icons of the skill boxes. Usage: gen_named_assets.py [ASSET_ROOT] (default: the checkout's assets/)."""

import math
import os

from gen_ball import FX_TEX, PPU, WHITE, fade, node, particles, star_points, write_pretty
from pngkit import Image, asset_root, circle, polygon, rect, ring, thick_line, write_json

ICON = 96
ICON_FOLDER = "UI/Textures/Tool/icon"


def ui_text(name, text, size, colour, position=(0, 0, 0), box=(900, 200)):
    return {"name": name, "rect": {"position": list(position), "sizeDelta": list(box)},
            "components": [{"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
                            "color": colour, "raycastTarget": False}]}


def templates():
    """The prefabs, by asset path."""
    success_particles = node("SuccessParticlePanel", [particles(
        sortingLayerName="UI", duration=0.5, loop=False, startLifetime=[0.8, 1.4], startSpeed=[4, 9],
        startSize=[0.2, 0.45], startRotation=[0, 360], gravityModifier=0.5, simulationSpace="World",
        rateOverTime=0, bursts=[{"time": 0, "count": 40}], shapeType="Circle", shapeRadius=0.4,
        sprite=FX_TEX + "star", colorOverLifetime=fade([1, 0.9, 0.4], 0.7), stopAction="Destroy")])
    return {"UI/Prefabs/SuccessParticlePanel": success_particles}


def icon(colour, draw):
    """A round badge in the skill's colour with its white symbol."""
    img = Image(ICON, ICON)
    c = ICON / 2
    box = (0, 0, ICON, ICON)
    img.fill_box(circle(c, c, c - 2), (30, 30, 50, 255), box)
    img.fill_box(circle(c, c, c - 6), colour, box)
    draw(img, c, box)
    return img


def shock(img, c, box):
    img.fill_box(ring(c, c, 30, 36), WHITE, box)
    img.fill_box(ring(c, c, 14, 20), WHITE, box)


def aimline(img, c, box):
    for k in range(4):
        img.fill_box(circle(22 + k * 17, 74 - k * 17, 6), WHITE, box)


def shield(img, c, box):
    img.fill_box(polygon([(c - 24, c - 26), (c + 24, c - 26), (c + 24, c), (c, c + 30), (c - 24, c)]), WHITE, box)


def bullet(img, c, box):
    img.fill_box(rect(c - 10, c - 14, c + 10, c + 26), WHITE, box)
    img.fill_box(circle(c, c - 14, 10), WHITE, box)


def clock(img, c, box):
    img.fill_box(ring(c, c, 26, 32), WHITE, box)
    img.fill_box(thick_line(c, c, c, c - 20, 6), WHITE, box)
    img.fill_box(thick_line(c, c, c + 14, c, 6), WHITE, box)


def missile(img, c, box):
    img.fill_box(polygon(star_points(c, c, 30, 12, 5)), WHITE, box)


ICONS = {"icon_shock": ((80, 170, 255, 255), shock), "icon_aimline": ((90, 210, 120, 255), aimline),
         "icon_shield": ((120, 140, 255, 255), shield), "icon_bullet": ((255, 150, 60, 255), bullet),
         "icon_time": ((190, 120, 255, 255), clock), "icon_missile": ((255, 90, 90, 255), missile)}


def main():
    root = asset_root()
    for path, value in templates().items():
        write_pretty(os.path.join(root, path + ".prefab.json"), value)
    folder = os.path.join(root, ICON_FOLDER)
    os.makedirs(folder, exist_ok=True)
    for name, (colour, draw) in ICONS.items():
        icon(colour, draw).save(os.path.join(folder, name + ".png"))
        write_json(os.path.join(folder, name + ".sprite.json"), {"pixelsPerUnit": PPU})
    print("wrote", len(templates()), "templates and", len(ICONS), "icons under", os.path.normpath(root))


if __name__ == "__main__":
    main()
