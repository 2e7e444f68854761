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
    'i'  ice ground (an IceGround object on the floor)
    'x'  breakable ground: a BreakGround bridge over water
    'c'  a breakable crate (BreakBox)
These objects of the drawing are in every variant.

An object may carry a name; a property of Tiled type "object" names another object of the same
layout and becomes a reference to it (teleporter pairs). A rotation turns an object clockwise
in degrees about its centre, as Tiled shows it.
"""

import json
import math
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
    name: str = ""
    rotation: float = 0             # degrees clockwise, about the centre
    polyline: list = None           # points (dc, dr) in cells relative to (c, r)


@dataclass
class Layout:
    name: str
    rows: list                     # HEIGHT strings of WIDTH cells
    common: list = field(default_factory=list)
    variants: dict = field(default_factory=dict)  # 1, 2, 3 -> list of Obj
    skill: list = field(default_factory=list)     # objects shown with "SkillMap"


def room(ball=(10, 25), **cells):
    """A drawing of a walled room, the ball at `ball`, with rectangles of other cells:
    room(ball=(10, 25), wall=[(3, 10, 6, 10)], water=[...]) where each rectangle is
    (c0, r0, c1, r1), both corners included. Cell kinds: wall '#', ground '=', water '~',
    skill 'k' (the SkillMap wall), ice 'i', bridge 'x', crate 'c', floor '.' (to cut an opening
    into a wall drawn before it). Later kinds are drawn over earlier ones in the order given."""
    letters = {"wall": "#", "ground": "=", "water": "~", "skill": "k", "ice": "i", "bridge": "x",
               "crate": "c", "floor": "."}
    grid = [["#" if r in (0, HEIGHT - 1) or c in (0, WIDTH - 1) else "." for c in range(WIDTH)]
            for r in range(HEIGHT)]
    for kind, rects in cells.items():
        for c0, r0, c1, r1 in rects:
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    grid[r][c] = letters[kind]
    grid[ball[1]][ball[0]] = "B"
    return ["".join(row) for row in grid]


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


def ice(c, r):
    return Obj("IceGround", c, r)


def tree(c, r):
    return Obj("Tree", c, r)


def crate(c, r):
    """A breakable crate: the ball breaks it and one break in three pays coins."""
    return Obj("BreakBox", c, r)


def move_box(c, r):
    """A box the ball pushes; pushed into water it sinks."""
    return Obj("MoveBox", c, r)


def move_wall(c, r, legs, repeat=True):
    """A wall three cells wide whose plank walks `legs` (see route)."""
    return Obj("MoveWall", c, r, 3, 1, props=[("MovePropertyList", None, route(*legs)),
                                              ("loopType", "int", int(repeat))])


def teleporters(c0, r0, c1, r1, group=1):
    """A pair of teleporters that send the ball to each other."""
    a, b = f"teleporter{group}A", f"teleporter{group}B"
    return [Obj("Delivery", c0, r0, name=a, props=[("deliveryTo", "object", b),
                                                     ("GroupId", "int", group)]),
            Obj("Delivery", c1, r1, name=b, props=[("deliveryTo", "object", a),
                                                     ("GroupId", "int", group)])]


def barrier(c, r, points, speed=3, wait=0.5, loop=True):
    """A saw walking from (c, r) through `points` (cell offsets from (c, r), the first (0, 0)),
    round in a loop or back and forth."""
    return Obj("Prohibit", c, r, props=[("shapeField", None, "wayPointList"),
                                        ("loopType", "int", int(loop)),
                                        ("moveSpeed", "float", speed),
                                        ("waitTime", "float", wait)], polyline=list(points))


def cannon(c, r, angle=0):
    """A cannon that catches the ball and fires it on, `angle` degrees clockwise from up."""
    return Obj("Cannon", c, r, rotation=angle)


def _turret_props(tower, fire, legs, repeat):
    props = [("towerPropertyList", None, json.dumps(tower)),
             ("firePropertyList", None, json.dumps(fire))]
    if legs:
        props += [("MovePropertyList", None, route(*legs)), ("loopType", "int", int(repeat))]
    return props


def _tower(turns):
    return [{"TowerRotateTime": t, "TowerRotateAngle": a, "TowerWaitTime": w} for t, a, w in turns]


def bullet_turret(c, r, turns, bursts, legs=(), repeat=True, angle=0):
    """A bullet turret, its barrel down and then turned `angle` degrees clockwise: tower turns
    (time, degrees, wait), bursts (last, interval, bullets, fan degrees, wait), an optional
    route. The ball destroys it."""
    fire = [{"FireLastTime": l, "FireIntervelTime": i, "FireBulletNum": n, "FireBulletAngle": a,
             "FireWaitTime": w} for l, i, n, a, w in bursts]
    return Obj("BulletCannon", c, r, rotation=angle,
               props=_turret_props(_tower(turns), fire, legs, repeat))


def laser_turret(c, r, turns, bursts, legs=(), repeat=True, angle=0):
    """A laser turret, its beam down and then turned `angle` degrees clockwise: tower turns
    (time, degrees, wait), bursts (on, off), an optional route."""
    fire = [{"FireLastTime": on, "FireWaitTime": off} for on, off in bursts]
    return Obj("LaserCannon", c, r, rotation=angle,
               props=_turret_props(_tower(turns), fire, legs, repeat))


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
    unknown = {ch for row in layout.rows for ch in row} - set(".#=~kBixc")
    if unknown:
        raise ValueError(f"{layout.name}: unknown cells {sorted(unknown)}")
    balls = [(c, r) for r, row in enumerate(layout.rows) for c, ch in enumerate(row) if ch == "B"]
    if len(balls) != 1:
        raise ValueError(f"{layout.name}: the drawing needs exactly one 'B', has {len(balls)}")
    for group in (1, 2, 3):
        if not any(o.cls in ("TargetBox", "TargetRabbit") for o in layout.variants.get(group, [])):
            raise ValueError(f"{layout.name}: variant {group} has no target")
    return balls[0]


def _drawn_objects(layout):
    """The objects the drawing's letters stand for, row by row."""
    make = {"i": ice, "x": lambda c, r: Obj("BreakGround", c, r), "c": crate}
    return [make[ch](c, r) for r, row in enumerate(layout.rows) for c, ch in enumerate(row)
            if ch in make]


def _object_ids(layout):
    """Tiled ids in the order to_tmx writes the objects (the ball's point is 1)."""
    ids, next_id = {}, 2
    for o in _drawn_objects(layout) + layout.common + layout.skill + [
            o for g in (1, 2, 3) for o in layout.variants[g]]:
        if o.name:
            if o.name in ids:
                raise ValueError(f"{layout.name}: two objects named {o.name}")
            ids[o.name] = next_id
        next_id += 1
    return ids


def _anchor(o):
    """Tiled's position of an object: the top-left corner, which Tiled turns about."""
    if o.polyline is not None:
        return (o.c + 0.5) * TILE, (o.r + 0.5) * TILE
    w, h = o.w * TILE, o.h * TILE
    a = math.radians(o.rotation)
    # The centre is the corner plus the half size turned clockwise (y points down).
    dx = w / 2 * math.cos(a) - h / 2 * math.sin(a)
    dy = w / 2 * math.sin(a) + h / 2 * math.cos(a)
    return (o.c + 0.5) * TILE - dx, (o.r + 0.5) * TILE - dy


def to_tmx(layout):
    ball_c, ball_r = _check(layout)
    has = lambda ch: any(ch in row for row in layout.rows)
    ids = _object_ids(layout)

    def resolved(o):
        props = []
        for name, kind, value in o.props:
            if kind == "object":
                if value not in ids:
                    raise ValueError(f"{layout.name}: {o.cls} refers to no object {value}")
                value = ids[value]
            props.append((name, kind, value))
        return props
    layer_id, object_id = 1, 1
    out = ['<?xml version="1.0" encoding="UTF-8"?>', None]
    out.append(' <tileset firstgid="1" source="../../../../Tiles/tiles.tsx"/>')
    if has("~") or has("x"):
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
            x, y = _anchor(o)
            name = f' name={quoteattr(o.name)}' if o.name else ""
            size = "" if o.polyline is not None else f' width="{o.w * TILE:g}" height="{o.h * TILE:g}"'
            turn = f' rotation="{o.rotation:g}"' if o.rotation else ""
            props = resolved(o)
            body = props or o.polyline is not None
            out.append(f'  <object id="{object_id}"{name} type="{o.cls}" x="{round(x, 3):g}" '
                       f'y="{round(y, 3):g}"{size}{turn}' + (">" if body else "/>"))
            out.extend(_properties(props, 3))
            if o.polyline is not None:
                points = " ".join(f"{dc * TILE:g},{dr * TILE:g}" for dc, dr in o.polyline)
                out.append(f'   <polyline points="{points}"/>')
            if body:
                out.append("  </object>")
            object_id += 1
        out.append(" </objectgroup>")
        layer_id += 1

    tile_layer("GroundMap", WALL_PROPS, {"#": WALL_GID, "=": GROUND_GID})
    if has("k"):
        tile_layer("SkillMap", [("collider", "bool", True)] + WALL_PROPS, {"k": WALL_GID})
    if has("~") or has("x"):
        tile_layer("WaterMap", [("TilemapCollider2D.isTrigger", "bool", True),
                                ("TilemapRenderer.sortingLayerName", None, "Ground"),
                                ("WaterLayer.enabled", "bool", True),
                                ("collider", "bool", True),
                                ("layer", None, "Water"), ("tag", None, "Water")],
                   {"~": WATER_GID, "x": WATER_GID})

    # Objects in every variant; the ball's start, a point, comes first.
    object_group("Objects", _drawn_objects(layout) + layout.common, ball=(ball_c, ball_r))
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
