#!/usr/bin/env python3
"""Writes the in-level HUD: the in-level panel, the coin bar, the fly-in tip and the two tutorial
overlays (templates, animation controllers and their pictures). Usage: gen_hud.py [ASSET_ROOT]
(default: the checkout's assets/)."""

import os

from gen_ball import WHITE, box_of, rgba, star_points
from pngkit import Image, circle, ellipse, full, polygon, ring, rounded_rect, thick_line
from uikit import (
    ANIM, FX_TEX, GOLD, GREEN, NAVY, PPU, STRETCH, animator, chest, dot, image, label, level_badge,
    level_dots, picture, pop, state, track, ui, write_screen, write_sprites)

TEX = "UI/Textures/InLevel/"


# ---- Pictures ---------------------------------------------------------------------------------

def pause_button(size=96):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 2), rgba(NAVY, 210), full(img))
    img.fill_box(ring(c, c, c - 6, c - 2), (255, 255, 255, 120), full(img))
    for x in (c - 12, c + 12):
        img.fill_box(rounded_rect(x - 6, c - 20, x + 6, c + 20, 4), WHITE, full(img))
    return img


def ranking_button(size=120):
    """A gold cup on the round navy button of the home screen's meta column."""
    img = Image(size, size)
    c, box = size / 2, full(img)
    img.fill_box(circle(c, c, c - 2), rgba(NAVY, 210), box)
    img.fill_box(ring(c, c, c - 7, c - 2), (255, 255, 255, 120), box)
    img.fill_box(rounded_rect(34, 30, 86, 64, 16), GOLD, box)
    img.fill_box(ring(34, 44, 8, 14), GOLD, box)
    img.fill_box(ring(86, 44, 8, 14), GOLD, box)
    img.fill_box(rounded_rect(54, 60, 66, 80, 3), GOLD, box)
    img.fill_box(rounded_rect(40, 78, 80, 90, 5), GOLD, box)
    img.fill_box(polygon(star_points(60, 45, 10, 4)), WHITE, box)
    return img


def skillbox_icon(size=96):
    img = Image(size, size)
    box = full(img)
    img.fill_box(rounded_rect(10, 10, 86, 86, 14), (90, 50, 170, 255), box)
    img.fill_box(rounded_rect(16, 16, 80, 80, 10), (150, 100, 240, 255), box)
    img.fill_box(polygon(star_points(48, 50, 26, 11)), (255, 236, 120, 255), box)
    return img


def time_ball(size=96):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 3), WHITE, full(img))
    img.fill_box(circle(c, c, c - 10), (70, 170, 255, 255), full(img))
    img.fill_box(ring(c, c, c - 24, c - 18), WHITE, full(img))
    img.fill_box(thick_line(c, c, c, c - 20, 6), WHITE, full(img))
    img.fill_box(thick_line(c, c, c + 14, c, 6), WHITE, full(img))
    return img


def bar(colour, width=96, height=36):
    img = Image(width, height)
    img.fill_box(rounded_rect(1, 1, width - 1, height - 1, height / 2 - 1), colour, full(img))
    return img


def bar_gloss(width=96, height=36):
    img = bar(WHITE, width, height)
    img.fill_box(rounded_rect(8, 5, width - 8, 12, 3), (255, 255, 255, 255), full(img))
    for y in range(height):
        for x in range(width):
            p = img.get(x, y)
            if p[3]:
                k = 1.0 - 0.25 * (y / height)
                img.set(x, y, (round(p[0] * k), round(p[1] * k), round(p[2] * k), p[3]))
    return img


def bar_fire(width=48, height=64):
    img = Image(width, height)
    c = width / 2
    img.fill_box(polygon([(c, 2), (c + 18, 34), (c + 16, 50), (c, 62), (c - 16, 50), (c - 18, 34)]),
                 (255, 90, 30, 255), full(img))
    img.fill_box(polygon([(c, 18), (c + 11, 40), (c + 9, 52), (c, 60), (c - 9, 52), (c - 11, 40)]),
                 (255, 200, 60, 255), full(img))
    img.fill_box(ellipse(c, 50, 5, 8), (255, 250, 210, 255), full(img))
    return img


def pill(colour, width=128, height=64):
    img = Image(width, height)
    img.fill_box(rounded_rect(1, 1, width - 1, height - 1, height / 2 - 1), colour, full(img))
    return img


def logo(width=560, height=300):
    """A ball on its way out of a slingshot, with its speed lines."""
    img = Image(width, height)
    box = full(img)
    fork = (150, 92, 44, 255)
    img.fill_box(thick_line(120, 280, 120, 190, 26), fork, box)
    img.fill_box(thick_line(120, 195, 70, 110, 22), fork, box)
    img.fill_box(thick_line(120, 195, 170, 110, 22), fork, box)
    img.fill_box(thick_line(70, 110, 120, 150, 8), (90, 40, 30, 255), box)
    img.fill_box(thick_line(170, 110, 120, 150, 8), (90, 40, 30, 255), box)
    for k, (y, length) in enumerate(((90, 150), (130, 190), (170, 130))):
        img.fill_box(thick_line(250, y, 250 + length, y - 30, 10), (255, 255, 255, 150 - k * 30), box)
    cx, cy, r = 430, 90, 70
    img.fill_box(circle(cx, cy + 5, r), (150, 40, 30, 200), box_of(cx, cy + 5, r))
    img.fill_box(circle(cx, cy, r), (240, 70, 60, 255), box_of(cx, cy, r))
    img.fill_box(circle(cx - 8, cy - 8, r - 14), (255, 110, 90, 255), box_of(cx, cy, r))
    img.fill_box(ellipse(cx - 26, cy - 32, 20, 11), (255, 255, 255, 190), box_of(cx, cy, r))
    return img


def map_pin(size=96):
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 3), WHITE, full(img))
    img.fill_box(circle(c, c, c - 10), (70, 130, 220, 255), full(img))
    return img


def map_now(size=112):
    img = Image(size, size)
    c = size / 2
    img.fill_box(ring(c, c, c - 12, c - 3), GOLD, full(img))
    return img


def hand(size=128):
    """A pointing finger seen from above: the tap and drag of the tutorials."""
    img = Image(size, size)
    box = full(img)
    skin, edge = (255, 222, 190, 255), (150, 100, 80, 255)
    img.fill_box(rounded_rect(38, 8, 62, 80, 12), edge, box)
    img.fill_box(rounded_rect(30, 56, 100, 122, 22), edge, box)
    img.fill_box(rounded_rect(42, 12, 58, 80, 8), skin, box)
    img.fill_box(rounded_rect(34, 60, 96, 118, 18), skin, box)
    for x in (66, 80):
        img.fill_box(thick_line(x, 64, x, 76, 3), edge, box)
    return img


def pictures():
    return {
        "pause": pause_button(), "ranking": ranking_button(), "level_circle": level_badge(gloss=True),
        "dot_bg": dot((255, 255, 255, 60), rgba(NAVY, 200)), "dot_fill": dot(GREEN, rgba(NAVY, 200)),
        "dot_now": dot(GOLD, WHITE, inner=24), "chest": chest(lock=True), "skillbox": skillbox_icon(),
        "time_ball": time_ball(), "bar_bg": bar(rgba(NAVY, 190)), "bar_fill": bar_gloss(),
        "bar_fire": bar_fire(), "pill": pill((20, 24, 48, 170)), "logo": logo(), "map_pin": map_pin(),
        "map_now": map_now(), "hand": hand(),
    }


SLICED = {"bar_bg": [18, 0, 18, 0], "bar_fill": [18, 0, 18, 0], "pill": [32, 0, 32, 0]}


def write_pictures(root):
    write_sprites(os.path.join(root, TEX), pictures(), PPU, SLICED)


# ---- In-level panel ----------------------------------------------------------------------------

def level_layer():
    dots = level_dots(TEX)
    return ui("LevelLayer", (-20, 860), (560, 140), children=[
        picture("NowLevel", TEX + "level_circle", (-230, 0), (116, 116),
                children=[label("num", "1", 56, box=(120, 120))]),
        *dots,
        picture("NextLevel", TEX + "level_circle", (230, 0), (116, 116), "#C8C8D8",
                children=[label("num", "2", 56, box=(116, 116))]),
        picture("chestbox", TEX + "chest", (272, 42), (60, 60), active=False),
        picture("diamondbox", FX_TEX + "diamond_icon", (272, 42), (56, 56), active=False),
    ])


BAR_WIDTH = 200
BAR_COLOURS = ("#FF6A5A", "#FFC94A", "#6AD872")


def time_layer():
    bars = []
    for i, name in enumerate(("TimeBar", "TimeBar2", "TimeBar3")):
        x = -150 + i * (BAR_WIDTH + 12)
        bars.append(picture(name + "Bg", TEX + "bar_bg", (x, 0), (BAR_WIDTH, 36)))
        bars.append(ui(name, (x, 0), (BAR_WIDTH, 36), [image(
            TEX + "bar_fill", BAR_COLOURS[i], imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
            fillAmount=1)], [picture("BarFire", TEX + "bar_fire", (BAR_WIDTH / 2, 10), (44, 60), active=i == 0)]))
    root = ui("TimeTextRoot", (0, 0), (800, 100), [animator(ANIM + "TimeTextRoot")], [
        picture("TimeBall", TEX + "time_ball", (-310, 0), (90, 90)),
        *bars,
        label("Time", "", 64, (40, 0), (640, 100), "#FFE066", active=False),
    ])
    return ui("TimeLayer", (0, 740), (800, 100), children=[root])


def map_entry(name, x, y=0):
    return picture(name, TEX + "map_pin", (x, y), (110, 110), children=[
        label("num", "", 48, box=(110, 110)),
        picture("now", TEX + "map_now", (0, 0), (140, 140), active=False),
        ui("hint", (0, 95), (80, 80), active=False, children=[
            picture("chestbox", TEX + "chest", (0, 0), (80, 80), active=False),
            picture("diamondbox", FX_TEX + "diamond_icon", (0, 0), (72, 72), active=False)]),
    ])


REGION_COLOURS = ("#6AD872", "#FFD36A", "#9AD8FF", "#FF7A4A", "#FF9AD2", "#8A7AFF")


def map_layer():
    regions = [picture(str(i), TEX + "map_pin", (-230, 0), (70, 70), REGION_COLOURS[i - 1], active=False)
               for i in range(1, 7)]
    return ui("MapLayer", (0, -60), (900, 420), [{"type": "MapLayer"}], [
        picture("bg", TEX + "pill", (0, 75), (900, 250)),
        picture("path", TEX + "bar_bg", (0, 50), (640, 16)),
        ui("Map", (0, 50), (900, 160), children=[map_entry("1", -300), map_entry("2", 0)]),
        map_entry("final", 300, 50),
        ui("Next", (0, -110), (700, 90), children=[
            picture("bg", TEX + "pill", (0, 0), (620, 90)), *regions,
            label("mapname", "", 48, (40, 0), (460, 90))]),
    ])


def in_level_panel():
    return ui("InLevelPanel", anchors=STRETCH, components=[
        animator(ANIM + "InLevelPanel", unscaled=True), {"type": "InLevelPanel", "mMapLayerGo": "MapLayer"}], children=[
        ui("LogoLayer", (0, 420), (900, 420), children=[
            picture("logo", TEX + "logo", (0, 60), (560, 300)),
            label("title", "Slingball", 130, (0, -150), (900, 170), "#FFFFFF")]),
        map_layer(),
        ui("HintLayer", (0, -560), (1000, 260), children=[
            picture("band", TEX + "pill", (0, 0), (960, 130)),
            picture("hand", TEX + "hand", (330, -90), (110, 110)),
            label("@Inlevel:Hintstart", "Drag to aim, let go to shoot", 60, box=(900, 130)),
            label("@Inlevel:HintContinue", "Touch to continue", 60, box=(900, 130), active=False)]),
        level_layer(),
        time_layer(),
        ui("pause", (-460, 860), (104, 104), [image(TEX + "pause", touch=True), {"type": "Button"}]),
        picture("skillbox", TEX + "skillbox", (-460, 740), (90, 90), active=False),
        # The meta buttons of the home state, down the left edge: the store, the skill overview
        # and the leaderboard (which hides itself where the platform has none).
        {**ui("cloth", (-440, 300), (140, 140)), "prefab": "UI/Prefabs/Store/ClothBtn"},
        {**ui("skill", (-440, 90), (140, 140)), "prefab": "UI/Prefabs/SkillBtn"},
        ui("ranking", (-440, -60), (130, 130), [
            image(TEX + "ranking", touch=True), {"type": "Button"}, {"type": "RankBtn"}]),
        {"name": "keyLayer", "prefab": "UI/Prefabs/ChestRoom/KeyLayer"},  # the chest keys held
        # The settings menu, top right under the coin bar.
        {"name": "SettingUI", "prefab": "UI/Prefabs/SettingUI"},
        # Last: the upgrade panel's time display has the names the panel's own one has.
        {"name": "UpGradeLayer", "prefab": "UI/Prefabs/UpGradeLayer"},
    ])


# The home state's buttons that fly in with the overlay and shrink away with it.
META_BUTTONS = ("cloth", "skill", "ranking")


def in_level_controller():
    logo_from = [0, 420, 0]
    return {"defaultState": "InLevelPanel@HomeIn", "states": [
        state("InLevelPanel@HomeIn", 0.45, [
            pop("LogoLayer", 0.45), pop("MapLayer", 0.45, 0.8), pop("HintLayer", 0.45, 0.8),
            *(pop(name, 0.45, 0.6) for name in META_BUTTONS),
            track("LogoLayer", "localPosition", (0, [0, 620, 0]), (0.3, logo_from), (0.45, logo_from)),
            # The settings menu goes with the home state and is no button while play runs.
            track("SettingUI", "active", (0, True)), pop("SettingUI", 0.45, 0.6)]),
        state("InLevelPanel@HomeOut", 0.3, [
            track("LogoLayer", "localPosition", (0, logo_from), (0.3, [0, 1300, 0])),
            track("MapLayer", "localScale", (0, [1, 1, 1]), (0.2, [0, 0, 1])),
            *(track(name, "localScale", (0, [1, 1, 1]), (0.2, [0, 0, 1])) for name in META_BUTTONS),
            track("LevelLayer", "localScale", (0, [1, 1, 1]), (0.15, [1.12, 1.12, 1]), (0.3, [1, 1, 1])),
            track("SettingUI", "localScale", (0, [1, 1, 1]), (0.2, [0, 0, 1])),
            track("SettingUI", "active", (0, True), (0.3, False))]),
        state("InLevelPanel@In", 0.3, [pop("HintLayer", 0.3, 0.7)]),
        state("InLevelPanel@Out", 0.2, [
            track("HintLayer", "localScale", (0, [1, 1, 1]), (0.2, [0.2, 0.2, 1]))]),
    ]}


def time_controller():
    still = [track("", "localEulerAngles.z", (0, 0)), track("", "localScale", (0, [1, 1, 1])),
             track("TimeBall", "color", (0, "#FFFFFF"))]
    return {"defaultState": "TimeTextRoot@Idle", "states": [
        state("TimeTextRoot@Idle", 1, still, loop=True),
        state("TimeTextRoot@ShakeIn", 0.4, [
            track("", "localEulerAngles.z", (0, 0), (0.1, -2.5), (0.2, 0), (0.3, 2.5), (0.4, 0)),
            track("", "localScale", (0, [1, 1, 1]), (0.2, [1.05, 1.05, 1]), (0.4, [1, 1, 1])),
            track("TimeBall", "color", (0, "#FFFFFF"), (0.2, "#FF5040"), (0.4, "#FFFFFF"))], loop=True),
        state("TimeTextRoot@SpecialIn", 0.5, [
            track("", "localEulerAngles.z", (0, 0)),
            track("", "localScale", (0, [0.6, 0.6, 1]), (0.3, [1.15, 1.15, 1]), (0.5, [1, 1, 1]))]),
        state("TimeTextRoot@Die", 0.6, [
            track("", "localEulerAngles.z", (0, 0), (0.1, -6), (0.2, 6), (0.3, -4), (0.4, 4), (0.6, 0)),
            track("", "localScale", (0, [1, 1, 1]), (0.6, [1, 1, 1])),
            track("TimeBall", "color", (0, "#FF5040"), (0.6, "#808080"))]),
    ]}


# ---- Coin bar, fly-in tip, tutorials -------------------------------------------------------------

def coin_layer():
    def counter(kind, y, icon, num):
        return [picture(kind + "Bg", TEX + "pill", (425, y), (200, 72)),
                ui(kind + "Icon", (350, y), (72, 72), [image(icon)],
                   [ui("targetPos", (0, 0), (10, 10))] if kind == "coin" else ()),
                label(kind + "Num", str(num), 44, (445, y), (130, 72))]
    return ui("CoinLayer", anchors=STRETCH, components=[
        animator(ANIM + "CoinLayer", unscaled=True), {"type": "CoinLayerUI"}], children=[
        ui("bar", (0, 0), (1080, 1920), children=[
            *counter("coin", 880, FX_TEX + "coin_icon", 0),
            *counter("diamond", 795, FX_TEX + "diamond_icon", 0)])])


def coin_controller():
    return {"defaultState": "CoinLayer@Idle", "states": [
        state("CoinLayer@Idle", 0.25, [track("bar", "localPosition", (0, [0, 0, 0]))]),
        state("CoinLayer@Hide", 0.3, [track("bar", "localPosition", (0, [0, 0, 0]), (0.3, [0, 300, 0]))]),
    ]}


def fly_text():
    inner = ui("FlyTextUI", (0, 0), (1000, 160), [animator(ANIM + "FlyTextUI", unscaled=True),
                                                  {"type": "AnimationEventCallback"}], [
        picture("bg", TEX + "pill", (0, 0), (960, 150)),
        label("flyText", "", 50, box=(900, 150))])
    return ui("FlyTextUI", anchors=STRETCH, components=[{"type": "FlyTipPanel"}], children=[inner])


def fly_controller():
    fade = [(0, 0), (0.3, 1), (1.6, 1), (2.0, 0)]
    return {"defaultState": "FlyTextUI@Fly", "states": [
        state("FlyTextUI@Fly", 2.0, [
            track("", "localPosition", (0, [0, -120, 0]), (0.3, [0, 120, 0]), (1.6, [0, 120, 0]),
                  (2.0, [0, 320, 0])),
            track("bg", "alpha", *[(t, v * 0.67) for t, v in fade]), track("flyText", "alpha", *fade)],
            [(2.0, "AminationEventCallback")]),
    ]}


def tutorial(name, hint):
    return ui(name, anchors=STRETCH, components=[animator(ANIM + "tutorial"), {"type": "Tutorial"}],
              children=[
                  picture("hand", TEX + "hand", (0, -300), (150, 150)),
                  picture("band", TEX + "pill", (0, -130), (960, 130)),
                  label("@Tutorial:" + name, hint, 54, (0, -130), (900, 130))])


def tutorial_controller():
    return {"defaultState": "tutorial@idle", "states": [
        state("tutorial@idle", 1.6, [
            track("hand", "localPosition", (0, [0, -300, 0]), (0.2, [0, -300, 0]), (1.0, [-180, -620, 0]),
                  (1.3, [-180, -620, 0]), (1.6, [0, -300, 0])),
            track("hand", "localScale", (0, [1, 1, 1]), (0.2, [0.85, 0.85, 1]), (1.3, [0.85, 0.85, 1]),
                  (1.45, [1, 1, 1]))], loop=True),
        state("tutorial@out", 0.3, [track("", "localScale", (0, [1, 1, 1]), (0.3, [0, 0, 1]))],
              [(0.3, "DestroySelf")]),
    ]}


def files():
    return {
        "UI/Prefabs/InLevelPanel.prefab.json": in_level_panel(),
        ANIM + "InLevelPanel.controller.json": in_level_controller(),
        ANIM + "TimeTextRoot.controller.json": time_controller(),
        "UI/Prefabs/CoinLayer.prefab.json": coin_layer(),
        ANIM + "CoinLayer.controller.json": coin_controller(),
        "UI/Prefabs/FlyTextUI.prefab.json": fly_text(),
        ANIM + "FlyTextUI.controller.json": fly_controller(),
        "UI/Prefabs/tutorial1.prefab.json": tutorial(
            "tutorial1", "Knock out every target in time!"),
        "UI/Prefabs/tutorial2.prefab.json": tutorial(
            "tutorial2", "Hold, drag the way to fly, release to shoot"),
        ANIM + "tutorial.controller.json": tutorial_controller(),
    }


def main():
    write_screen("the HUD", write_pictures, files())


if __name__ == "__main__":
    main()
