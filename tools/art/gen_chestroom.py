#!/usr/bin/env python3
"""Writes the chest room: its pictures (closed and open boxes, keys, the reward glow, the diamond
pile), the chest room panel and the in-level key bar (templates and animation controllers).
Usage: gen_chestroom.py [ASSET_ROOT] (default: the checkout's assets/)."""

import math
import os

from gen_ball import star_points
from pngkit import Image, circle, ellipse, full, polygon, rect, ring, rounded_rect, thick_line
from uikit import (ANIM, GOLD, PPU, STRETCH, animator, image, label, picture, pop,
                   state, track, ui, write_screen, write_sprites)

TEX = "UI/Textures/ChestRoom/"
FINISH = "UI/Textures/Finish/"
CARDS = "UI/Textures/Cloth/item/"  # the store's skin cards, shown for the best reward
PREFABS = "UI/Prefabs/ChestRoom/"

WOOD = (150, 84, 36, 255)
WOOD_DARK = (104, 56, 24, 255)
WOOD_LID = (186, 106, 46, 255)
BAND = (255, 200, 60, 255)


# ---- Boxes and keys ----------------------------------------------------------------------------

def box_closed(size=220):
    """A closed treasure chest: wooden body and domed lid with gold bands and a lock."""
    img = Image(size, size)
    box = full(img)
    img.fill_box(ellipse(110, 196, 92, 14), (10, 14, 34, 90), box)
    img.fill_box(rounded_rect(24, 96, 196, 194, 14), WOOD_DARK, box)
    img.fill_box(rounded_rect(28, 100, 192, 188, 10), WOOD, box)
    img.fill_box(rounded_rect(20, 44, 200, 108, 40), WOOD_DARK, box)
    img.fill_box(rounded_rect(24, 48, 196, 104, 36), WOOD_LID, box)
    img.fill_box(rect(24, 96, 196, 110), BAND, box)
    for x in (52, 168):
        img.fill_box(rect(x - 8, 46, x + 8, 190), BAND, box)
    img.fill_box(rounded_rect(92, 90, 128, 134, 6), (250, 230, 150, 255), box)
    img.fill_box(circle(110, 106, 6), WOOD_DARK, box)
    img.fill_box(rect(107, 106, 113, 122), WOOD_DARK, box)
    img.fill_box(ellipse(70, 64, 26, 7), (255, 255, 255, 70), box)
    return img


def box_open(size=220):
    """The chest thrown open: the lid tipped back, light pouring out of it."""
    img = Image(size, size)
    box = full(img)
    img.fill_box(ellipse(110, 196, 92, 14), (10, 14, 34, 90), box)
    img.fill_box(polygon([(30, 100), (190, 100), (214, 4), (6, 4)]), (255, 214, 80, 120), box)
    img.fill_box(polygon([(60, 100), (160, 100), (180, 14), (40, 14)]), (255, 240, 170, 140), box)
    img.fill_box(rounded_rect(20, 30, 200, 84, 30), WOOD_DARK, box)
    img.fill_box(rounded_rect(24, 34, 196, 80, 26), (120, 66, 28, 255), box)
    img.fill_box(rect(24, 72, 196, 84), BAND, box)
    img.fill_box(rounded_rect(24, 96, 196, 194, 14), WOOD_DARK, box)
    img.fill_box(rounded_rect(28, 100, 192, 188, 10), WOOD, box)
    img.fill_box(ellipse(110, 102, 82, 14), (60, 30, 12, 255), box)
    img.fill_box(ellipse(110, 100, 70, 9), (255, 236, 140, 255), box)
    img.fill_box(rect(24, 104, 196, 116), BAND, box)
    for x in (52, 168):
        img.fill_box(rect(x - 8, 104, x + 8, 190), BAND, box)
    return img


def key(fill, size=120, shine=True):
    """A key, bow up-left and bit down-right."""
    img = Image(size, size)
    box = full(img)
    dark = tuple(round(c * 0.62) for c in fill[:3]) + (fill[3],)
    for colour, grow in ((dark, 4), (fill, 0)):
        img.fill_box(ring(40, 40, 13 - grow / 2, 28 + grow / 2), colour, box)
        img.fill_box(thick_line(60, 60, 102, 102, 16 + grow), colour, box)
        img.fill_box(thick_line(84, 84, 98, 70, 13 + grow), colour, box)
        img.fill_box(thick_line(96, 96, 108, 84, 13 + grow), colour, box)
    if shine:
        img.fill_box(ellipse(30, 26, 9, 5), (255, 255, 255, 150), box)
    return img


def glow(size=420):
    """Soft rays behind the best reward."""
    img = Image(size, size)
    c = size / 2
    for k in range(12):
        a = k * math.pi / 6
        tip = [(c + math.cos(a + d) * r, c + math.sin(a + d) * r)
               for d, r in ((-0.12, c - 4), (0.12, c - 4))]
        img.fill_box(polygon([(c, c)] + tip), (255, 236, 140, 70), full(img))
    img.fill_box(circle(c, c, c * 0.45), (255, 246, 200, 90), full(img))
    return img


def diamond_pile(size=160):
    """A heap of diamonds: the diamond reward of a box and the all-owned best reward."""
    img = Image(size, size)
    box = full(img)

    def gem(cx, cy, s):
        top = [(cx - s, cy - s * 0.3), (cx - s * 0.55, cy - s * 0.85), (cx + s * 0.55, cy - s * 0.85),
               (cx + s, cy - s * 0.3), (cx, cy + s)]
        img.fill_box(polygon(top), (30, 110, 200, 255), box)
        img.fill_box(polygon([(cx - s * 0.85, cy - s * 0.3), (cx + s * 0.85, cy - s * 0.3), (cx, cy + s * 0.8)]),
                     (70, 180, 250, 255), box)
        img.fill_box(polygon([(cx - s * 0.5, cy - s * 0.75), (cx - s * 0.1, cy - s * 0.75), (cx - s * 0.4, cy - s * 0.35)]),
                     (230, 250, 255, 230), box)
    for cx, cy, s in ((50, 104, 34), (110, 104, 34), (80, 70, 38)):
        gem(cx, cy, s)
    img.fill_box(polygon(star_points(128, 36, 14, 5, 4)), (255, 255, 255, 220), box)
    return img


def write_pictures(root):
    write_sprites(os.path.join(root, TEX), {
        "box_closed": box_closed(), "box_open": box_open(), "key_full": key(GOLD),
        "key_empty": key((70, 74, 100, 150), shine=False), "glow": glow(), "diamonds": diamond_pile(),
    }, PPU, {})


# ---- Chest room panel --------------------------------------------------------------------------

def press(name, sprite, position, size, caption, key, video=False, active=None):
    """A button; its caption is the string-table text of `key`."""
    children = [label("@" + key, caption, 58, (34 if video else 0, 6), (size[0] - 40, size[1]))]
    if video:
        children.append(picture("video", FINISH + "video", (-size[0] / 2 + 74, 6), (72, 72)))
    return ui(name, position, size, [image(FINISH + sprite, touch=True, imageType="Sliced"), {"type": "Button"}],
              children, active)


def skin_pictures(size):
    """The hidden "Ball" and "Trail" pictures that show a skin card."""
    return [picture("Ball", CARDS + "ball13", (0, 8), (size, size), active=False),
            picture("Trail", CARDS + "trail9", (0, 8), (size, size), active=False)]


def diamond_reward(name_size, box=(200, 80), y=-60):
    return ui("CoinLayer", (0, 0), (200, 200), active=False, children=[
        picture("diamonds", TEX + "diamonds", (0, 20), (130, 130)),
        label("num", "0", name_size, (0, y), box, "#FFFFFF")])


def chest_element(position):
    return ui("ChestElement", position, (250, 240), [
        image(None, "#00000000", touch=True), {"type": "Button"}, {"type": "ChestElement"},
        animator(ANIM + "ChestElement", unscaled=True)], [
        picture("closed", TEX + "box_closed", (0, 0), (230, 230)),
        picture("opened", TEX + "box_open", (0, 0), (230, 230), active=False),
        diamond_reward(54),
        *skin_pictures(150),
        label("name", "", 40, (0, -104), (250, 56), "#FFE066"),
    ])


def best_reward_board():
    return ui("BestRewardLayerboard", (0, 560), (760, 380), children=[
        picture("board", FINISH + "board", (0, 0), (760, 380), imageType="Sliced"),
        label("@Chest:Best", "Best reward", 52, (0, 140), (700, 80), "#7A4A10"),
        picture("glow", TEX + "glow", (0, -20), (300, 300)),
        *skin_pictures(180),
        ui("CoinLayer", (0, -20), (300, 240), active=False, children=[
            picture("diamonds", TEX + "diamonds", (-50, 0), (170, 170)),
            label("num", "100", 76, (100, -20), (200, 100), "#5A3AB0")]),
    ])


def chest_room_panel():
    boxes = [chest_element((x, y)) for y in (220, -40, -300) for x in (-300, 0, 300)]
    keys = [ui("key%d" % i, (-150 + (i - 1) * 150, 0), (120, 120),
               [image(TEX + "key_empty"), animator(ANIM + "ChestKey", unscaled=True)],
               [picture("full", TEX + "key_full", (0, 0), (120, 120))]) for i in (1, 2, 3)]
    return ui("ChestRoomPanel", anchors=STRETCH, components=[
        {"type": "ChestRoomPanel"}, animator(ANIM + "ChestRoomPanel", unscaled=True)], children=[
        ui("cover", anchors=STRETCH, components=[image(None, "#0A0E22E6", touch=True)]),
        ui("content", (0, 0), (1080, 1920), children=[
            label("@Chest:Title", "Chest room", 96, (0, 840), (1000, 130), "#FFE066"),
            best_reward_board(),
            ui("BoxLayer", (0, 0), (1000, 800), children=boxes),
            ui("KeyLayer", (0, -500), (480, 130), children=keys),
            label("@Chest:Hint", "", 46, (0, -610), (1000, 80), "#FFFFFF"),
            ui("btnLayer", (0, -740), (700, 330), [animator(ANIM + "ChestRoomBtn", unscaled=True)], [
                press("BtnWatchGet", "btn_orange", (0, 20), (620, 150), "3 more keys", "Chest:MoreKeys", video=True, active=False),
                press("BtnClose", "btn_green", (0, 20), (480, 140), "Close", "Chest:Close", active=False),
                press("BtnNo", "btn_gray", (0, -140), (420, 110), "No thanks", "Common:NoThanks", active=False),
            ]),
        ]),
    ])


def panel_controller():
    return {"defaultState": "ChestRoomPanel@In", "states": [
        state("ChestRoomPanel@In", 0.5, [track("cover", "alpha", (0, 0), (0.3, 1)), pop("content", 0.5, 0.5)]),
        state("ChestRoomPanel@Out", 0.3, [
            track("content", "localScale", (0, [1, 1, 1]), (0.3, [0.6, 0.6, 1])),
            track("cover", "alpha", (0, 1), (0.3, 0))]),
    ]}


def box_controller():
    still = [track("", "localEulerAngles.z", (0, 0)), track("", "localScale", (0, [1, 1, 1]))]
    return {"defaultState": "ChestElement@Idle", "states": [
        state("ChestElement@Idle", 1, still, loop=True),
        state("ChestElement@Open", 0.45, [
            track("", "localEulerAngles.z", (0, 0)),
            track("", "localScale", (0, [1, 1, 1]), (0.12, [1.15, 0.85, 1]), (0.3, [0.95, 1.1, 1]),
                  (0.45, [1, 1, 1])),
            track("closed", "active", (0, True), (0.12, False)),
            track("opened", "active", (0, False), (0.12, True))]),
        state("ChestElement@Cant", 0.4, [
            track("", "localScale", (0, [1, 1, 1])),
            track("", "localEulerAngles.z", (0, 0), (0.08, -8), (0.16, 8), (0.24, -6), (0.32, 6), (0.4, 0))]),
    ]}


def key_controller():
    return {"defaultState": "ChestKey@Idle", "states": [
        state("ChestKey@Idle", 1, [track("full", "alpha", (0, 1)), track("full", "localScale", (0, [1, 1, 1]))],
              loop=True),
        state("ChestKey@Use", 0.4, [
            track("full", "alpha", (0, 1), (0.4, 0)),
            track("full", "localScale", (0, [1, 1, 1]), (0.15, [1.3, 1.3, 1]), (0.4, [1.6, 1.6, 1]))]),
        state("ChestKey@Show", 0.4, [track("full", "alpha", (0, 0), (0.2, 1)), pop("full", 0.4, 0.3)]),
    ]}


def button_controller():
    buttons = ("BtnWatchGet", "BtnClose", "BtnNo")
    return {"defaultState": "ChestRoomBtn@Idle", "states": [
        state("ChestRoomBtn@Idle", 1, [track("", "localScale", (0, [1, 1, 1]))], loop=True),
        state("ChestRoomBtn@In", 0.35, [pop("", 0.35, 0.5)]),
        state("ChestRoomBtn@Out", 0.25, [track("", "localScale", (0, [1, 1, 1]), (0.25, [0.2, 0.2, 1]))]
              + [track(b, "active", (0, True), (0.25, False)) for b in buttons]),
    ]}


# ---- In-level key bar and the won skin's sparkle -------------------------------------------------

def key_layer():
    slots = [picture("slot%d" % i, TEX + "key_empty", (-70 + (i - 1) * 70, 0), (64, 64)) for i in (1, 2, 3)]
    keys = [picture("fullKey%d" % i, TEX + "key_full", (-70 + (i - 1) * 70, 0), (64, 64), active=False)
            for i in (1, 2, 3)]
    return ui("keyLayer", (-380, 640), (220, 72), [{"type": "KeyLayer"}], slots + keys)




def files():
    return {
        PREFABS + "ChestRoomPanel.prefab.json": chest_room_panel(),
        PREFABS + "KeyLayer.prefab.json": key_layer(),
        ANIM + "ChestRoomPanel.controller.json": panel_controller(),
        ANIM + "ChestElement.controller.json": box_controller(),
        ANIM + "ChestKey.controller.json": key_controller(),
        ANIM + "ChestRoomBtn.controller.json": button_controller(),
    }


def main():
    write_screen("the chest room", write_pictures, files())


if __name__ == "__main__":
    main()
