"""Template, animation and picture helpers shared by the UI generators: the JSON shapes of UI
nodes, their components and animator states, and the sprite files of a folder of pictures.
"""

import os

from gen_ball import WHITE, write_pretty
from pngkit import Image, asset_root, circle, ellipse, full, rect, rounded_rect, write_json

ANIM = "UI/Animations/"
FX_TEX = "Effect/Textures/"
PPU = 100

GOLD = (255, 206, 64, 255)
GREEN = (92, 206, 96, 255)
ORANGE = (255, 146, 48, 255)
NAVY = (28, 34, 64, 255)

STRETCH = ([0, 0], [1, 1])


def write_screen(what, write_pictures, files):
    """The command line of a screen generator: writes its pictures and its JSON files (relative
    path -> value) under the asset root given as the first argument (default: the checkout's
    assets/)."""
    root = asset_root()
    write_pictures(root)
    for rel, value in files.items():
        write_pretty(os.path.join(root, rel), value)
    print("wrote", what, "under", os.path.normpath(root))


# ---- Pictures ---------------------------------------------------------------------------------

def dot(fill, outline, size=64, inner=20):
    """A filled dot in a ring."""
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c, c - 3), outline, full(img))
    img.fill_box(circle(c, c, inner), fill, full(img))
    return img


def level_badge(size=128, gloss=False):
    """The orange disc in a white ring that shows a level number, on a soft shadow."""
    img = Image(size, size)
    c = size / 2
    img.fill_box(circle(c, c + 3, c - 4), (120, 60, 10, 160), full(img))
    img.fill_box(circle(c, c, c - 4), WHITE, full(img))
    img.fill_box(circle(c, c, c - 12), ORANGE, full(img))
    if gloss:
        img.fill_box(ellipse(c - 14, c - 22, 18, 9), (255, 255, 255, 90), full(img))
    return img


def chest(size=96, lock=False):
    """A wooden chest with gold bands, with a lock plate or without."""
    img = Image(size, size)
    box = full(img)
    img.fill_box(rounded_rect(14, 40, 82, 84, 6), (130, 72, 30, 255), box)
    img.fill_box(rounded_rect(14, 20, 82, 46, 12), (170, 96, 40, 255), box)
    img.fill_box(rect(14, 42, 82, 48), GOLD, box)
    img.fill_box(rect(44, 20, 52, 84), GOLD, box)
    if lock:
        img.fill_box(rounded_rect(40, 40, 56, 58, 3), (255, 236, 150, 255), box)
    return img


def write_sprites(out, images, ppu, sliced):
    """Saves each picture of `images` (name -> Image) in folder `out` with its sprite file;
    `sliced` gives the nine-slice borders by name."""
    os.makedirs(out, exist_ok=True)
    for name, img in images.items():
        img.save(os.path.join(out, name + ".png"))
        meta = {"pixelsPerUnit": ppu}
        if name in sliced:
            meta["border"] = sliced[name]
        write_json(os.path.join(out, name + ".sprite.json"), meta)


# ---- Templates --------------------------------------------------------------------------------

def ui(name, position=(0, 0), size=(100, 100), components=(), children=(), active=None, anchors=None):
    n = {"name": name, "rect": {"anchoredPosition": list(position), "sizeDelta": list(size)}}
    if anchors:
        n["rect"] = {"anchorMin": anchors[0], "anchorMax": anchors[1], "offsetMin": [0, 0],
                     "offsetMax": [0, 0]}
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite, colour=None, touch=False, **fields):
    c = {"type": "Image", "raycastTarget": touch}
    if sprite:
        c["sprite"] = sprite
    if colour:
        c["color"] = colour
    c.update(fields)
    return c


def text(value, size, colour="#FFFFFF", alignment="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": colour,
            "raycastTarget": False}


def picture(name, sprite, position, size, colour=None, active=None, children=(), **fields):
    return ui(name, position, size, [image(sprite, colour, **fields)], children, active)


def label(name, value, size, position=(0, 0), box=(900, 120), colour="#FFFFFF", active=None):
    return ui(name, position, box, [text(value, size, colour)], active=active)


def level_dots(tex):
    """The three progress dots of a level row, each with its "fill" and "now" marks (off)."""
    dots = []
    for i, x in enumerate((-110, 0, 110), start=1):
        dots.append(picture(str(i), tex + "dot_bg", (x, 0), (60, 60), children=[
            picture("fill", tex + "dot_fill", (0, 0), (60, 60), active=False),
            picture("now", tex + "dot_now", (0, 0), (72, 72), active=False)]))
    return dots


def animator(controller, unscaled=False):
    c = {"type": "Animator", "controller": controller}
    if unscaled:
        c["updateMode"] = "UnscaledTime"
    return c


# ---- Animations -------------------------------------------------------------------------------

def keys(*pairs):
    return [{"t": t, "value": v} for t, v in pairs]


def track(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": keys(*pairs)}


def state(name, length, tracks=(), events=(), loop=False):
    clip = {"length": length, "loop": loop, "tracks": list(tracks)}
    if events:
        clip["events"] = [{"time": t, "function": f} for t, f in events]
    return {"name": name, "clip": clip}


def pop(path, length, start=0.6):
    """A pop into place: small, a little too big, then its size."""
    return track(path, "localScale", (0, [start, start, 1]), (length * 0.65, [1.08, 1.08, 1]),
                 (length, [1, 1, 1]))
