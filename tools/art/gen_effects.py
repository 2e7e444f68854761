#!/usr/bin/env python3
"""Draws the skill effect objects and writes their templates.

    assets/Entities/Textures/skill/     missile, bullet, boomerang, laser beam, shock ring, blast,
                                        crate, shield plate, thorn guard rings, aim shield, clone
    assets/Entities/Prefabs/object/tool/realObject/
                                        Missile, Bullet, Boomerang, Laser, shockWave, DieBomb, DropBox
    assets/Entities/Prefabs/object/tool/ballSkill.prefab.json
                                        the ball's child "skill": shield ring, thorn guard, aim shield
    assets/Entities/Prefabs/object/ballShadow.prefab.json
                                        the shadow twin of the ball
    assets/Effect/boomerang_hit, missile_hit
                                        hit bursts
    assets/Entities/Animations/skill/   the laser's and the clone's controllers and clips

Every picture is a PNG with its ".sprite.json" (100 pixels per world unit). The attack tags are
the ones the level objects react to: missiles "Missile", the bullet "PlayerBullet", the shock wave
"ShockWave", the shields "Shield"; the boomerang carries "Missile" (it downs targets and breaks
boxes) and the laser beam "PlayerBullet" (it cuts through targets, boxes and turrets).

Standard library only, the same output on every run:
    python3 tools/art/gen_effects.py [assets-dir]
"""

import copy
import json
import math
import os

from gen_ball import (ANIM, AIM_DOTS, FX_TEX, PPU, TEX, clip, fade, node, particles, sprite, track,
                      write_pretty)
from pngkit import (Image, asset_root, circle, ellipse, intersect, polygon, rect, ring, rounded_rect, subtract,
                    thick_line, write_json)

SKILL_TEX = "Entities/Textures/skill/"
SKILL_ANIM = "Entities/Animations/skill/"
REAL = "Entities/Prefabs/object/tool/realObject/"
WHITE = (255, 255, 255, 255)
DARK = (30, 26, 36, 255)


def full_box(img):
    return (0, 0, img.width, img.height)


# ---- Pictures -----------------------------------------------------------------------------------

def missile():
    """A red rocket pointing up: 24 x 56 pixels."""
    img = Image(24, 56)
    box = full_box(img)
    img.fill_box(polygon([(4, 40), (0, 52), (8, 46)]), (60, 70, 90, 255), box)
    img.fill_box(polygon([(20, 40), (24, 52), (16, 46)]), (60, 70, 90, 255), box)
    img.fill_box(rounded_rect(5, 12, 19, 50, 4), (235, 240, 245, 255), box)
    img.fill_box(polygon([(5, 14), (12, 0), (19, 14)]), (230, 60, 50, 255), box)
    img.fill_box(rect(5, 30, 19, 34), (230, 60, 50, 255), box)
    img.fill_box(circle(12, 22, 3), (90, 170, 230, 255), box)
    img.fill_box(rect(8, 50, 16, 54), (255, 170, 60, 255), box)
    return img


def player_bullet():
    """A cyan glowing slug pointing up: 16 x 28 pixels."""
    img = Image(16, 28)
    box = full_box(img)
    img.fill_box(ellipse(8, 14, 8, 14), (80, 220, 255, 90), box)
    img.fill_box(ellipse(8, 14, 5, 11), (120, 240, 255, 255), box)
    img.fill_box(ellipse(8, 11, 2.5, 6), WHITE, box)
    return img


def boomerang():
    """A wooden V: 56 x 56 pixels."""
    img = Image(56, 56)
    box = full_box(img)
    img.fill_box(thick_line(8, 44, 28, 12, 11), (120, 70, 30, 255), box)
    img.fill_box(thick_line(28, 12, 48, 44, 11), (120, 70, 30, 255), box)
    img.fill_box(thick_line(9, 43, 28, 13, 7), (230, 160, 70, 255), box)
    img.fill_box(thick_line(28, 13, 47, 43, 7), (230, 160, 70, 255), box)
    img.fill_box(circle(28, 14, 4), (250, 220, 120, 255), box)
    return img


def laser_beam():
    """A horizontal red-white beam, 64 x 32 pixels, drawn stretched from its left edge."""
    img = Image(64, 32)
    box = full_box(img)
    img.fill_box(rect(0, 4, 64, 28), lambda x, y: (255, 60, 80, round(200 * (1 - abs(y - 16) / 12))), box)
    img.fill_box(rect(0, 12, 64, 20), (255, 200, 210, 255), box)
    img.fill_box(rect(0, 14.5, 64, 17.5), WHITE, box)
    return img


def shock_ring():
    """A pale blue shock ring, 100 pixels across (one unit)."""
    img = Image(100, 100)
    box = full_box(img)
    img.fill_box(circle(50, 50, 49), lambda x, y: (140, 210, 255, round(120 * (math.hypot(x - 50, y - 50) / 49) ** 3)), box)
    img.fill_box(ring(50, 50, 43, 49), (200, 240, 255, 230), box)
    img.fill_box(ring(50, 50, 30, 33), (200, 240, 255, 120), box)
    return img


def blast():
    """An orange fireball, 100 pixels across (one unit)."""
    img = Image(100, 100)
    box = full_box(img)
    img.fill_box(circle(50, 50, 49), lambda x, y: (255, round(80 + 150 * (1 - math.hypot(x - 50, y - 50) / 49)), 40,
                                                   round(255 * (1 - (math.hypot(x - 50, y - 50) / 49) ** 4))), box)
    for k in range(8):
        a = k * math.pi / 4
        img.fill_box(polygon([(50 + 30 * math.cos(a - 0.2), 50 + 30 * math.sin(a - 0.2)),
                              (50 + 48 * math.cos(a), 50 + 48 * math.sin(a)),
                              (50 + 30 * math.cos(a + 0.2), 50 + 30 * math.sin(a + 0.2))]), (255, 230, 120, 220), box)
    img.fill_box(circle(50, 50, 16), (255, 250, 220, 255), box)
    return img


def crate():
    """A wooden crate with a skill star, 85 x 85 pixels (the breakable box's size)."""
    img = Image(85, 85)
    box = full_box(img)
    img.fill_box(rounded_rect(1, 1, 84, 84, 6), (110, 62, 28, 255), box)
    img.fill_box(rounded_rect(7, 7, 78, 78, 3), (214, 150, 80, 255), box)
    img.fill_box(thick_line(10, 10, 75, 75, 9), (160, 100, 46, 255), box)
    img.fill_box(thick_line(75, 10, 10, 75, 9), (160, 100, 46, 255), box)
    star = [(42.5 + (22 if k % 2 == 0 else 9) * math.cos(-math.pi / 2 + k * math.pi / 5),
             42.5 + (22 if k % 2 == 0 else 9) * math.sin(-math.pi / 2 + k * math.pi / 5)) for k in range(10)]
    img.fill_box(polygon(star), (255, 215, 60, 255), box)
    return img


def shield_plate():
    """One curved blue plate of the shield ring, 44 x 20 pixels, its outside up."""
    img = Image(44, 20)
    box = full_box(img)
    outer = circle(22, 60, 58)
    img.fill_box(subtract(outer, circle(22, 60, 44)), (40, 120, 220, 255), box)
    img.fill_box(subtract(circle(22, 60, 55), circle(22, 60, 47)), (140, 215, 255, 255), box)
    return img


def thorn_guard(level):
    """The thorn guard around the ball at a level: a green ring with 4 × level studs, 96 pixels."""
    img = Image(96, 96)
    box = full_box(img)
    img.fill_box(ring(48, 48, 38, 42), (90, 200, 110, 220), box)
    studs = 4 * level
    for k in range(studs):
        a = k * 2 * math.pi / studs
        img.fill_box(polygon([(48 + 40 * math.cos(a - 0.12), 48 + 40 * math.sin(a - 0.12)),
                              (48 + 47 * math.cos(a), 48 + 47 * math.sin(a)),
                              (48 + 40 * math.cos(a + 0.12), 48 + 40 * math.sin(a + 0.12))]), (210, 255, 200, 255), box)
    return img


def aim_shield():
    """The aim shield: a wide golden arc, 96 x 28 pixels, its outside up."""
    img = Image(96, 28)
    box = full_box(img)
    img.fill_box(subtract(circle(48, 120, 118), circle(48, 120, 100)), (255, 190, 40, 230), box)
    img.fill_box(subtract(circle(48, 120, 113), circle(48, 120, 106)), (255, 245, 190, 255), box)
    return img


def clone_ball():
    """The shadow twin: a dark violet translucent ball, 64 pixels (radius 0.3)."""
    img = Image(64, 64)
    box = full_box(img)
    img.fill_box(circle(32, 32, 31), (40, 20, 70, 200), box)
    img.fill_box(circle(32, 32, 27), lambda x, y: (110, 70, 170, round(200 - 80 * math.hypot(x - 26, y - 24) / 30)), box)
    img.fill_box(ellipse(24, 22, 8, 5), (230, 210, 255, 150), box)
    return img


def lead_bar():
    """The clone's countdown bar, 8 x 60 pixels, grown from its bottom."""
    img = Image(8, 60)
    img.fill_box(rounded_rect(0, 0, 8, 60, 3), (255, 255, 255, 230), full_box(img))
    img.fill_box(rounded_rect(2, 2, 6, 58, 2), (150, 110, 240, 255), full_box(img))
    return img


def pictures():
    pics = {"missile": missile(), "player_bullet": player_bullet(), "boomerang": boomerang(),
            "laser_beam": laser_beam(), "shock_ring": shock_ring(), "blast": blast(), "crate": crate(),
            "shield_plate": shield_plate(), "aim_shield": aim_shield(), "clone_ball": clone_ball(),
            "lead_bar": lead_bar()}
    for level in range(1, 5):
        pics["thorn_guard%d" % level] = thorn_guard(level)
    return pics


# Sprites drawn from a point other than their centre, or stretched with fixed borders.
SPRITE_META = {"laser_beam": {"pivot": [0, 0.5], "border": [8, 0, 8, 0]},
               "lead_bar": {"pivot": [0.5, 0]}}


def write_pictures(root):
    out = os.path.join(root, SKILL_TEX)
    os.makedirs(out, exist_ok=True)
    pics = pictures()
    for name, img in pics.items():
        img.save(os.path.join(out, name + ".png"))
        meta = {"pixelsPerUnit": PPU}
        meta.update(SPRITE_META.get(name, {}))
        write_json(os.path.join(out, name + ".sprite.json"), meta)
    return len(pics)


# ---- Templates ----------------------------------------------------------------------------------

def trail(colour, size=0.18):
    return node("trial", [particles(duration=1, loop=True, startLifetime=0.3, startSpeed=0, startSize=size,
                                    startColor=colour, rateOverTime=50, shapeType="Circle", shapeRadius=0.02,
                                    sizeOverLifetimeEnd=0, simulationSpace="World",
                                    colorOverLifetime=[{"t": 0, "color": [1, 1, 1, 0.9]}, {"t": 1, "color": [1, 1, 1, 0]}],
                                    sprite=FX_TEX + "spark", sortingOrder=0)], position=[0, -0.25, 0])


def hit_burst(name, colour):
    return node(name, [particles(duration=0.4, loop=False, startLifetime=[0.2, 0.45], startSpeed=[3, 7],
                                 startSize=[0.12, 0.3], simulationSpace="World", rateOverTime=0,
                                 bursts=[{"time": 0, "count": 18}], shapeType="Circle", shapeRadius=0.1,
                                 sizeOverLifetimeEnd=0.2, sprite=FX_TEX + "spark",
                                 colorOverLifetime=fade(colour), stopAction="Destroy")])


def projectile_body(**fields):
    body = {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "angularDrag": 0, "collisionDetection": 1}
    body.update(fields)
    return body


def kinematic_body():
    return {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0}


def missile_template():
    return node("Missile", [
        projectile_body(freezeRotation=True),
        {"type": "CircleCollider2D", "radius": 0.14},
        sprite(SKILL_TEX + "missile", 3, layer="Effect"),
        {"type": "MissileObject", "rigid": ".", "hitparticle": "Effect/missile_hit"},
    ], [trail("#FFB050")], tag="Missile", layer="PlayerSkill")


def bullet_template():
    return node("Bullet", [
        projectile_body(freezeRotation=True),
        {"type": "CircleCollider2D", "radius": 0.1},
        sprite(SKILL_TEX + "player_bullet", 3, layer="Effect"),
        {"type": "BulletObject", "rigid2d": ".", "BulletFireSpeed": 30},
    ], [trail("#60E0FF", 0.14)], tag="PlayerBullet", layer="PlayerSkill")


def boomerang_template():
    return node("Boomerang", [
        projectile_body(mass=1, useAutoMass=False),
        {"type": "CircleCollider2D", "radius": 0.28, "isTrigger": True},
        sprite(SKILL_TEX + "boomerang", 3, layer="Effect"),
        {"type": "BoomerangObject", "rigid": ".", "speed": 35},
    ], tag="Missile", layer="PlayerSkill")


def laser_template():
    length = 5.5
    return node("Laser", [
        kinematic_body(),
        {"type": "LaserObject"},
        {"type": "Animator", "controller": SKILL_ANIM + "laser"},
    ], [
        node("laser", [
            sprite(SKILL_TEX + "laser_beam", 4, layer="Effect", drawMode="Sliced", size=[length, 0.32]),
            {"type": "BoxCollider2D", "size": [length, 0.22], "offset": [length / 2, 0], "isTrigger": True},
        ], rotation=[0, 0, 90], tag="PlayerBullet", layer="PlayerSkill"),
        node("effect", [particles(duration=1, loop=True, startLifetime=[0.15, 0.3], startSpeed=[0.5, 2],
                                  startSize=[0.15, 0.3], rateOverTime=60, shapeType="Circle", shapeRadius=0.08,
                                  simulationSpace="World", sprite=FX_TEX + "spark",
                                  colorOverLifetime=fade([1, 0.5, 0.6]), sortingOrder=5)]),
    ])


def blast_template(name, texture, tag, component, extra_children=()):
    return node(name, [
        kinematic_body(),
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": True},
        sprite(SKILL_TEX + texture, 2, layer="Effect"),
        {"type": component, "sprite": "."},
    ], list(extra_children), tag=tag, layer="PlayerSkill")


def die_bomb_template():
    sparks = node("sparks", [particles(
        duration=0.3, loop=False, startLifetime=[0.3, 0.6], startSpeed=[4, 10], startSize=[0.2, 0.5],
        simulationSpace="World", rateOverTime=0, bursts=[{"time": 0, "count": 24}], shapeType="Circle",
        shapeRadius=0.2, sizeOverLifetimeEnd=0.3, sprite=FX_TEX + "spark",
        colorOverLifetime=[{"t": 0, "color": [1, 1, 0.8, 1]}, {"t": 0.4, "color": [1, 0.45, 0.15, 1]},
                           {"t": 1, "color": [0.4, 0.1, 0.05, 0]}])])
    return blast_template("DieBomb", "blast", "Explosion", "DieBombObject", [sparks])


def drop_box_template(root):
    """The breakable box of the level objects with the crate picture and the drop-box mark."""
    with open(os.path.join(root, "Entities/Prefabs/object/BreakBox.prefab.json")) as f:
        box = json.load(f)
    box = copy.deepcopy(box)
    box["name"] = "DropBox"
    box["components"].append({"type": "DropBoxObject"})
    # Dropped at the ball: whatever is inside it then does not break it until it has left.
    for c in box["components"]:
        if c["type"] == "BreakBox":
            c["sparesWhatIsInside"] = True
    for child in box.get("children", []):
        if child["name"] == "sprite":
            for c in child.get("components", []):
                if c["type"] == "SpriteRenderer":
                    c["sprite"] = SKILL_TEX + "crate"
    return box


def ball_skill_template():
    """The ball's child "skill": the shield ring, the thorn guard and the aim shield."""
    plates = []
    for i in range(4):
        a = 90 - 90 * i  # shield1 above the ball, then clockwise
        x, y = round(0.52 * math.cos(math.radians(a)), 4), round(0.52 * math.sin(math.radians(a)), 4)
        plates.append(node("shield%d" % (i + 1), [
            sprite(SKILL_TEX + "shield_plate", 8),
            {"type": "BoxCollider2D", "size": [0.44, 0.16], "isTrigger": True},
        ], position=[x, y, 0], rotation=[0, 0, a - 90], tag="Shield", layer="Ball", active=False))
    guards = [node("shield%d" % level, [sprite(SKILL_TEX + "thorn_guard%d" % level, 7)], active=False)
              for level in range(1, 5)]
    return node("skill", children=[
        node("shield", [{"type": "ShieldObject"}], plates, tag="Shield", layer="Ball"),
        node("immuneThorn", [{"type": "ImmuneThornObject"}], guards),
        node("aimSheld", [{"type": "AimSheldObject"}], [
            node("arc", [
                sprite(SKILL_TEX + "aim_shield", 9),
                {"type": "BoxCollider2D", "size": [0.9, 0.2], "isTrigger": True},
            ], position=[0, 0.62, 0], tag="Shield", layer="Ball"),
        ], tag="Shield", layer="Ball"),
    ])


def shadow_dot(name, scale=None):
    return node(name, [sprite(TEX + "aim_dot", 11, color=[0.75, 0.6, 1, 0.8])], scale=scale, active=False)


def shadow_ball_template():
    aim = node("AimLine", children=[shadow_dot("dot%02d" % i) for i in range(AIM_DOTS)] +
               [shadow_dot("lastDot", scale=[1.6, 1.6, 1])], active=False)
    bomb = node("dieBomb", [particles(duration=0.8, loop=False, playOnAwake=True, startLifetime=[0.3, 0.6],
                                      startSpeed=[2, 5], startSize=[0.12, 0.3], simulationSpace="World",
                                      rateOverTime=0, bursts=[{"time": 0, "count": 20}], shapeType="Circle",
                                      shapeRadius=0.2, sprite=FX_TEX + "spark",
                                      colorOverLifetime=fade([0.7, 0.5, 1]))], active=False)
    return node("ballShadow", [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "mass": 1, "drag": 0.5,
         "angularDrag": 0, "freezeRotation": True, "collisionDetection": 1,
         "sharedMaterial": {"friction": 0, "bounciness": 1}},
        {"type": "Animator", "controller": SKILL_ANIM + "ballShadow"},
        {"type": "ShadowBallControl", "maxSpeed": 30, "normalSpeed": 10},
    ], [
        node("collider", [
            {"type": "CircleCollider2D", "radius": 0.3, "sharedMaterial": {"friction": 0, "bounciness": 1}},
            {"type": "BallCollision", "shadowballControl": ".."},
        ], tag="Ball", layer="Ball"),
        node("ballScale", children=[node("ballSprite", [sprite(SKILL_TEX + "clone_ball", 3)])]),
        node("Trail", [{"type": "TrailRenderer", "time": 0.3, "startWidth": 0.45, "endWidth": 0.02,
                        "startColor": [0.6, 0.44, 0.88, 0.75], "endColor": [0.6, 0.44, 0.88, 0], "minVertexDistance": 0.05,
                        "sortingLayerName": "Ball", "sortingOrder": 0}]),
        node("line2", [sprite(SKILL_TEX + "lead_bar", 6)], position=[0.42, -0.3, 0]),
        aim,
        bomb,
    ], tag="Ball", layer="Ball")


def templates(root):
    return {
        REAL + "Missile": missile_template(),
        REAL + "Bullet": bullet_template(),
        REAL + "Boomerang": boomerang_template(),
        REAL + "Laser": laser_template(),
        REAL + "shockWave": blast_template("shockWave", "shock_ring", "ShockWave", "ShockWaveObject"),
        REAL + "DieBomb": die_bomb_template(),
        REAL + "DropBox": drop_box_template(root),
        "Entities/Prefabs/object/tool/ballSkill": ball_skill_template(),
        "Entities/Prefabs/object/ballShadow": shadow_ball_template(),
        "Effect/boomerang_hit": hit_burst("boomerang_hit", [1, 0.8, 0.4]),
        "Effect/missile_hit": hit_burst("missile_hit", [1, 0.55, 0.2]),
    }


# ---- Animations ---------------------------------------------------------------------------------

def animations():
    one = [1, 1, 1]
    clips = {
        # The beam flashes, fades and removes itself.
        "Laser_Shoot": clip(0.6, [track("laser", "alpha", (0, 1), (0.4, 1), (0.6, 0))], [(0.6, "DestroySelf")]),
        "ballShadow_Idle": clip(1.0, loop=True),
        "ballShadow_Die": clip(1.0, [
            track("ballScale/ballSprite", "localScale", (0, one), (0.15, [1.4, 1.4, 1]), (0.3, [0, 0, 1])),
            track("dieBomb", "active", (0, False), (0.15, True)),
        ], [(0.15, "StartBomb"), (1.0, "EndBomb")]),
        "ballShadow_Reborn": clip(0.5, [
            track("ballScale/ballSprite", "localScale", (0, [0, 0, 1]), (0.5, one)),
            track("dieBomb", "active", (0, False)),
        ], [(0, "Invincible")]),
        "ballShadow_DropInWater": clip(0.6, [
            track("ballScale/ballSprite", "localScale", (0, one), (0.6, [0.2, 0.2, 1])),
            track("ballScale/ballSprite", "alpha", (0, 1), (0.6, 0)),
        ]),
        "ballShadow_Success": clip(0.8, [
            track("ballScale/ballSprite", "localScale", (0, one), (0.2, [1.3, 1.3, 1]), (0.4, one)),
        ]),
    }
    controllers = {
        "laser": {"defaultState": "Laser@Shoot",
                  "states": [{"name": "Laser@Shoot", "clip": SKILL_ANIM + "clips/Laser_Shoot"}]},
        "ballShadow": {"defaultState": "ball@Idle", "states": [
            {"name": "ball@" + s, "clip": SKILL_ANIM + "clips/ballShadow_" + s}
            for s in ("Idle", "Success", "Die", "Reborn", "DropInWater")],
            "transitions": [{"from": "ball@Reborn", "to": "ball@Idle", "hasExitTime": True, "exitTime": 1}]},
    }
    return clips, controllers


def write_templates(root):
    files = {path + ".prefab.json": value for path, value in templates(root).items()}
    clips, controllers = animations()
    for name, value in clips.items():
        files[SKILL_ANIM + "clips/" + name + ".anim.json"] = value
    for name, value in controllers.items():
        files[SKILL_ANIM + name + ".controller.json"] = value
    for rel, value in files.items():
        write_pretty(os.path.join(root, rel), value)
    return len(files)


def main():
    root = asset_root()
    n = write_pictures(root)
    m = write_templates(root)
    print("wrote", n, "pictures and", m, "templates, controllers and clips under", os.path.normpath(root))


if __name__ == "__main__":
    main()
