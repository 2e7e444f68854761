#!/usr/bin/env python3
"""Writes the pause and settings screens: the pause screen and the developers' pause screen with
their list elements and animations, the settings menu of the home overlay with its button
pictures ("GameTexture/home/setting/<name>": a round badge per switch, grey with a stroke when
off), the settings button and the red dot. Usage: gen_pause.py [ASSET_ROOT] (default: the
checkout's assets/)."""

import math
import os

from gen_ball import PPU, WHITE, star_points
from gen_skill_ui import (button, desc_box, dimmer, image, label, pause_element,
                          pop_in, rect_of, shrink_out, track, ui)
from pngkit import Image, circle, full, polygon, rect, ring, rounded_rect, subtract, thick_line
from uikit import state, write_screen, write_sprites

SETTING_TEX = "GameTexture/home/setting/"
PAUSE_TEX = "UI/Textures/Pause/"
PREFABS = "UI/Prefabs/PauseLayer/"
ANIM = "UI/Animations/Pause/"
BADGE = 96        # the column's buttons; the menu shows them at 0.9, 90 units apart
GEAR = 120
DARK = (30, 30, 50, 255)
OFF = (150, 150, 165, 255)


# ---- Button pictures --------------------------------------------------------------------------

def badge(colour, glyph, off=False):
    """A round badge in a dark ring with a white symbol; off: grey, with a red stroke across."""
    img = Image(BADGE, BADGE)
    c, box = BADGE / 2, full(img)
    img.fill_box(circle(c, c + 3, c - 2), (0, 0, 0, 90), box)
    img.fill_box(circle(c, c, c - 3), DARK, box)
    img.fill_box(circle(c, c, c - 8), OFF if off else colour, box)
    glyph(img, c, box)
    if off:
        img.fill_box(thick_line(c - 24, c - 24, c + 24, c + 24, 11), DARK, box)
        img.fill_box(thick_line(c - 24, c - 24, c + 24, c + 24, 6), (235, 70, 60, 255), box)
    return img


def star(img, c, box):
    img.fill_box(polygon(star_points(c, c + 2, 27, 12)), WHITE, box)


def note(img, c, box):
    for x in (c - 14, c + 12):
        img.fill_box(circle(x - 5, c + 14, 8), WHITE, box)
        img.fill_box(rect(x, c - 18, x + 4, c + 14), WHITE, box)
    img.fill_box(polygon([(c - 14, c - 18), (c + 16, c - 24), (c + 16, c - 15), (c - 14, c - 9)]),
                 WHITE, box)


def speaker(img, c, box):
    img.fill_box(rect(c - 24, c - 9, c - 12, c + 9), WHITE, box)
    img.fill_box(polygon([(c - 14, c - 9), (c + 2, c - 22), (c + 2, c + 22), (c - 14, c + 9)]),
                 WHITE, box)
    right = lambda x, y: x > c + 6
    for r in (12, 22):
        band = ring(c + 2, c, r - 3, r + 1)
        img.fill_box(lambda x, y, band=band: band(x, y) and right(x, y), WHITE, box)


def share(img, c, box):
    dots = [(c + 14, c - 16), (c - 16, c), (c + 14, c + 16)]
    for a, b in ((dots[0], dots[1]), (dots[1], dots[2])):
        img.fill_box(thick_line(a[0], a[1], b[0], b[1], 5), WHITE, box)
    for x, y in dots:
        img.fill_box(circle(x, y, 8), WHITE, box)


def phone(img, c, box):
    img.fill_box(subtract(rounded_rect(c - 12, c - 22, c + 12, c + 22, 5),
                          rect(c - 7, c - 15, c + 7, c + 13)), WHITE, box)
    for side in (-1, 1):
        x = c + side * 20
        pts = [(x, c - 12), (x + side * 5, c - 6), (x, c), (x + side * 5, c + 6), (x, c + 12)]
        for a, b in zip(pts, pts[1:]):
            img.fill_box(thick_line(a[0], a[1], b[0], b[1], 3.5), WHITE, box)


def trophy(img, c, box):
    img.fill_box(polygon([(c - 18, c - 22), (c + 18, c - 22), (c + 12, c + 2), (c - 12, c + 2)]), WHITE, box)
    img.fill_box(circle(c, c - 4, 12), WHITE, box)
    for side in (-1, 1):
        img.fill_box(ring(c + side * 17, c - 12, 5, 9), WHITE, box)
    img.fill_box(rect(c - 4, c + 4, c + 4, c + 14), WHITE, box)
    img.fill_box(rounded_rect(c - 15, c + 14, c + 15, c + 22, 3), WHITE, box)


def crosshair(img, c, box):
    img.fill_box(ring(c, c, 14, 19), WHITE, box)
    img.fill_box(circle(c, c, 4), WHITE, box)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        img.fill_box(thick_line(c + dx * 10, c + dy * 10, c + dx * 27, c + dy * 27, 5), WHITE, box)


def calendar(img, c, box):
    img.fill_box(rounded_rect(c - 22, c - 16, c + 22, c + 22, 5), WHITE, box)
    img.fill_box(rect(c - 22, c - 16, c + 22, c - 6), (235, 70, 60, 255), box)
    for x in (c - 11, c + 11):
        img.fill_box(rounded_rect(x - 3, c - 24, x + 3, c - 10, 2), DARK, box)
    for a, b in (((c - 11, c + 6), (c - 3, c + 14)), ((c - 3, c + 14), (c + 12, c - 1))):
        img.fill_box(thick_line(a[0], a[1], b[0], b[1], 5), (60, 170, 90, 255), box)


def gear():
    img = Image(GEAR, GEAR)
    c, box = GEAR / 2, full(img)
    img.fill_box(circle(c, c + 3, c - 2), (0, 0, 0, 90), box)
    img.fill_box(circle(c, c, c - 3), DARK, box)
    img.fill_box(circle(c, c, c - 8), (90, 110, 200, 255), box)
    for i in range(8):
        a = i * math.pi / 4
        img.fill_box(thick_line(c, c, c + 34 * math.cos(a), c + 34 * math.sin(a), 13), WHITE, box)
    img.fill_box(subtract(circle(c, c, 27), circle(c, c, 11)), WHITE, box)
    img.fill_box(circle(c, c, 11), (90, 110, 200, 255), box)
    return img


def red_dot(size=34):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 1), WHITE, full(img))
    img.fill_box(circle(c, c, c - 5), (235, 50, 50, 255), full(img))
    return img


SWITCHES = {"music": ((220, 90, 170, 255), note), "sound": ((70, 150, 235, 255), speaker),
            "vibrate": ((250, 150, 50, 255), phone), "aim": ((80, 190, 100, 255), crosshair)}
PLAIN = {"rate": ((250, 190, 40, 255), star), "share": ((40, 180, 180, 255), share),
         "gamecenter": ((150, 90, 210, 255), trophy), "sign": ((250, 120, 70, 255), calendar)}


def setting_pictures():
    images = {name: badge(colour, glyph) for name, (colour, glyph) in PLAIN.items()}
    for name, (colour, glyph) in SWITCHES.items():
        images[name + "_on"] = badge(colour, glyph)
        images[name + "_off"] = badge(colour, glyph, off=True)
    return images


def write_pictures(root):
    write_sprites(os.path.join(root, SETTING_TEX), setting_pictures(), PPU, {})
    write_sprites(os.path.join(root, PAUSE_TEX), {"settingBtn": gear(), "redDot": red_dot()}, PPU, {})


# ---- Templates --------------------------------------------------------------------------------

# The pause screens animate while the game stands still.
PAUSE_ANIMATOR = {"type": "Animator", "controller": ANIM + "PauseLayer", "updateMode": 1}


def pause_frame(screen, title, subtitle):
    return [dimmer(),
            ui("frame", rect_of((0, 0), (980, 1400)), [image("panel")]),
            label("@%s:Title" % screen, title, (0, 600), (900, 130), 84, "#FFE066"),
            label("@%s:Skills" % screen, subtitle, (0, 500), (900, 70), 44, "#F4F0FF"),
            ui("Content", rect_of((0, 20), (900, 780)))]


def pause_layer():
    return ui("PauseLayer", rect_of(stretch=True),
              [{"type": "CanvasGroup"}, {"type": "PauseLayer"}, PAUSE_ANIMATOR],
              [*pause_frame("Pause", "Paused", "Your skills"),
               button("Continue", (0, -440), "@Common:Continue", "Continue", "button", (460, 150)),
               button("Exit", (0, -610), "@Pause:Exit", "Exit level", "buttonGrey", (360, 120)),
               desc_box()])


def pause_debug_layer():
    return ui("PauseDebugLayer", rect_of(stretch=True),
              [{"type": "CanvasGroup"}, {"type": "PauseDebugLayer"}, PAUSE_ANIMATOR],
              [*pause_frame("PauseDebug", "Developer pause", "Every skill"),
               label("@PauseDebug:Help", "Left click: add a level   Right click: remove", (0, -455), (900, 60), 36,
                     "#F4F0FF"),
               button("Continue", (0, -590), "@Common:Continue", "Continue", "button", (460, 150)),
               desc_box()])


def list_element(kind):
    element = pause_element()
    element["name"] = kind
    element["components"][1] = {"type": kind[0].upper() + kind[1:]}
    return element


def setting_ui():
    mask = ui("settingMask", rect_of((0, 0), (4000, 6000)),
              [image(colour=[0, 0, 0, 0.04]), {"type": "Button"}], active=False)
    gear_button = ui("settingBtn", rect_of((0, 0), (GEAR, GEAR)),
                     [image(PAUSE_TEX + "settingBtn"), {"type": "Button"}])
    return ui("SettingUI", rect_of((465, 640), (GEAR, GEAR)),
              [{"type": "SettingUI", "m_buttonNameList": [1, 2, 6, 8, 3, 0, 7],
                "m_outVertical_buttonNameList": [9]}],
              [mask, gear_button])


def red_dot_prefab():
    return ui("redDot", rect_of((32, 32), (34, 34)), [image(PAUSE_TEX + "redDot", raycast=False)])


def pause_controller():
    return {"defaultState": "PauseLayer@In", "states": [
        state("PauseLayer@In", 0.3, [track("", "alpha", [(0, 0), (0.2, 1)]), pop_in("frame")]),
        state("PauseLayer@Out", 0.25, [track("", "alpha", [(0, 1), (0.25, 0)]), shrink_out("frame", 0.25),
                                       track("", "active", [(0, True), (0.25, False)])])]}


def files():
    return {
        PREFABS + "PauseLayer.prefab.json": pause_layer(),
        PREFABS + "PauseDebugLayer.prefab.json": pause_debug_layer(),
        PREFABS + "pauseSkillIconElement.prefab.json": list_element("pauseSkillIconElement"),
        PREFABS + "pauseDebugSkillIconElement.prefab.json": list_element("pauseDebugSkillIconElement"),
        "UI/Prefabs/SettingUI.prefab.json": setting_ui(),
        "UI/Prefabs/redDot.prefab.json": red_dot_prefab(),
        ANIM + "PauseLayer.controller.json": pause_controller(),
    }


def main():
    write_screen("the pause and settings screens", write_pictures, files())


if __name__ == "__main__":
    main()
