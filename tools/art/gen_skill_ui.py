#!/usr/bin/env python3
"""Writes the skill screens: an icon for every skill ("UI/Textures/SkillIcon/SkillIcon_<name>", the
round badges of the skill boxes drawn twice as large), the cards, chest and boxes of the panels,
the panel templates (selection, chest, overview and its element, the HUD icon row and its element,
the skill hint, the overview button) and their animation controllers; the pause list element that
gen_pause.py writes is made here. Usage: gen_skill_ui.py [ASSET_ROOT] (default: the checkout's assets/)."""

import math
import os

from gen_ball import PPU, WHITE, regular, star_points, write_pretty
from gen_named_assets import ICON, ICONS, icon
from pngkit import Image, asset_root, circle, polygon, rect, ring, rounded_rect, subtract, thick_line, write_json
from uikit import state, text

SCALE = 2  # the screens show the badges at twice the size of the skill boxes'
ICON_FOLDER = "UI/Textures/SkillIcon"
UI_TEX = "UI/Textures/SkillUI/"
ANIM = "UI/Animations/Skill/"
DARK = (30, 30, 50, 255)


class Scaled:
    """Draws shapes made for a 96-pixel badge onto a larger picture."""

    def __init__(self, img, k):
        self.img, self.k = img, k

    def fill_box(self, inside, colour, box):
        k = self.k
        self.img.fill_box(lambda x, y: inside(x / k, y / k), colour,
                          tuple(int(v * k) for v in box))


# ---- the thirteen symbols the skill boxes do not have ---------------------------------------

def heart(img, c, box):
    img.fill_box(circle(c - 12, c - 6, 14), WHITE, box)
    img.fill_box(circle(c + 12, c - 6, 14), WHITE, box)
    img.fill_box(polygon([(c - 25, c), (c + 25, c), (c, c + 28)]), WHITE, box)


def sword(img, c, box):
    img.fill_box(thick_line(c - 22, c + 22, c + 20, c - 20, 9), WHITE, box)
    img.fill_box(thick_line(c - 20, c + 6, c - 6, c + 20, 7), WHITE, box)
    img.fill_box(circle(c - 26, c + 26, 6), WHITE, box)


def crosshair(img, c, box):
    img.fill_box(ring(c, c, 18, 24), WHITE, box)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        img.fill_box(thick_line(c + dx * 12, c + dy * 12, c + dx * 34, c + dy * 34, 5), WHITE, box)


def shadow(img, c, box):
    img.fill_box(circle(c + 10, c - 6, 18), (255, 255, 255, 110), box)
    img.fill_box(circle(c - 8, c + 8, 18), WHITE, box)


def crate(img, c, box):
    img.fill_box(subtract(rect(c - 24, c - 22, c + 24, c + 24), rect(c - 18, c - 16, c + 18, c + 18)), WHITE, box)
    img.fill_box(thick_line(c - 20, c - 18, c + 20, c + 20, 6), WHITE, box)
    img.fill_box(thick_line(c - 16, c - 36, c + 16, c - 36, 6), WHITE, box)


def beam(img, c, box):
    img.fill_box(thick_line(c - 32, c + 20, c + 32, c - 20, 12), (255, 255, 255, 120), box)
    img.fill_box(thick_line(c - 32, c + 20, c + 32, c - 20, 5), WHITE, box)
    img.fill_box(circle(c - 30, c + 19, 8), WHITE, box)


def boomerang(img, c, box):
    img.fill_box(thick_line(c - 24, c - 20, c + 6, c + 4, 10), WHITE, box)
    img.fill_box(thick_line(c + 6, c + 4, c - 20, c + 26, 10), WHITE, box)


def bomb(img, c, box):
    img.fill_box(circle(c - 4, c + 6, 22), WHITE, box)
    img.fill_box(thick_line(c + 10, c - 10, c + 22, c - 24, 5), WHITE, box)
    img.fill_box(polygon(star_points(c + 24, c - 28, 9, 4, 5)), (255, 230, 90, 255), box)


def aim_shield(img, c, box):
    img.fill_box(subtract(ring(c, c + 14, 26, 34), rect(0, c + 8, ICON, ICON)), WHITE, box)
    img.fill_box(circle(c, c + 18, 9), WHITE, box)


def power(img, c, box):
    img.fill_box(polygon(star_points(c, c, 32, 16, 8)), WHITE, box)


def through(img, c, box):
    img.fill_box(ring(c + 6, c, 14, 19), (255, 255, 255, 140), box)
    img.fill_box(thick_line(c - 30, c, c + 18, c, 7), WHITE, box)
    img.fill_box(polygon([(c + 14, c - 14), (c + 34, c), (c + 14, c + 14)]), WHITE, box)


def thorn_guard(img, c, box):
    for k in range(3):
        x = c - 22 + k * 22
        img.fill_box(polygon([(x - 10, c + 26), (x + 10, c + 26), (x, c + 4)]), WHITE, box)
    img.fill_box(polygon([(c - 18, c - 30), (c + 18, c - 30), (c + 18, c - 12), (c, c + 2), (c - 18, c - 12)]),
                 WHITE, box)


def water_walk(img, c, box):
    img.fill_box(circle(c, c - 14, 13), WHITE, box)
    for k, y in enumerate((c + 12, c + 26)):
        for i in range(4):
            x = c - 30 + i * 20
            img.fill_box(thick_line(x, y, x + 10, y - 6, 5), WHITE, box)
            img.fill_box(thick_line(x + 10, y - 6, x + 20, y, 5), WHITE, box)


def badge(name):
    """The badge of the skill box icon `name`."""
    return ICONS[name]


SKILLS = [
    ("ShockWave", badge("icon_shock")),
    ("Aimline", badge("icon_aimline")),
    ("Shield", badge("icon_shield")),
    ("Bullet", badge("icon_bullet")),
    ("LifeAdd", ((240, 80, 130, 255), heart)),
    ("TimeSlow", badge("icon_time")),
    ("Missile", badge("icon_missile")),
    ("AttackSword", ((170, 175, 195, 255), sword)),
    ("Aimlaser", ((240, 60, 60, 255), crosshair)),
    ("ShadowBall", ((80, 70, 120, 255), shadow)),
    ("DropBox", ((200, 140, 70, 255), crate)),
    ("Laser", ((60, 200, 230, 255), beam)),
    ("Boomerang", ((230, 180, 40, 255), boomerang)),
    ("DieBomb", ((90, 90, 100, 255), bomb)),
    ("AimSheld", ((70, 190, 190, 255), aim_shield)),
    ("AttackForce", ((250, 110, 40, 255), power)),
    ("Through", ((150, 100, 230, 255), through)),
    ("ImmuneThorn", ((110, 170, 70, 255), thorn_guard)),
    ("FlyInWater", ((40, 120, 220, 255), water_walk)),
]


def skill_icon(colour, draw):
    size = ICON * SCALE
    img = Image(size, size)
    canvas = Scaled(img, SCALE)
    c = ICON / 2
    box = (0, 0, ICON, ICON)
    canvas.fill_box(circle(c, c, c - 2), DARK, box)
    canvas.fill_box(circle(c, c, c - 6), colour, box)
    draw(canvas, c, box)
    return img


# ---- panel pictures --------------------------------------------------------------------------

def panel_box(w, h, fill, edge, r=36, border=8):
    img = Image(w, h)
    box = (0, 0, w, h)
    img.fill_box(rounded_rect(0, 0, w, h, r), edge, box)
    img.fill_box(rounded_rect(border, border, w - border, h - border, r - border), fill, box)
    return img


def chest():
    w, h = 320, 280
    img = Image(w, h)
    box = (0, 0, w, h)
    wood, dark, gold = (160, 95, 45, 255), (95, 55, 25, 255), (250, 205, 70, 255)
    img.fill_box(rounded_rect(20, 40, 300, 130, 40), dark, box)           # lid
    img.fill_box(rounded_rect(28, 48, 292, 124, 34), wood, box)
    img.fill_box(rounded_rect(20, 120, 300, 270, 14), dark, box)          # body
    img.fill_box(rounded_rect(28, 128, 292, 262, 10), wood, box)
    for x in (70, 250):
        img.fill_box(rect(x - 12, 40, x + 12, 270), gold, box)            # bands
    img.fill_box(rounded_rect(130, 105, 190, 175, 10), gold, box)         # lock
    img.fill_box(circle(160, 132, 9), dark, box)
    img.fill_box(rect(156, 132, 164, 158), dark, box)
    return img


def padlock():
    s = 80
    img = Image(s, s)
    box = (0, 0, s, s)
    img.fill_box(subtract(ring(40, 30, 14, 22), rect(0, 30, s, s)), (235, 235, 245, 255), box)
    img.fill_box(rounded_rect(12, 30, 68, 74, 10), (235, 235, 245, 255), box)
    img.fill_box(circle(40, 48, 7), DARK, box)
    img.fill_box(rect(37, 48, 43, 62), DARK, box)
    return img


def glow():
    s = 256
    img = Image(s, s)
    box = (0, 0, s, s)
    for k, r in enumerate(range(128, 0, -16)):
        img.fill_box(circle(128, 128, r), (255, 240, 170, 18 + k * 10), box)
    for i in range(12):
        a = i * math.pi / 6
        img.fill_box(thick_line(128, 128, 128 + 126 * math.cos(a), 128 + 126 * math.sin(a), 10),
                     (255, 245, 200, 50), box)
    return img


def bar(w, h, colour):
    img = Image(w, h)
    img.fill_box(rounded_rect(0, 0, w, h, h / 2), colour, (0, 0, w, h))
    return img


PICTURES = {
    "card": lambda: panel_box(300, 440, (250, 246, 235, 255), (90, 70, 140, 255)),
    "panel": lambda: panel_box(980, 1300, (60, 52, 96, 255), (250, 210, 90, 255), r=48, border=10),
    "descBox": lambda: panel_box(640, 200, (40, 36, 64, 240), (250, 210, 90, 255), r=28, border=6),
    "button": lambda: panel_box(380, 140, (80, 200, 110, 255), (30, 110, 60, 255), r=60, border=8),
    "buttonVideo": lambda: panel_box(380, 140, (255, 170, 50, 255), (160, 90, 20, 255), r=60, border=8),
    "buttonGrey": lambda: panel_box(380, 140, (150, 150, 165, 255), (80, 80, 95, 255), r=60, border=8),
    "slot": lambda: panel_box(200, 200, (90, 84, 130, 255), (40, 36, 64, 255), r=30, border=6),
    "chest": chest,
    "lock": padlock,
    "glow": glow,
    "barBack": lambda: bar(700, 50, (30, 28, 48, 255)),
    "barFill": lambda: bar(700, 50, (110, 220, 120, 255)),
    "skillBtn": lambda: skill_icon((255, 200, 60, 255), lambda img, c, box: img.fill_box(
        polygon(star_points(c, c, 30, 13, 5)), WHITE, box)),
}


# ---- templates -------------------------------------------------------------------------------

def rect_of(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def ui(name, r, components=(), children=(), active=None, scale=None):
    n = {"name": name, "rect": r}
    if active is not None:
        n["active"] = active
    if scale is not None:
        n["transform"] = {"scale": scale}
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, colour=None, raycast=True, **fields):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = UI_TEX + sprite if "/" not in sprite else sprite
    if colour:
        c["color"] = colour
    c.update(fields)
    return c


def label(name, value, pos, size, font, colour="#FFFFFF", align="MiddleCenter", active=None):
    return ui(name, rect_of(pos, size), [text(value, font, colour, align)], active=active)


def animator(controller):
    return {"type": "Animator", "controller": ANIM + controller, "updateMode": 1}


def button(name, pos, caption_key, caption, sprite="button", size=(380, 140), active=None):
    return ui(name, rect_of(pos, size), [image(sprite), {"type": "Button"}],
              [label(caption_key, caption, (0, 4), (size[0] - 30, size[1] - 30), 52)], active=active)


def dimmer():
    return ui("bg", rect_of(stretch=True), [image(colour=[0.05, 0.04, 0.1, 0.78])])


def card(i):
    x = (i - 2) * 330
    return ui("Skill%d" % i, rect_of((x, 180), (300, 440)), [image("card"), {"type": "Button"}], [
        ui("img", rect_of((0, 70), (192, 192)), [image(ICON_FOLDER + "/SkillIcon_Missile", raycast=False)]),
        label("name", "Skill", (0, -110), (280, 90), 44, "#3A2E66"),
    ])


def select_panel():
    descs = [label("skillDescText%d" % i, "", ((i - 2) * 330, -150), (300, 200), 32, "#F4F0FF")
             for i in (1, 2, 3)]
    return ui("SkillSelectPanel", rect_of(stretch=True),
              [{"type": "SkillSelectPanel"}, animator("SkillSelectPanel"), {"type": "AnimationEventCallback"}],
              [dimmer(),
               label("@SkillSelect:Title", "Choose a skill", (0, 620), (1000, 160), 84, "#FFE066"),
               ui("Cards", rect_of(stretch=True), children=[card(1), card(2), card(3)]),
               *descs,
               button("Get", (0, -520), "@SkillSelect:ReRoll", "New cards", "buttonVideo", (460, 150))])


def chest_panel():
    return ui("SkillChestPanel", rect_of(stretch=True),
              [{"type": "SkillChestPanel"}, animator("SkillChestPanel"), {"type": "AnimationEventCallback"}],
              [dimmer(),
               label("@SkillChest:Title", "Skill chest", (0, 680), (1000, 160), 84, "#FFE066"),
               ui("Glow", rect_of((0, 220), (620, 620)), [image("glow", raycast=False)]),
               ui("Box", rect_of((0, 160), (480, 420)), [image("chest"), {"type": "Button"}]),
               ui("SkillImage", rect_of((0, 470), (192, 192)),
                  [image(ICON_FOLDER + "/SkillIcon_Missile", raycast=False)]),
               label("SkillDes", "", (0, -160), (900, 160), 46, "#F4F0FF"),
               button("Get", (0, -400), "@SkillChest:Get", "Unlock", "buttonVideo", (460, 150)),
               button("USE", (0, -400), "@SkillChest:Use", "Use now", "button", (460, 150), active=False),
               button("Discard", (0, -620), "@SkillChest:Discard", "No thanks", "buttonGrey", (360, 120))])


def desc_box():
    return ui("skillDesc", rect_of((0, 0), (640, 200)), [image("descBox", raycast=False), animator("skillDesc")],
              [label("skillDescText", "", (0, 0), (600, 170), 36, "#F4F0FF")], active=False)


def overview_panel():
    return ui("SkillPanel", rect_of(stretch=True),
              [{"type": "SkillPanel"}, animator("SkillPanel")],
              [dimmer(),
               ui("frame", rect_of((0, 0), (980, 1300)), [image("panel")]),
               label("@SkillPanel:Title", "Skills", (0, 560), (900, 120), 76, "#FFE066"),
               ui("progressBack", rect_of((0, 460), (700, 50)), [image("barBack", raycast=False)]),
               ui("progress", rect_of((0, 460), (700, 50)),
                  [image("barFill", raycast=False, imageType=2, fillMethod=0, fillOrigin=0, fillAmount=0)]),
               label("progressText", "0/19", (0, 460), (300, 50), 38),
               ui("Panel", rect_of((0, -60), (900, 940))),
               button("Close", (0, -560), "@SkillPanel:Close", "Close", "button", (360, 120)),
               desc_box()])


# The elements take their icon at its native size (192): the lists show them scaled down.
ELEMENT = ICON * SCALE


def overview_element():
    return ui("skillIconElement", rect_of((0, 0), (ELEMENT, ELEMENT)),
              [image("slot"), {"type": "SkillIconElement"}],
              [label("name", "", (0, -118), (230, 46), 32),
               ui("unlock", rect_of((0, 0), (100, 100)), [image("lock", raycast=False)])], scale=[0.8, 0.8, 1])


def pause_element():
    return ui("PauseSkillIconElement", rect_of((0, 0), (ELEMENT, ELEMENT)),
              [image("slot"), {"type": "PauseSkillIconElement"}],
              [label("name", "", (0, -118), (230, 46), 32),
               label("num", "X2", (60, -60), (110, 60), 46, "#FFE066", active=False)], scale=[0.8, 0.8, 1])


def row_element():
    return ui("skillIconElement", rect_of((0, 0), (ELEMENT, ELEMENT)),
              [image(ICON_FOLDER + "/SkillIcon_Missile", raycast=False)],
              [label("num", "X2", (60, -68), (160, 80), 60, "#FFE066", active=False)], scale=[0.5, 0.5, 1])


def icon_row():
    return ui("SkillLayer", rect_of((0, 540), (1000, ELEMENT)),
              [{"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "MiddleCenter",
                "childControlWidth": False, "childControlHeight": False,
                "childForceExpandWidth": False, "childForceExpandHeight": False},
               {"type": "SkillLayerUI"}])


def hint_layer():
    return ui("SkillHintLayer", rect_of((0, 300), (860, 220)),
              [image("descBox", raycast=False), {"type": "SkillHintLayer"}, animator("SkillHintLayer"),
               {"type": "AnimationEventCallback"}],
              [ui("icon", rect_of((-320, 0), (192, 192)), [image(ICON_FOLDER + "/SkillIcon_Missile", raycast=False)]),
               label("skillDescText", "", (90, 0), (620, 190), 40, "#F4F0FF", "MiddleLeft")], active=False)


def skill_button():
    return ui("SkillBtn", rect_of((-420, 760), (150, 150)), [image("skillBtn"), {"type": "Button"},
                                                           {"type": "SkillBtn"}])


def templates():
    return {"UI/Prefabs/SkillSelect/SkillSelectPanel": select_panel(),
            "UI/Prefabs/SkillChest/SkillChestPanel": chest_panel(),
            "UI/Prefabs/SkillPanel/SkillPanel": overview_panel(),
            "UI/Prefabs/SkillPanel/skillIconElement": overview_element(),
            "UI/Prefabs/skillIconElement": row_element(),
            "UI/Prefabs/SkillLayer": icon_row(),
            "UI/Prefabs/SkillHintLayer": hint_layer(),
            "UI/Prefabs/SkillBtn": skill_button()}


# ---- animations ------------------------------------------------------------------------------

def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"t": t, "value": v} for t, v in keys]}


def pop_in(path, length=0.3):
    return track(path, "localScale", [(0, [0.6, 0.6, 1]), (length * 0.7, [1.06, 1.06, 1]), (length, [1, 1, 1])])


def shrink_out(path, length):
    return track(path, "localScale", [(0, [1, 1, 1]), (length * 0.3, [1.05, 1.05, 1]), (length, [0.2, 0.2, 1])])


def controllers():
    cards = ["Cards/Skill%d" % i for i in (1, 2, 3)]
    flip = [track(p, "localScale", [(0, [1, 1, 1]), (0.2, [0, 1, 1]), (0.4, [1, 1, 1])]) for p in cards]
    select = {"defaultState": "SkillSelectPanel@In", "states": [
        state("SkillSelectPanel@In", 0.3, [track("", "alpha", [(0, 0), (0.2, 1)])] + [pop_in(p) for p in cards]),
        state("SkillSelectPanel@ReRolling", 0.4, flip, [(0.2, "AminationEventCallback")]),
        state("SkillSelectPanel@Out", 0.35, [track("", "alpha", [(0, 1), (0.35, 0)]), shrink_out("Cards", 0.35)],
              [(0.35, "DirectDestroy")])]}
    chest = {"defaultState": "ChestPanel@In", "states": [
        state("ChestPanel@In", 0.3, [track("", "alpha", [(0, 0), (0.2, 1)]), pop_in("Box")]),
        state("ChestPanel@Open", 0.6, [
            track("Box", "localScale", [(0, [1, 1, 1]), (0.1, [1.15, 0.85, 1]), (0.25, [1, 1, 1])]),
            track("SkillImage", "localScale", [(0, [1, 1, 1]), (0.4, [1.4, 1.4, 1]), (0.6, [1.25, 1.25, 1])]),
            track("Glow", "localEulerAngles.z", [(0, 0), (0.6, 90)]),
            track("USE", "active", [(0, False), (0.45, True)]),
            track("USE", "localScale", [(0.45, [0.5, 0.5, 1]), (0.6, [1, 1, 1])])]),
        state("ChestPanel@Out", 0.35, [track("", "alpha", [(0, 1), (0.35, 0)]), shrink_out("Box", 0.35)],
              [(0.35, "AminationEventCallback")]),
        state("ChestPanel@OpenOut", 0.45, [track("", "alpha", [(0, 1), (0.45, 0)]),
                                           track("SkillImage", "localScale", [(0, [1.25, 1.25, 1]), (0.45, [2, 2, 1])])],
              [(0.45, "AminationEventCallback")])]}
    overview = {"defaultState": "SkillPanel@In", "states": [
        state("SkillPanel@In", 0.3, [track("", "alpha", [(0, 0), (0.2, 1)]), pop_in("frame")]),
        state("SkillPanel@Out", 0.3, [track("", "alpha", [(0, 1), (0.3, 0)]), shrink_out("frame", 0.3)],
              [(0.3, "DirectDestroy")])]}
    desc = {"defaultState": "skillDesc@Show", "states": [
        state("skillDesc@Show", 0.15, [pop_in("", 0.15)]),
        state("skillDesc@Hide", 0.15, [track("", "localScale", [(0, [1, 1, 1]), (0.15, [0.3, 0.3, 1])]),
                                       track("", "active", [(0, True), (0.15, False)])])]}
    hint = {"defaultState": "SkillHintLayer@Show", "states": [
        state("SkillHintLayer@Show", 2.0, [pop_in("", 0.3),
                                           track("", "alpha", [(0, 1), (1.6, 1), (2.0, 0)])],
              [(2.0, "DisableSelf")])]}
    return {"SkillSelectPanel": select, "SkillChestPanel": chest, "SkillPanel": overview,
            "skillDesc": desc, "SkillHintLayer": hint}


def main():
    root = asset_root()
    folder = os.path.join(root, ICON_FOLDER)
    os.makedirs(folder, exist_ok=True)
    for name, (colour, draw) in SKILLS:
        skill_icon(colour, draw).save(os.path.join(folder, "SkillIcon_%s.png" % name))
        write_json(os.path.join(folder, "SkillIcon_%s.sprite.json" % name), {"pixelsPerUnit": PPU})
    pictures = os.path.join(root, UI_TEX)
    os.makedirs(pictures, exist_ok=True)
    for name, make in PICTURES.items():
        make().save(os.path.join(pictures, name + ".png"))
        write_json(os.path.join(pictures, name + ".sprite.json"), {"pixelsPerUnit": PPU})
    for path, value in templates().items():
        write_pretty(os.path.join(root, path + ".prefab.json"), value)
    for name, value in controllers().items():
        write_pretty(os.path.join(root, ANIM + name + ".controller.json"), value)
    print("wrote", len(SKILLS), "skill icons,", len(PICTURES), "pictures,", len(templates()), "templates and",
          len(controllers()), "controllers under", os.path.normpath(root))


if __name__ == "__main__":
    main()
