#!/usr/bin/env python3
"""Writes the level tiles into assets/Tiles/: the pictures, the tile assets and the Tiled tileset.

    assets/Tiles/Sprites/<name>.png + .sprite.json   32 x 32 pixels, one world unit
    assets/Tiles/<name>.tile.json                    the tile asset ("Tiles/<name>"): sprite, grid collider
    assets/Tiles/tiles.tsx                           the tileset levels are painted with in Tiled; each
                                                     tile's "tile" property names its tile asset

Standard library only (zlib and struct write the PNG files), so anyone can run it again:
    python3 tools/art/gen_tiles.py [assets-dir]
The output is the same on every run. The plain tiles' names ("ground", "wall") are the names the
game's skin swap looks for in other styles.
"""

import os

from pngkit import Image, asset_root, write_json

SIZE = 32


def shade(rgb, t):
    """Darkens (t < 0) or lightens (t > 0) a colour."""
    target = 0 if t < 0 else 255
    return tuple(round(c + (target - c) * abs(t)) for c in rgb) + (255,)


# The colours of each tile style: the default one levels are painted with, and the decor style
# the game swaps the ground to when a level opens.
STYLES = {
    "default": {"earth": (122, 86, 58), "grass": (96, 170, 72), "stone": (150, 150, 162)},
    6: {"earth": (176, 124, 84), "grass": (238, 196, 96), "stone": (112, 128, 176)},
}


def ground(style, top=True):
    base = style["earth"]
    img = Image(SIZE, SIZE, base + (255,))
    for i in range(48):  # pebbles, placed by a fixed rule so every run is the same
        x, y = (i * 37 + 5) % SIZE, 8 + (i * 53 + i // 4) % (SIZE - 8)
        img.set(x, y, shade(base, -0.3 if i % 3 else 0.2))
    if top:  # grass on top; the inner cells of a rule tile go without
        img.fill_rect(0, 0, SIZE, 6, style["grass"] + (255,))
        img.fill_rect(0, 6, SIZE, 8, shade(style["grass"], -0.4))
    img.fill_rect(0, SIZE - 1, SIZE, SIZE, shade(base, -0.35))
    return img


def wall(style):
    base = style["stone"]
    img = Image(SIZE, SIZE, base + (255,))
    mortar = shade(base, -0.45)
    for y in (0, 15, 16, 31):
        img.fill_rect(0, y, SIZE, y + 1, mortar)
    for x, y0, y1 in ((0, 0, 16), (15, 0, 16), (16, 0, 16), (7, 16, 32), (23, 16, 32), (24, 16, 32)):
        img.fill_rect(x, y0, x + 1, y1, mortar)
    for x0, y0 in ((1, 1), (17, 1), (8, 17), (25, 17), (1, 17)):  # a lit edge on each stone
        img.fill_rect(x0, y0, x0 + 6, y0 + 1, shade(base, 0.35))
    return img


TILES = [("ground", ground), ("wall", wall)]
STYLE_NO = 6


def tileset():
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<tileset version="1.10" tiledversion="1.10.2" name="tiles" tilewidth="%d" tileheight="%d" '
        'tilecount="%d" columns="0">' % (SIZE, SIZE, len(TILES)),
        ' <grid orientation="orthogonal" width="1" height="1"/>',
    ]
    for i, (name, _) in enumerate(TILES):
        lines += [
            ' <tile id="%d">' % i,
            "  <properties>",
            '   <property name="tile" value="Tiles/%s"/>' % name,
            "  </properties>",
            '  <image source="Sprites/%s.png" width="%d" height="%d"/>' % (name, SIZE, SIZE),
            " </tile>",
        ]
    lines.append("</tileset>")
    return "\n".join(lines) + "\n"


def main():
    assets = asset_root()
    out = os.path.join(assets, "Tiles")
    os.makedirs(os.path.join(out, "Sprites"), exist_ok=True)
    for name, draw in TILES:
        draw(STYLES["default"]).save(os.path.join(out, "Sprites", name + ".png"))
        write_json(os.path.join(out, "Sprites", name + ".sprite.json"), {"pixelsPerUnit": SIZE})
        write_json(os.path.join(out, name + ".tile.json"),
                   {"name": name, "sprite": "Tiles/Sprites/" + name, "collider": "grid"})
    with open(os.path.join(out, "tiles.tsx"), "w") as f:
        f.write(tileset())
    print("wrote", len(TILES), "tiles and tiles.tsx to", os.path.normpath(out))
    write_style(assets, STYLE_NO)


def write_style(assets, number):
    """The tiles of decor style `number`, named as the default ones, and its rule tile."""
    style = STYLES[number]
    folder = "Entities/Textures/ground/ground_tile%d" % number
    out = os.path.join(assets, folder)
    os.makedirs(out, exist_ok=True)
    pictures = [(name, draw(style)) for name, draw in TILES] + [("ground_in", ground(style, top=False))]
    for name, image in pictures:
        image.save(os.path.join(out, name + ".png"))
        write_json(os.path.join(out, name + ".sprite.json"), {"pixelsPerUnit": SIZE})
    for name, _ in TILES:
        write_json(os.path.join(out, name + ".tile.json"),
                   {"name": name, "sprite": folder + "/" + name, "collider": "grid"})
    rules = os.path.join(assets, "RuleTile")
    os.makedirs(rules, exist_ok=True)
    # Ground with ground above it shows no grass.
    write_json(os.path.join(rules, "Rect_In_Rule_%d.ruletile.json" % number),
               {"defaultSprite": folder + "/ground", "defaultCollider": "grid",
                "rules": [{"neighbors": [0, 1, 0, 0, 0, 0, 0, 0], "sprite": folder + "/ground_in",
                           "collider": "grid"}]})
    print("wrote style", number, "to", os.path.normpath(out))


if __name__ == "__main__":
    main()
