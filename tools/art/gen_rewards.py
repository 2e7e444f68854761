#!/usr/bin/env python3
"""Writes the reward screens: the upgrade panel of the start screen with its sparkle, the daily
reward panel with its three day tiles, and the offline income panel (templates, animation
controllers and pictures). Usage: gen_rewards.py [ASSET_ROOT] (default: the checkout's assets/)."""

import math
import os

from gen_ball import WHITE, rgba, star_points
from gen_results import TEX as FINISH_TEX, backdrop, press
from pngkit import Image, circle, ellipse, full, polygon, rect, ring, rounded_rect, thick_line
from uikit import (
    ANIM, FX_TEX, GOLD, GREEN, NAVY, PPU, STRETCH, image, label, picture, pop, state, text, track, ui,
    write_screen, write_sprites)

TEX = "UI/Textures/Rewards/"
BLUE = (70, 150, 240, 255)
BROWN = "#7A4A10"
INK = "#3A3A5A"


# ---- Pictures ---------------------------------------------------------------------------------

def card(fill, edge, width=200, height=200, radius=36):
    """A rounded card with a darker lower lip, as the buttons are drawn."""
    img = Image(width, height)
    img.fill_box(rounded_rect(2, 8, width - 2, height - 2, radius), edge, full(img))
    img.fill_box(rounded_rect(2, 2, width - 2, height - 10, radius), fill, full(img))
    img.fill_box(rounded_rect(18, 10, width - 18, 30, 10), (255, 255, 255, 70), full(img))
    return img


def hourglass(size=128):
    img = Image(size, size)
    box = full(img)
    frame, glass, sand = (150, 92, 44, 255), (220, 240, 255, 230), (255, 196, 64, 255)
    img.fill_box(rounded_rect(24, 10, 104, 24, 5), frame, box)
    img.fill_box(rounded_rect(24, 104, 104, 118, 5), frame, box)
    img.fill_box(polygon([(32, 24), (96, 24), (68, 64), (96, 104), (32, 104), (60, 64)]), glass, box)
    img.fill_box(polygon([(44, 40), (84, 40), (66, 62), (62, 62)]), sand, box)
    img.fill_box(polygon([(64, 70), (90, 102), (38, 102)]), sand, box)
    img.fill_box(thick_line(64, 60, 64, 96, 3), sand, box)
    return img


def snail(size=128):
    """Slow motion: a snail with a spiral shell."""
    img = Image(size, size)
    box = full(img)
    body, shell, line = (150, 220, 120, 255), (240, 150, 70, 255), (150, 80, 40, 255)
    img.fill_box(rounded_rect(10, 86, 118, 108, 11), body, box)
    img.fill_box(circle(100, 78, 14), body, box)
    for x in (96, 108):
        img.fill_box(thick_line(x, 66, x + 4, 44, 4), body, box)
        img.fill_box(circle(x + 4, 44, 5), body, box)
    img.fill_box(circle(54, 64, 34), shell, box)
    for r0 in (24, 14, 5):
        img.fill_box(ring(54 + (24 - r0) * 0.25, 64, r0 - 3, r0), line, box)
    img.fill_box(circle(104, 76, 3), NAVY, box)
    return img


def check_mark(size=96):
    img = Image(size, size)
    img.fill_box(circle(48, 48, 44), GREEN, full(img))
    img.fill_box(thick_line(26, 50, 42, 66, 10), WHITE, full(img))
    img.fill_box(thick_line(42, 66, 72, 32, 10), WHITE, full(img))
    return img


def moon_clock(size=220):
    """Time away: a clock under a crescent moon and stars."""
    img = Image(size, size)
    box = full(img)
    img.fill_box(circle(70, 64, 46), (255, 230, 140, 255), box)
    # The crescent: a disc cut out of the full moon.
    for y in range(size):
        for x in range(size):
            if math.hypot(x - 94, y - 48) < 40:
                img.set(x, y, (0, 0, 0, 0))
    for sx, sy, r in ((170, 36, 12), (196, 86, 8), (140, 20, 6)):
        img.fill_box(polygon(star_points(sx, sy, r, r * 0.45)), (255, 240, 180, 255), box)
    cx, cy, r = 124, 134, 70
    img.fill_box(circle(cx, cy + 5, r), (20, 30, 70, 120), box)
    img.fill_box(circle(cx, cy, r), WHITE, box)
    img.fill_box(circle(cx, cy, r - 9), BLUE, box)
    img.fill_box(circle(cx, cy, r - 15), (240, 246, 255, 255), box)
    for k in range(12):
        a = k * math.pi / 6
        x, y = cx + (r - 24) * math.cos(a), cy + (r - 24) * math.sin(a)
        img.fill_box(circle(x, y, 4 if k % 3 == 0 else 2.5), rgba(NAVY), box)
    img.fill_box(thick_line(cx, cy, cx, cy - 38, 7), rgba(NAVY), box)
    img.fill_box(thick_line(cx, cy, cx + 28, cy + 10, 7), rgba(NAVY), box)
    img.fill_box(circle(cx, cy, 7), (240, 84, 72, 255), box)
    return img


def coin_pile(size=220):
    img = Image(size, size)
    box = full(img)
    for cx, cy in ((70, 160), (150, 160), (110, 150), (90, 120), (130, 118), (110, 88)):
        img.fill_box(ellipse(cx, cy + 6, 40, 22), (190, 120, 20, 255), box)
        img.fill_box(ellipse(cx, cy, 40, 22), GOLD, box)
        img.fill_box(ellipse(cx, cy, 28, 14), (255, 228, 120, 255), box)
    img.fill_box(polygon(star_points(110, 86, 12, 5)), (220, 150, 30, 255), box)
    return img


def sparkle(size=128):
    img = Image(size, size)
    img.fill_box(polygon(star_points(64, 64, 60, 14, 4)), (255, 250, 210, 255), full(img))
    img.fill_box(circle(64, 64, 16), WHITE, full(img))
    return img


def up_arrow(size=96):
    img = Image(size, size)
    box = full(img)
    img.fill_box(polygon([(48, 6), (90, 52), (64, 52), (64, 90), (32, 90), (32, 52), (6, 52)]),
                 (40, 140, 50, 255), box)
    img.fill_box(polygon([(48, 14), (80, 48), (58, 48), (58, 84), (38, 84), (38, 48), (16, 48)]),
                 (120, 230, 110, 255), box)
    return img


def small_bar(colour, width=96, height=24):
    img = Image(width, height)
    img.fill_box(rounded_rect(1, 1, width - 1, height - 1, height / 2 - 1), colour, full(img))
    return img


def pictures():
    return {
        "upgrade_card": card((90, 150, 240, 255), (50, 90, 170, 255)),
        "tile_now": card((255, 214, 90, 255), (210, 140, 40, 255), radius=30),
        "tile_future": card((246, 240, 226, 255), (190, 180, 160, 255), radius=30),
        "tile_skiped": card((200, 204, 216, 255), (140, 144, 160, 255), radius=30),
        "hourglass": hourglass(), "snail": snail(), "check": check_mark(), "moon_clock": moon_clock(),
        "coin_pile": coin_pile(), "sparkle": sparkle(), "up_arrow": up_arrow(),
        "bar_bg": small_bar(rgba(NAVY, 200)), "bar_fill": small_bar(WHITE),
        "fire": small_bar((255, 120, 40, 255), 20, 30),
    }


SLICED = {"upgrade_card": [44, 44, 44, 44], "tile_now": [40, 40, 40, 40], "tile_future": [40, 40, 40, 40],
          "tile_skiped": [40, 40, 40, 40], "bar_bg": [11, 0, 11, 0], "bar_fill": [11, 0, 11, 0]}


def write_pictures(root):
    write_sprites(os.path.join(root, TEX), pictures(), PPU, SLICED)


def controller(name, in_tracks, out_tracks, in_length=0.4, out_length=0.3):
    """A panel's "@In" (played first) and "@Out" (ending with its removal) states."""
    return {"defaultState": name + "@In", "states": [
        state(name + "@In", in_length, in_tracks),
        state(name + "@Out", out_length, out_tracks, [(out_length, "DirectDestroy")]),
    ]}


def shrink(path, length):
    return track(path, "localScale", (0, [1, 1, 1]), (length * 0.3, [1.06, 1.06, 1]), (length, [0.2, 0.2, 1]))


# ---- Upgrade panel -----------------------------------------------------------------------------

UPGRADE_BAR = 96
UPGRADE_BAR_COLOURS = ("#FF6A5A", "#FFC94A", "#6AD872")


def time_display():
    bars = []
    for i, name in enumerate(("TimeBar", "TimeBar2", "TimeBar3")):
        x = -(UPGRADE_BAR + 8) + i * (UPGRADE_BAR + 8)
        bars.append(picture(name + "Bg", TEX + "bar_bg", (x, 0), (UPGRADE_BAR, 24), imageType="Sliced"))
        bars.append(ui(name, (x, 0), (UPGRADE_BAR, 24), [image(
            TEX + "bar_fill", UPGRADE_BAR_COLOURS[i], imageType="Filled", fillMethod="Horizontal",
            fillOrigin=0, fillAmount=1)], [picture("BarFire", TEX + "fire", (UPGRADE_BAR / 2, 0), (14, 30),
                                                   active=i == 0)]))
    return ui("TimeTextRoot", (35, -20), (320, 30), children=[
        ui("UpGradeTimeLayer", (0, 0), (320, 30), children=bars)])


def upgrade_button(name, x, icon, title_key, title):
    children = [
        picture("icon", TEX + icon, (-140, 30), (110, 110)),
        label(title_key, title, 34, (45, 48), (300, 90), INK),
        ui("coinLayer", (0, -68), (300, 60), children=[
            picture("coin", FX_TEX + "coin_icon", (-60, 0), (54, 54)),
            label("num", "0", 46, (30, 0), (160, 60), BROWN)]),
        ui("videoLayer", (0, -68), (300, 60), active=False, children=[
            picture("video", FINISH_TEX + "video", (-70, 0), (64, 64), "#3A3A5A"),
            label("@Upgrade:Free", "Free", 46, (20, 0), (160, 60), "#2E8B3A")]),
        # The marker is its own keyed label, the arrow beside its text.
        ui("@upgrade:max", (20, -68), (160, 60), [text("MAX", 46, "#C0392B")], active=False, children=[
            picture("arrow", TEX + "up_arrow", (-100, 0), (52, 52))]),
    ]
    if name == "Time":
        children.insert(2, time_display())
    return ui(name, (x, 0), (440, 230), [image(TEX + "upgrade_card", "#FFFFFF", touch=True, imageType="Sliced"),
                                         {"type": "Button"}], [
        picture("face", TEX + "tile_future", (0, 6), (408, 196), imageType="Sliced"), *children])


def upgrade_layer():
    return ui("UpGradeLayer", (0, -345), (960, 240), [{"type": "UpgradeLayer"}], [
        upgrade_button("Time", -235, "hourglass", "@upgrade:time", "Time Lv.1/n15s"),
        upgrade_button("Slow", 235, "snail", "@upgrade:slow", "Slow Motion Lv.1/n3s"),
    ])


def upgrade_particle():
    """The sparkle of a bought level: a ring, six stars and an arrow rising, then gone."""
    rays = [picture("ray%d" % k, TEX + "sparkle", (0, 0), (70, 70)) for k in range(6)]
    return ui("UpGradeParticle", (0, 0), (10, 10), [
        {"type": "Animator", "controller": ANIM + "UpGradeParticle", "updateMode": "UnscaledTime"},
        {"type": "AnimationEventCallback"}], [
        picture("ring", FX_TEX + "burst_ring", (0, 0), (260, 260), "#FFE680"),
        *rays, picture("arrow", TEX + "up_arrow", (0, 0), (90, 90))])


def particle_controller():
    return {"defaultState": "UpGradeParticle@Play", "states": [
        state("UpGradeParticle@Play", 0.6, upgrade_particle_tracks(), [(0.6, "DestroySelf")])]}


def upgrade_particle_tracks():
    tracks = [track("ring", "localScale", (0, [0.3, 0.3, 1]), (0.5, [1.8, 1.8, 1])),
              track("ring", "alpha", (0, 1), (0.5, 0)),
              track("arrow", "localPosition", (0, [0, -20, 0]), (0.6, [0, 140, 0])),
              track("arrow", "alpha", (0, 1), (0.4, 1), (0.6, 0))]
    for k in range(6):
        a = k * math.pi / 3 + 0.3
        end = [round(170 * math.cos(a)), round(120 * math.sin(a)), 0]
        tracks += [track("ray%d" % k, "localPosition", (0, [0, 0, 0]), (0.6, end)),
                   track("ray%d" % k, "alpha", (0, 1), (0.6, 0))]
    return tracks


# ---- Daily reward ------------------------------------------------------------------------------

def day_tile(name, sprite, colour, extra=()):
    return ui(name, (0, 0), (180, 250), [image(TEX + sprite, imageType="Sliced")], [
        label("day", "Day 1", 38, (0, 84), (170, 60), colour),
        picture("diamond", FX_TEX + "diamond_icon", (0, 4), (90, 90)),
        label("num", "0", 44, (0, -76), (170, 60), colour), *extra])


def day_tiles():
    return {
        "day_now": day_tile("day_now", "tile_now", BROWN, [
            picture("glow", TEX + "sparkle", (62, 62), (56, 56))]),
        "day_future": day_tile("day_future", "tile_future", INK),
        "day_skiped": day_tile("day_skiped", "tile_skiped", "#6A6E80", [
            picture("check", TEX + "check", (0, 4), (84, 84))]),
    }


def daily_ui():
    return ui("DailyUI", anchors=STRETCH, components=[
        {"type": "DailyUI"}, {"type": "Animator", "controller": ANIM + "DailyUI", "updateMode": "UnscaledTime"}],
        children=[
            backdrop(),
            ui("content", (0, 0), (1080, 1920), children=[
                picture("board", FINISH_TEX + "board", (0, 40), (1020, 760), imageType="Sliced"),
                label("@Daily:Title", "Daily Reward", 84, (0, 330), (900, 120), "#E07A10"),
                label("@Daily:Hint", "Come back every day for more diamonds!", 40, (0, 240), (900, 70), INK),
                ui("daylayer", (0, 30), (1000, 260), [
                    {"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "MiddleCenter",
                     "childControlWidth": False, "childControlHeight": False,
                     "childForceExpandWidth": False, "childForceExpandHeight": False}]),
                press("get", "btn_green", (-230, -470), (400, 150), "Claim", "Daily:Claim", 60),
                press("getX2", "btn_orange", (230, -470), (400, 150), "Claim x2", "Daily:ClaimX2", 48, video=True),
                press("geted", "btn_gray", (0, -470), (440, 140), "Come back tomorrow", "Daily:Tomorrow", 44, active=False),
            ])])


# ---- Offline income ----------------------------------------------------------------------------

def offline_panel():
    return ui("OfflinePanel", anchors=STRETCH, components=[
        {"type": "OfflinePanel"}, {"type": "Animator", "controller": ANIM + "OfflinePanel",
                                   "updateMode": "UnscaledTime"}],
        children=[
            backdrop(),
            ui("content", (0, 0), (1080, 1920), children=[
                picture("board", FINISH_TEX + "board", (0, -60), (880, 1060), imageType="Sliced"),
                label("@Offline:Title", "Welcome back!", 84, (0, 340), (840, 120), "#E07A10"),
                picture("clock", TEX + "moon_clock", (-170, 140), (220, 220)),
                picture("pile", TEX + "coin_pile", (170, 140), (220, 220)),
                label("@Offline:Time", "Away for 00:00", 50, (0, -20), (820, 80), INK),
                ui("coins", (0, -130), (600, 110), children=[
                    picture("coin", FX_TEX + "coin_icon", (-130, 0), (96, 96)),
                    label("coinNum", "0", 84, (40, 0), (300, 110), BROWN)]),
                press("BtnWatchGet", "btn_orange", (0, -320), (600, 150), "Coins x3", "Offline:X3", 64, video=True),
                press("BtnNo", "btn_gray", (0, -480), (420, 110), "Just take them", "Offline:Take", 46),
            ])])


def panel_controller(name):
    return controller(name, [track("cover", "alpha", (0, 0), (0.3, 1)), pop("content", 0.4, 0.5)],
                      [track("cover", "alpha", (0, 1), (0.3, 0)), shrink("content", 0.3)])


def files():
    out = {
        "UI/Prefabs/UpGradeLayer.prefab.json": upgrade_layer(),
        "Effect/UpGradeParticle.prefab.json": upgrade_particle(),
        ANIM + "UpGradeParticle.controller.json": particle_controller(),
        "UI/Prefabs/Daily/DailyUI.prefab.json": daily_ui(),
        ANIM + "DailyUI.controller.json": panel_controller("DailyUI"),
        "UI/Prefabs/Offline/OfflinePanel.prefab.json": offline_panel(),
        ANIM + "OfflinePanel.controller.json": panel_controller("OfflinePanel"),
    }
    for name, tile in day_tiles().items():
        out["UI/Prefabs/Daily/%s.prefab.json" % name] = tile
    return out


def main():
    write_screen("the reward screens", write_pictures, files())


if __name__ == "__main__":
    main()
