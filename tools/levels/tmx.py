"""Level pieces and their Tiled (TMX) form.

A layout is drawn as 30 text rows of 20 cells, top row first, and lists its objects in cell
coordinates: column from the left, row from the top, the centre of cell (c, r) at (c + 0.5,
r + 0.5). Fractions place an object between cells. The map that comes out is an ordinary Tiled
map, one tile = 32 pixels, with the layers the game reads (see engine/level/LevelMapConverter.h).

Cells of the drawing:
    '.'  floor                       '#'  wall tile on "GroundMap"
    '='  ground tile on "GroundMap"  '~'  water on "WaterMap"
    'k'  wall tile on "SkillMap" (shown only when a skill box is due)
    'B'  the ball's start (floor)
"""

import json
from dataclasses import dataclass, field
from xml.sax.saxutils import quoteattr

WIDTH, HEIGHT, TILE = 20, 30, 32
GROUND_GID, WALL_GID, WATER_GID = 1, 2, 101
WALL_PROPS = [("layer", None, "Wall"), ("tag", None, "Wall")]


@dataclass
class Obj:
    """One Tiled object: its class (prefab name), centre in cells, size in cells, properties."""
    cls: str
    c: float
    r: float
    w: float = 1
    h: float = 1
    props: list = field(default_factory=list)  # (name, tiled type or None, value)


@dataclass
class Layout:
    name: str
    rows: list                     # HEIGHT strings of WIDTH cells
    common: list = field(default_factory=list)
    variants: dict = field(default_factory=dict)  # 1, 2, 3 -> list of Obj
    skill: list = field(default_factory=list)     # objects shown with "SkillMap"


# ---- Objects -------------------------------------------------------------------------------------

def route(*legs):
    """A route as the level objects read it: legs of (dx, dy, moveTime, startWaitTime), dx and
    dy in world units with y up."""
    return json.dumps([{"offset": [dx, dy], "moveTime": t, "startWaitTime": w}
                       for dx, dy, t, w in legs])


def box(c, r, lives=1):
    return Obj("TargetBox", c, r, props=[("lifeNum", "int", lives)])


def rabbit(c, r, lives=1, legs=(), repeat=True):
    props = [("lifeNum", "int", lives)]
    if legs:
        props += [("MovePropertyList", None, route(*legs)), ("loopType", "int", int(repeat))]
    return Obj("TargetRabbit", c, r, props=props)


def coin(c, r):
    return Obj("Coin", c, r)


def coins(c0, r0, c1, r1, n):
    """n coins evenly along the line from (c0, r0) to (c1, r1), both ends included."""
    if n == 1:
        return [coin(c0, r0)]
    return [coin(c0 + (c1 - c0) * i / (n - 1), r0 + (r1 - r0) * i / (n - 1)) for i in range(n)]


def diamond(c, r):
    return Obj("diamond", c, r)


def coin_box(c, r):
    return Obj("CoinBox", c, r)


def skill_box(c, r):
    return Obj("SkillBox", c, r)


def key(c, r):
    return Obj("KeyTarget", c, r)


def spike(c, r):
    return Obj("Spike", c, r)


def spikes(c0, c1, r):
    """A row of thorns from column c0 to c1 (both included)."""
    return [spike(c, r) for c in range(c0, c1 + 1)]


# ---- TMX ---------------------------------------------------------------------------------------

def _properties(props, indent):
    if not props:
        return []
    pad = " " * indent
    out = [pad + "<properties>"]
    for name, kind, value in props:
        if isinstance(value, bool):
            value = "true" if value else "false"
        kind_attr = f" type={quoteattr(kind)}" if kind else ""
        out.append(f"{pad} <property name={quoteattr(name)}{kind_attr} value={quoteattr(str(value))}/>")
    out.append(pad + "</properties>")
    return out


def _cells(layout, wanted):
    """The layout's drawing as one layer's CSV: gid where the cell's letter is in `wanted`."""
    lines = []
    for r, row in enumerate(layout.rows):
        gids = [str(wanted.get(ch, 0)) for ch in row]
        lines.append(",".join(gids) + ("," if r < HEIGHT - 1 else ""))
    return lines


def _check(layout):
    if len(layout.rows) != HEIGHT or any(len(row) != WIDTH for row in layout.rows):
        raise ValueError(f"{layout.name}: the drawing must be {HEIGHT} rows of {WIDTH} cells")
    unknown = {ch for row in layout.rows for ch in row} - set(".#=~kB")
    if unknown:
        raise ValueError(f"{layout.name}: unknown cells {sorted(unknown)}")
    balls = [(c, r) for r, row in enumerate(layout.rows) for c, ch in enumerate(row) if ch == "B"]
    if len(balls) != 1:
        raise ValueError(f"{layout.name}: the drawing needs exactly one 'B', has {len(balls)}")
    for group in (1, 2, 3):
        if not any(o.cls in ("TargetBox", "TargetRabbit") for o in layout.variants.get(group, [])):
            raise ValueError(f"{layout.name}: variant {group} has no target")
    return balls[0]


def to_tmx(layout):
    ball_c, ball_r = _check(layout)
    has = lambda ch: any(ch in row for row in layout.rows)
    layer_id, object_id = 1, 1
    out = ['<?xml version="1.0" encoding="UTF-8"?>', None]
    out.append(' <tileset firstgid="1" source="../../../../Tiles/tiles.tsx"/>')
    if has("~"):
        out.append(f' <tileset firstgid="{WATER_GID}" source="../../../../Tiles/water.tsx"/>')

    def tile_layer(name, props, wanted):
        nonlocal layer_id
        out.append(f' <layer id="{layer_id}" name="{name}" width="{WIDTH}" height="{HEIGHT}">')
        out.extend(_properties(props, 2))
        out.append('  <data encoding="csv">')
        out.extend(_cells(layout, wanted))
        out.append("</data>")
        out.append(" </layer>")
        layer_id += 1

    def object_group(name, objects, props=(), ball=None):
        nonlocal layer_id, object_id
        out.append(f' <objectgroup id="{layer_id}" name="{name}">')
        out.extend(_properties(list(props), 2))
        if ball:
            out.append(f'  <object id="{object_id}" name="ball" x="{(ball[0] + 0.5) * TILE:g}" '
                       f'y="{(ball[1] + 0.5) * TILE:g}">')
            out.append("   <point/>")
            out.append("  </object>")
            object_id += 1
        for o in objects:
            w, h = o.w * TILE, o.h * TILE
            x, y = (o.c + 0.5) * TILE - w / 2, (o.r + 0.5) * TILE - h / 2
            out.append(f'  <object id="{object_id}" type="{o.cls}" x="{x:g}" y="{y:g}" '
                       f'width="{w:g}" height="{h:g}"' + (">" if o.props else "/>"))
            if o.props:
                out.extend(_properties(o.props, 3))
                out.append("  </object>")
            object_id += 1
        out.append(" </objectgroup>")
        layer_id += 1

    tile_layer("GroundMap", WALL_PROPS, {"#": WALL_GID, "=": GROUND_GID})
    if has("k"):
        tile_layer("SkillMap", [("collider", "bool", True)] + WALL_PROPS, {"k": WALL_GID})
    if has("~"):
        tile_layer("WaterMap", [("TilemapCollider2D.isTrigger", "bool", True),
                                ("TilemapRenderer.sortingLayerName", None, "Ground"),
                                ("WaterLayer.enabled", "bool", True),
                                ("collider", "bool", True),
                                ("layer", None, "Water"), ("tag", None, "Water")],
                   {"~": WATER_GID})

    # Objects in every variant; the ball's start, a point, comes first.
    object_group("Objects", layout.common, ball=(ball_c, ball_r))
    if layout.skill:
        object_group("SkillBox", layout.skill, [("parent", None, "SkillMap")])
    for group in (1, 2, 3):
        object_group(str(group), layout.variants[group])

    out[1] = (f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" '
              f'renderorder="right-down" width="{WIDTH}" height="{HEIGHT}" tilewidth="{TILE}" '
              f'tileheight="{TILE}" infinite="0" nextlayerid="{layer_id}" '
              f'nextobjectid="{object_id}">')
    out.append("</map>")
    return "\n".join(out) + "\n"
