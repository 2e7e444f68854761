#!/usr/bin/env python3
"""Writes the result screens: the success cheer and its five word pictures, the success panel and
the fail panel (templates, animation controllers and pictures). Usage: gen_results.py [ASSET_ROOT]
(default: the checkout's assets/)."""

import os

from gen_ball import WHITE, rgba, star_points
from pngkit import Image, circle, full, polygon, rect, ring, rounded_rect, thick_line
from uikit import (
    ANIM, FX_TEX, GOLD, GREEN, NAVY, ORANGE, PPU, STRETCH, animator, chest, dot, image, label,
    level_badge, level_dots, picture, pop, state, text, track, ui, write_screen, write_sprites)

TEX = "UI/Textures/Finish/"
WORDS = TEX + "Text/"

PURPLE = (150, 100, 240, 255)
RED = (240, 84, 72, 255)


# ---- Word pictures: a stroke alphabet on a 4 x 6 grid (y down) --------------------------------

LETTERS = {
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2.5, 3.5)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.8, 4), (3.2, 4)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6),
           (0, 5)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "!": [[(2, 0), (2, 4)], [(2, 5.9), (2, 6)]],
}
CHEERS = ["NICE!", "GREAT!", "COOL!", "SUPER!", "PERFECT!"]
UNIT = 20      # pixels per grid step
ADVANCE = 6.2  # grid steps from one letter to the next
STROKE = 26    # pixels


def word_strokes(word, x0, y0):
    for i, ch in enumerate(word):
        ox = x0 + (i * ADVANCE + (0 if ch != "!" else -1)) * UNIT
        for line in LETTERS[ch]:
            yield [(ox + x * UNIT, y0 + y * UNIT) for x, y in line]


def paint_strokes(img, strokes, width, colour):
    for line in strokes:
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            box = (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width)
            img.fill_box(thick_line(ax, ay, bx, by, width), colour, box)


def cheer(word):
    """The word in gold with a dark outline and a lighter upper half, as the banners are drawn."""
    margin = 30
    width = int((len(word) - 1) * ADVANCE * UNIT + 4 * UNIT + 2 * margin)
    height = 6 * UNIT + 2 * margin
    img = Image(width, height)
    strokes = list(word_strokes(word, margin, margin))
    paint_strokes(img, strokes, STROKE + 16, rgba(NAVY, 235))
    top = margin + 3 * UNIT

    def gold(x, y):
        return (255, 236, 120, 255) if y < top else (255, 170, 40, 255)
    paint_strokes(img, strokes, STROKE, gold)
    return img


# ---- Panel pictures ----------------------------------------------------------------------------

def board(width=200, height=200):
    img = Image(width, height)
    img.fill_box(rounded_rect(2, 6, width - 2, height - 2, 36), (10, 14, 34, 150), full(img))
    img.fill_box(rounded_rect(2, 2, width - 2, height - 8, 36), WHITE, full(img))
    img.fill_box(rounded_rect(10, 10, width - 10, height - 16, 30), (246, 240, 226, 255), full(img))
    return img


def button(colour, width=200, height=120):
    img = Image(width, height)
    dark = tuple(round(c * 0.7) for c in colour[:3]) + (255,)
    img.fill_box(rounded_rect(2, 10, width - 2, height - 2, 40), dark, full(img))
    img.fill_box(rounded_rect(2, 2, width - 2, height - 12, 40), colour, full(img))
    img.fill_box(rounded_rect(20, 10, width - 20, 34, 12), (255, 255, 255, 80), full(img))
    return img


def video_icon(size=96):
    img = Image(size, size)
    img.fill_box(rounded_rect(6, 22, 66, 74, 10), WHITE, full(img))
    img.fill_box(polygon([(64, 42), (90, 26), (90, 70), (64, 54)]), WHITE, full(img))
    img.fill_box(polygon([(28, 34), (48, 48), (28, 62)]), rgba(NAVY), full(img))
    return img


def key(fill, size=112):
    img = Image(size, size)
    box = full(img)
    img.fill_box(ring(38, 40, 14, 28), fill, box)
    img.fill_box(thick_line(60, 56, 96, 92, 16), fill, box)
    img.fill_box(thick_line(80, 76, 92, 64, 12), fill, box)
    img.fill_box(thick_line(90, 86, 100, 76, 12), fill, box)
    return img


def sad_ball(size=220):
    """The ball, down: closed eyes and a drooping mouth."""
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c + 6, c - 8), (150, 40, 30, 160), full(img))
    img.fill_box(circle(c, c, c - 8), (240, 70, 60, 255), full(img))
    img.fill_box(circle(c - 12, c - 12, c - 30), (255, 110, 90, 255), full(img))
    for ex in (c - 34, c + 34):
        img.fill_box(thick_line(ex - 16, c - 14, ex + 16, c - 14, 9), rgba(NAVY), full(img))
    img.fill_box(ring(c, c + 62, 34, 43), rgba(NAVY), (c - 50, c + 19, c + 50, c + 34))
    return img


def trophy(size=220):
    img = Image(size, size)
    box = full(img)
    img.fill_box(polygon(star_points(110, 96, 100, 44, 8)), (255, 240, 170, 120), box)
    img.fill_box(ring(56, 70, 16, 28), GOLD, (20, 30, 90, 110))
    img.fill_box(ring(164, 70, 16, 28), GOLD, (130, 30, 200, 110))
    img.fill_box(polygon([(56, 36), (164, 36), (150, 110), (110, 136), (70, 110)]), GOLD, box)
    img.fill_box(rect(98, 130, 122, 168), (230, 170, 40, 255), box)
    img.fill_box(rounded_rect(66, 164, 154, 196, 8), (180, 110, 30, 255), box)
    img.fill_box(polygon([(80, 50), (96, 50), (88, 104), (78, 96)]), (255, 250, 210, 200), box)
    return img


def pictures():
    pics = {"board": board(), "btn_green": button(GREEN), "btn_orange": button(ORANGE),
            "btn_purple": button(PURPLE), "btn_gray": button((150, 156, 176, 255)),
            "video": video_icon(), "key_slot": key((90, 90, 110, 160)), "key_gold": key(GOLD),
            "dot_bg": dot((255, 255, 255, 60), rgba(NAVY, 200)), "dot_fill": dot(GREEN, rgba(NAVY, 200)),
            "dot_now": dot(GOLD, WHITE, inner=24), "level_badge": level_badge(), "chest": chest(),
            "sad_ball": sad_ball(), "trophy": trophy()}
    return pics


SLICED = {"board": [48, 48, 48, 48], "btn_green": [44, 44, 44, 44], "btn_orange": [44, 44, 44, 44],
          "btn_purple": [44, 44, 44, 44], "btn_gray": [44, 44, 44, 44]}


def write_pictures(root):
    for folder, items in ((TEX, pictures()),
                          (WORDS, {"text_0%d" % (i + 1): cheer(w) for i, w in enumerate(CHEERS)})):
        write_sprites(os.path.join(root, folder), items, PPU, SLICED)


# ---- Template helpers --------------------------------------------------------------------------

def press(name, sprite, position, size, caption, key, caption_size=58, video=False, active=None):
    """A button: its picture takes the touch, its caption (the string-table text of `key`) and
    optional video mark ride on it."""
    children = [label("@" + key, caption, caption_size, (30 if video else 0, 6), (size[0] - 40, size[1]))]
    if video:
        children.append(picture("video", TEX + "video", (-size[0] / 2 + 70, 6), (72, 72)))
    return ui(name, position, size, [image(TEX + sprite, touch=True, imageType="Sliced"), {"type": "Button"}],
              children, active)


def backdrop():
    """A dim cover over the game that also takes every touch meant for it."""
    return ui("cover", anchors=STRETCH, components=[image(None, "#0A0E22B4", touch=True)])


def level_layer(y):
    dots = level_dots(TEX)
    return ui("LevelLayer", (0, y), (600, 140), children=[
        picture("NowLevel", TEX + "level_badge", (-240, 0), (116, 116),
                children=[label("num", "1", 56, box=(120, 120))]),
        *dots,
        picture("NextLevel", TEX + "level_badge", (240, 0), (116, 116), "#C8C8D8",
                children=[label("num", "2", 56, box=(116, 116))]),
        picture("chestbox", TEX + "chest", (285, 45), (64, 64), active=False),
        picture("diamondbox", FX_TEX + "diamond_icon", (285, 45), (60, 60), active=False),
    ])


# ---- Success text ------------------------------------------------------------------------------

def success_text():
    return ui("SuccessText", (0, 300), (900, 240), [
        {"type": "SuccessText"}, animator(ANIM + "SuccessText", unscaled=True), {"type": "AnimationEventCallback"}],
        [picture("Image", WORDS + "text_01", (0, 0), (900, 240))])


def success_text_controller():
    return {"defaultState": "SuccessText@Show", "states": [
        state("SuccessText@Show", 1.2, [
            track("Image", "localScale", (0, [0.3, 0.3, 1]), (0.2, [1.15, 1.15, 1]), (0.3, [1, 1, 1]),
                  (0.9, [1, 1, 1]), (1.2, [1.2, 1.2, 1])),
            track("Image", "alpha", (0, 0), (0.15, 1), (0.9, 1), (1.2, 0)),
            track("Image", "localPosition", (0, [0, 0, 0]), (0.9, [0, 20, 0]), (1.2, [0, 120, 0]))],
            [(1.2, "AminationEventCallback")]),
    ]}


# ---- Success panel -----------------------------------------------------------------------------

def success_panel():
    keys_row = [picture("key%d" % i, TEX + "key_slot", (-130 + (i - 1) * 130, 0), (100, 100),
                        children=[picture("gold", TEX + "key_gold", (0, 0), (100, 100), active=False)])
                for i in (1, 2, 3)]
    return ui("SuccessPanel", anchors=STRETCH, components=[
        {"type": "SuccessPanel"}, animator(ANIM + "SuccessPanel", unscaled=True), {"type": "AnimationEventCallback"}],
        children=[
            backdrop(),
            ui("content", (0, 0), (1080, 1920), children=[
                picture("trophy", TEX + "trophy", (0, 640), (260, 260)),
                label("@Success:Title", "Level complete!", 96, (0, 460), (1000, 140), "#FFE066"),
                picture("board", TEX + "board", (0, 40), (860, 640), imageType="Sliced"),
                level_layer(260),
                picture("DiamondBoard", TEX + "btn_purple", (0, 135), (560, 70), active=False,
                        imageType="Sliced", children=[label("@Success:Diamond", "Diamond level!", 46, (0, 4), (520, 70))]),
                ui("CoinUI", (0, 30), (700, 120), children=[
                    picture("icon", FX_TEX + "coin_icon", (-200, 0), (100, 100)),
                    label("coinNum", "0", 80, (-40, 0), (240, 120), "#7A4A10")]),
                picture("diamond", FX_TEX + "diamond_icon", (150, 30), (90, 90), children=[
                    label("diamondNum", "0", 80, (130, 0), (200, 120), "#5A3AB0")]),
                ui("KeyLayer", (0, -150), (420, 110), children=keys_row),
                press("X2", "btn_orange", (0, -470), (600, 150), "Coins x2", "Success:X2", 64, video=True),
                press("X5", "btn_purple", (0, -470), (600, 150), "Rewards x5", "Success:X5", 64, video=True,
                      active=False),
                press("Continue", "btn_green", (0, -650), (480, 130), "Continue", "Common:Continue", 60),
                press("ChestRoom", "btn_orange", (0, -560), (600, 150), "Open chests", "Success:ChestRoom", 64, active=False),
            ])])


def success_controller():
    return {"defaultState": "SuccessPanel@In", "states": [
        state("SuccessPanel@In", 0.5, [
            track("cover", "alpha", (0, 0), (0.3, 1)), pop("content", 0.5, 0.5),
            track("content/trophy", "localEulerAngles.z", (0, -12), (0.35, 6), (0.5, 0))]),
    ]}


# ---- Fail panel --------------------------------------------------------------------------------

def fail_panel():
    reborn_page = ui("RebornPage", (0, 0), (1080, 1920), components=[{"type": "FailRebornPanel"}], children=[
        picture("board", TEX + "board", (0, -20), (860, 700), imageType="Sliced"),
        label("@Fail:RebornOffer", "Revive with a free skill", 54, (0, 250), (800, 90), "#3A3A5A"),
        picture("skillRing", TEX + "dot_bg", (0, 90), (200, 200)),
        picture("skill", None, (0, 90), (160, 160)),
        label("skillname", "", 56, (0, -50), (800, 90), "#7A4A10"),
        label("@Fail:Addtime", "Watch a video for more time", 44, (0, -140), (800, 80), "#3A3A5A"),
        press("Reborn", "btn_green", (0, -300), (600, 150), "Revive", "Fail:Revive", 66, video=True),
        press("Nothanks", "btn_gray", (0, -520), (420, 110), "No thanks", "Common:NoThanks", 50),
        press("Skip", "btn_orange", (0, -660), (420, 110), "Skip level", "Fail:Skip", 50, video=True, active=False),
    ])
    retry_page = ui("RetryPage", (0, 0), (1080, 1920), active=False, children=[
        picture("board", TEX + "board", (0, -60), (860, 520), imageType="Sliced"),
        label("@Fail:RetryAsk", "Start this level again?", 60, (0, 110), (800, 100), "#3A3A5A"),
        label("@Fail:Loseskill", "Retrying loses all your skills!", 46, (0, 10), (800, 90), "#C0392B"),
        press("Retry", "btn_orange", (0, -170), (560, 150), "Retry", "Fail:Retry", 70),
    ])
    return ui("Fail_Reborn_Panel", anchors=STRETCH, components=[
        {"type": "FailPanel"}, animator(ANIM + "Fail_Reborn_Panel", unscaled=True), {"type": "AnimationEventCallback"}],
        children=[
            backdrop(),
            ui("content", (0, 0), (1080, 1920), children=[
                picture("sadBall", TEX + "sad_ball", (0, 700), (240, 240)),
                label("DeathDes", "", 70, (0, 530), (1000, 130), "#FFFFFF"),
                level_layer(410),
                reborn_page, retry_page])])


def fail_controller():
    return {"defaultState": "Fail_Reborn_Panel@In", "states": [
        state("Fail_Reborn_Panel@In", 0.5, [
            track("cover", "alpha", (0, 0), (0.3, 1)), pop("content", 0.5, 0.5),
            track("content/sadBall", "localEulerAngles.z", (0, 20), (0.3, -8), (0.5, 0))]),
        state("Fail1Panel@Idle", 0.35, [
            track("content/RebornPage", "active", (0, False)),
            track("content/RetryPage", "active", (0, True)), pop("content/RetryPage", 0.35, 0.7)]),
    ]}


def files():
    return {
        "UI/Prefabs/SuccessText.prefab.json": success_text(),
        ANIM + "SuccessText.controller.json": success_text_controller(),
        "UI/Prefabs/SuccessPanel.prefab.json": success_panel(),
        ANIM + "SuccessPanel.controller.json": success_controller(),
        "UI/Prefabs/Fail_Reborn_Panel.prefab.json": fail_panel(),
        ANIM + "Fail_Reborn_Panel.controller.json": fail_controller(),
    }


def main():
    write_screen("the result screens", write_pictures, files())


if __name__ == "__main__":
    main()
