#!/usr/bin/env python3
"""Writes the cross-promotion art: the more-games layer and the promotion card (templates, the
layer's animation controller and their pictures), the animated GIFs of three example games with
a manifest for a local demo host, and the GIF fixtures of the tests and the fuzz corpus.
Usage: gen_moregame.py [ASSET_ROOT] (default: the checkout's assets/; the demo host, test data
and corpus always go to their places in the checkout)."""

import hashlib
import json
import math
import os

from gen_ball import WHITE, rgba
from gifkit import Frame, encode, from_images
from pngkit import Image, circle, full, polygon, rect, ring, rounded_rect, thick_line
from uikit import (ANIM, GREEN, NAVY, PPU, animator, image, label, state, track, ui, write_screen,
                   write_sprites)

TEX = "UI/Textures/MoreGame/"
HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.normpath(os.path.join(HERE, "..", ".."))


# ---- Pictures ---------------------------------------------------------------------------------

def more_button(size=160):
    """A round navy button with four coloured tiles: "more games"."""
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c + 4, c - 4), (10, 12, 30, 120), full(img))
    img.fill_box(circle(c, c, c - 4), rgba(NAVY), full(img))
    img.fill_box(ring(c, c, c - 12, c - 4), (255, 255, 255, 200), full(img))
    colours = [(255, 96, 96, 255), (92, 206, 96, 255), (80, 160, 255, 255), (255, 206, 64, 255)]
    for i, colour in enumerate(colours):
        x = c - 34 + (i % 2) * 38
        y = c - 34 + (i // 2) * 38
        img.fill_box(rounded_rect(x, y, x + 30, y + 30, 7), colour, (x - 1, y - 1, x + 31, y + 31))
    return img


def card_bg(size=96):
    img = Image(size, size)
    img.fill_box(rounded_rect(2, 2, size - 2, size - 2, 28), (250, 248, 240, 255), full(img))
    img.fill_box(rounded_rect(8, 8, size - 8, size - 8, 22), (255, 255, 255, 255), full(img))
    return img


def play_button(width=96, height=64):
    img = Image(width, height)
    img.fill_box(rounded_rect(1, 4, width - 1, height - 1, 26), (40, 130, 50, 255), full(img))
    img.fill_box(rounded_rect(1, 1, width - 1, height - 5, 26), rgba(GREEN), full(img))
    return img


def frame_bg(size=64):
    img = Image(size, size)
    img.fill_box(rounded_rect(0, 0, size, size, 12), (28, 34, 64, 255), full(img))
    return img


def write_pictures(root):
    write_sprites(os.path.join(root, TEX), {
        "more_button": more_button(), "card_bg": card_bg(), "play_button": play_button(),
        "gif_frame": frame_bg()}, PPU, {"card_bg": [32, 32, 32, 32], "play_button": [30, 30, 30, 30],
                                        "gif_frame": [16, 16, 16, 16]})


# ---- The example games' animations ---------------------------------------------------------------

W, H, FRAMES = 120, 90, 12


def sky(top, bottom):
    img = Image(W, H)
    for y in range(H):
        t = y / (H - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
        img.fill_rect(0, y, W, y + 1, c)
    return img


def rocket_frame(i):
    img = sky((16, 20, 60), (60, 40, 110))
    for k in range(14):
        x = (k * 37) % W
        y = (k * 23 + i * 6) % H
        img.fill_rect(x, y, x + 2, y + 2, (255, 255, 220, 255))
    x, y = 60 + 10 * math.sin(i / FRAMES * 2 * math.pi), 46
    box = (x - 20, y - 34, x + 20, y + 40)
    img.fill_box(polygon([(x - 8, y + 18), (x, y + 32 + (i % 3) * 3), (x + 8, y + 18)]),
                 (255, 150, 40, 255), box)
    img.fill_box(rounded_rect(x - 10, y - 22, x + 10, y + 20, 9), (235, 235, 245, 255), box)
    img.fill_box(polygon([(x - 10, y - 14), (x, y - 32), (x + 10, y - 14)]), (230, 60, 60, 255), box)
    img.fill_box(circle(x, y - 4, 5), (80, 170, 255, 255), box)
    img.fill_box(polygon([(x - 10, y + 8), (x - 18, y + 22), (x - 10, y + 18)]), (230, 60, 60, 255), box)
    img.fill_box(polygon([(x + 10, y + 8), (x + 18, y + 22), (x + 10, y + 18)]), (230, 60, 60, 255), box)
    return img


def blocks_frame(i):
    img = sky((240, 240, 250), (200, 210, 235))
    colours = [(255, 96, 96, 255), (92, 206, 96, 255), (80, 160, 255, 255), (255, 206, 64, 255)]
    for col in range(6):
        height = 1 + (col * 5) % 3
        for row in range(height):
            x, y = 4 + col * 19, H - 18 - row * 17
            img.fill_box(rounded_rect(x, y, x + 17, y + 15, 3), colours[(col + row) % 4], (x, y, x + 18, y + 16))
    x = 42
    y = -16 + (i / FRAMES) * 70
    img.fill_box(rounded_rect(x, y, x + 17, y + 15, 3), colours[i % 4], (x, y, x + 18, y + 16))
    img.fill_box(rounded_rect(x + 19, y, x + 36, y + 15, 3), colours[i % 4], (x + 19, y, x + 37, y + 16))
    return img


def fish_frame(i):
    img = sky((120, 210, 255), (20, 90, 170))
    for k in range(3):
        for x in range(0, W, 2):
            y = 18 + k * 26 + 3 * math.sin(x / 9 + i / 2 + k)
            img.fill_rect(x, int(y), x + 2, int(y) + 1, (255, 255, 255, 90))
    x = -20 + (i / FRAMES) * (W + 40)
    y = 48 + 6 * math.sin(i / 2)
    box = (x - 24, y - 16, x + 24, y + 16)
    tail = 4 * math.sin(i * 1.3)
    img.fill_box(polygon([(x - 14, y), (x - 24, y - 10 + tail), (x - 24, y + 10 + tail)]), (255, 120, 40, 255), box)
    img.fill_box(lambda px, py: ((px - x) / 16) ** 2 + ((py - y) / 10) ** 2 <= 1, (255, 160, 50, 255), box)
    img.fill_box(circle(x + 8, y - 3, 3), WHITE, box)
    img.fill_box(circle(x + 9, y - 3, 1.5), (20, 20, 30, 255), box)
    for k in range(3):
        by = (70 - i * 5 - k * 22) % H
        img.fill_box(ring(20 + k * 40, by, 2, 3.5), (255, 255, 255, 200), (10 + k * 40, by - 5, 30 + k * 40, by + 5))
    return img


GAMES = [
    ("rocketrush", "Rocket Rush", "火箭冲刺", "Fly past the stars!", "飞越星空！", rocket_frame),
    ("blockdrop", "Block Drop", "方块坠落", "Stack them high", "堆得更高", blocks_frame),
    ("fishdash", "Fish Dash", "小鱼冲冲", "Swim the seven seas", "畅游七海", fish_frame),
]


def game_gif(frame):
    return from_images([frame(i) for i in range(FRAMES)], delay_cs=8)


def write_demo_host(gifs):
    """tools/moregame/demo-host/: what a local web server serves for the "MoreGame" developer
    scene (python3 -m http.server in that folder)."""
    out = os.path.join(CHECKOUT, "tools", "moregame", "demo-host")
    manifest = {"slingball": {"open": True, "name": "Slingball"}}
    for (gid, name, name_zh, title, title_zh, _), data in zip(GAMES, gifs):
        os.makedirs(os.path.join(out, gid), exist_ok=True)
        with open(os.path.join(out, gid, "card.gif"), "wb") as f:
            f.write(data)
        manifest[gid] = {"open": True, "name": name, "name-chinese": name_zh, "title": title,
                         "title-chinese": title_zh, "play": "PLAY", "play-chinese": "开玩",
                         "gif-hash": hashlib.md5(data).hexdigest().upper(), "gif": "card.gif",
                         "url": "https://example.com/games/" + gid}
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- Test fixtures ------------------------------------------------------------------------------

def disposal_gif():
    """4 x 4, palette red, green, blue, white; loops 3 times:
    1 all red (0.2 s, kept); 2 green at (1,1) and (2,2) over the 2 x 2 at (1,1) with index 3
    transparent (delay 0 -> 0.1 s, then cleared); 3 blue at (0,0) (0.3 s, then the picture
    before it comes back); 4 white at (3,3) (0.4 s)."""
    palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
    return encode(4, 4, palette, [
        Frame([0] * 16, (0, 0, 4, 4), delay_cs=20, disposal=1),
        Frame([1, 3, 3, 1], (1, 1, 2, 2), delay_cs=0, disposal=2, transparent=3),
        Frame([2], (0, 0, 1, 1), delay_cs=30, disposal=3),
        Frame([3], (3, 3, 1, 1), delay_cs=40, disposal=1)], loop=3)


def interlaced_gif():
    """3 x 10, interlaced, row y in colour y of a 16-colour grey ramp; no looping extension."""
    palette = [(y * 16, y * 16, y * 16) for y in range(16)]
    indices = [y for y in range(10) for _ in range(3)]
    return encode(3, 10, palette, [Frame(indices, (0, 0, 3, 10), interlace=True)], loop=None)


def write_fixtures(gifs):
    data = os.path.join(CHECKOUT, "tests", "data", "moregame")
    corpus = os.path.join(CHECKOUT, "fuzz", "corpus", "gifdecode")
    os.makedirs(data, exist_ok=True)
    os.makedirs(corpus, exist_ok=True)
    files = {"disposal.gif": disposal_gif(), "interlaced.gif": interlaced_gif()}
    for (gid, *_), gif in zip(GAMES, gifs):
        files[gid + ".gif"] = gif
    for name, gif in files.items():
        # The corpus takes one example game: inputs there stay small.
        for folder in (data, corpus) if name not in ("blockdrop.gif", "fishdash.gif") else (data,):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(gif)
    with open(os.path.join(corpus, "truncated.gif"), "wb") as f:
        f.write(files["disposal.gif"][:40])


# ---- Templates ----------------------------------------------------------------------------------

def button_node(name, sprite, position, size, children=(), sliced=False):
    fields = {"imageType": "Sliced"} if sliced else {}
    return ui(name, position, size, [image(TEX + sprite, touch=True, **fields), {"type": "Button"}],
              children)


def layer_template():
    return ui("MoreGameLayer", anchors=([0, 0], [1, 1]), components=[
        {"type": "MoreGameLayer", "mMoreGameBtn": "MoreGameBtn"},
        animator(ANIM + "MoreGameLayer", unscaled=True)], children=[
        button_node("MoreGameBtn", "more_button", (-400, 560), (160, 160), children=[
            label("@MoreGame:Button", "More games", 36, (0, -110), (300, 60))])])


def layer_controller():
    grow = track("MoreGameBtn", "localScale", (0, [0.2, 0.2, 1]), (0.25, [1.1, 1.1, 1]), (0.35, [1, 1, 1]))
    shrink = track("MoreGameBtn", "localScale", (0, [1, 1, 1]), (0.25, [0.1, 0.1, 1]))
    fade = track("MoreGameBtn", "alpha", (0, 1.0), (0.25, 0.0))
    return {"defaultState": "In", "states": [
        state("In", 0.35, [grow]),
        state("Out", 0.25, [shrink, fade], events=[(0.25, "OnOutEnd")])]}


def card_template():
    return ui("MoreGameTemplate", size=(820, 980), components=[
        image(TEX + "card_bg", touch=True, imageType="Sliced"), {"type": "Button"}], children=[
        label("Name", "", 64, (0, 390), (760, 100), colour="#1C2240"),
        ui("GifFrame", (0, 80), (680, 520), [image(TEX + "gif_frame", imageType="Sliced")], [
            ui("GifPlay", (0, 0), (640, 480), [image(None, colour="#FFFFFF")])]),
        label("Title", "", 44, (0, -250), (760, 80), colour="#3A4466"),
        button_node("Play", "play_button", (0, -380), (420, 130), sliced=True, children=[
            label("PlayText", "", 56, (0, 4), (400, 110))])])


def files():
    return {
        "UI/MoreGameLayer/MoreGameLayer.prefab.json": layer_template(),
        ANIM + "MoreGameLayer.controller.json": layer_controller(),
        "Prefabs/MoreGameTemplate.prefab.json": card_template(),
    }


def main():
    gifs = [game_gif(frame) for *_, frame in GAMES]
    write_demo_host(gifs)
    write_fixtures(gifs)
    write_screen("the cross-promotion layer and card", write_pictures, files())


if __name__ == "__main__":
    main()
