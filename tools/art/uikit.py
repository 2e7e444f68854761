"""Template, animation and picture helpers shared by the UI generators: the JSON shapes of UI
nodes, their components and animator states, and the sprite files of a folder of pictures.
"""

import os
import sys

from gen_ball import write_pretty
from pngkit import Image, circle, full, write_json

STRETCH = ([0, 0], [1, 1])


def write_screen(what, write_pictures, files):
    """The command line of a screen generator: writes its pictures and its JSON files (relative
    path -> value) under the asset root given as the first argument (default: the checkout's
    assets/)."""
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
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
