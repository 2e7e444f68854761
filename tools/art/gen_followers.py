#!/usr/bin/env python3
"""Draws the skill followers that ride on the ball and writes their container's template.

    assets/Entities/Textures/follow/       the followers' pictures (200 pixels per unit: the
                                           container is drawn at twice the ball sprite's scale,
                                           so on screen they are 100 pixels per world unit)
    assets/Entities/Prefabs/follow/SkillBallFollow.prefab.json
                                           the container "SkillBallFollow" with every follower
    assets/Entities/Animations/follow/     the time-slow badge's show and out, the "Hint" pulse

Inside the container one unit is half a world unit: the ball's radius is 0.15 there.
Standard library only:  python3 tools/art/gen_followers.py [assets-dir]
"""

import math
import os

from gen_ball import node, sprite, write_pretty
from pngkit import Image, asset_root, circle, polygon, rect, ring, rounded_rect, subtract, thick_line, write_json

PPU = 200
TEX = "Entities/Textures/follow/"
ANIM = "Entities/Animations/follow/"
LAYER_SKILL = "PlayerSkill"

BLUE = (80, 170, 255, 255)
PALE = (200, 235, 255, 255)
RED = (255, 70, 70, 255)
GOLD = (255, 206, 64, 255)
GREEN = (92, 206, 96, 255)
DARK = (40, 44, 70, 255)
WHITE = (255, 255, 255, 255)


# ---- Pictures ---------------------------------------------------------------------------------

def picture(size, *shapes):
    img = Image(size, size)
    for inside, colour in shapes:
        img.fill_shape(inside, colour)
    return img


def shield_piece():
    s = 48
    body = polygon([(6, 6), (42, 6), (42, 24), (24, 44), (6, 24)])
    inner = polygon([(12, 11), (36, 11), (36, 23), (24, 37), (12, 23)])
    return picture(s, (body, (40, 90, 200, 255)), (inner, BLUE), (rect(22, 11, 26, 36), PALE))


def wave_badge():
    return picture(48, (ring(24, 24, 15, 20), BLUE), (ring(24, 24, 6, 9), PALE))


def thorn_guard(colour, spike):
    pts = []
    for i in range(16):
        r = 30 if i % 2 == 0 else 23
        a = i * math.pi / 8
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    return picture(64, (subtract(polygon(pts), circle(32, 32, 20)), spike), (ring(32, 32, 19, 23), colour))


def wing():
    feathers = [polygon([(4, 30), (40, 8), (44, 16), (12, 34)]),
                polygon([(6, 34), (42, 22), (44, 30), (12, 38)]),
                polygon([(8, 38), (40, 34), (40, 41), (12, 42)])]
    img = Image(48, 48)
    for f in feathers:
        img.fill_shape(f, (235, 245, 255, 255))
    img.fill_shape(ring(10, 36, 0, 5), (160, 200, 255, 255))
    return img


def heart():
    lobes = [circle(15, 16, 10), circle(33, 16, 10)]
    tip = polygon([(5, 19), (43, 19), (24, 42)])
    img = picture(48, (lambda x, y: lobes[0](x, y) or lobes[1](x, y) or tip(x, y), RED))
    img.fill_shape(rect(21, 12, 27, 30), WHITE)
    img.fill_shape(rect(15, 18, 33, 24), WHITE)
    return img


def aim_arrow():
    return picture(48, (thick_line(24, 44, 24, 12, 6), GREEN), (polygon([(12, 16), (36, 16), (24, 2)]), GREEN))


def clock():
    return picture(64, (circle(32, 32, 28), DARK), (ring(32, 32, 22, 27), PALE),
                   (thick_line(32, 32, 32, 14, 5), PALE), (thick_line(32, 32, 45, 38, 4), PALE))


def aim_shield():
    arc = lambda x, y: 30 <= math.hypot(x - 48, y - 60) <= 40 and y < 44
    return picture(96, (arc, (120, 200, 255, 220)))


def beam(length):
    img = Image(16, length)
    img.fill_shape(rect(5, 0, 11, length), (255, 60, 60, 150))
    img.fill_shape(rect(7, 0, 9, length), (255, 220, 220, 255))
    return img


def sight(size):
    return picture(32, (ring(16, 16, 8 - size, 14), RED), (circle(16, 16, 3 + size), (255, 200, 200, 255)))


def gun():
    return picture(48, (rounded_rect(16, 8, 32, 40, 4), DARK), (rect(21, 0, 27, 12), RED),
                   (circle(24, 30, 5), (255, 120, 120, 255)))


def pod():
    return picture(32, (rounded_rect(10, 4, 22, 28, 5), (90, 100, 120, 255)),
                   (polygon([(10, 8), (16, 0), (22, 8)]), RED), (rect(8, 24, 24, 29), DARK))


def boomerang():
    return picture(48, (thick_line(8, 40, 24, 10, 8), (200, 140, 60, 255)),
                   (thick_line(24, 10, 40, 40, 8), (230, 170, 80, 255)))


def blade():
    return picture(64, (polygon([(28, 60), (36, 60), (36, 14), (32, 2), (28, 14)]), (220, 230, 240, 255)),
                   (rect(31, 14, 33, 58), WHITE), (rect(22, 52, 42, 57), GOLD))


def bullet_icon():
    return picture(24, (rounded_rect(8, 6, 16, 22, 3), GOLD), (circle(12, 8, 4), (255, 240, 160, 255)))


def pictures():
    return {"shield": shield_piece(), "wave": wave_badge(), "thorn_guard": thorn_guard(GREEN, (60, 150, 70, 255)),
            "ice_guard": thorn_guard(PALE, (140, 210, 255, 255)), "wing": wing(), "heart": heart(),
            "aim_arrow": aim_arrow(), "clock": clock(), "aim_shield": aim_shield(), "beam": beam(64),
            "sight1": sight(0), "sight2": sight(1), "sight3": sight(2), "sight4": sight(3), "gun": gun(),
            "pod": pod(), "boomerang": boomerang(), "blade": blade(), "bullet": bullet_icon()}


# ---- Template ---------------------------------------------------------------------------------

def around(i, count, r, start=90):
    a = math.radians(start + 360.0 * i / count)
    return [round(r * math.cos(a), 4), round(r * math.sin(a), 4), 0]


def z(degrees):
    return [0, 0, degrees]


def pic(name, order=20, **fields):
    return sprite(TEX + name, order, **fields)


def kinematic():
    return {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0}


def trigger_box(size, offset=(0, 0)):
    return {"type": "BoxCollider2D", "size": list(size), "offset": list(offset), "isTrigger": True}


def follower(skill, component, children=(), components=(), active=True, **fields):
    return node("Skill" + skill, [{"type": component}] + list(components), children, active=active, **fields)


def hint_animator():
    return {"type": "Animator", "controller": ANIM + "hint"}


def followers():
    shield = follower("Shield", "ShieldFollow", [
        node("shield%d" % (i + 1), [pic("shield", 21), {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": True}],
             position=around(i, 4, 0.3, 45), rotation=z(360.0 * i / 4 - 45), active=False,
             tag="Shield", layer=LAYER_SKILL)
        for i in range(4)], [kinematic()], active=False, layer=LAYER_SKILL)
    wave = follower("ShockWave", "ShockWaveFollow", [node("badge", [pic("wave", 19)], position=[0.24, -0.24, 0],
                                                          scale=[0.5, 0.5, 1])], active=False)
    thorn = follower("ImmuneThorn", "ImmuneThornFollow", [node("guard", [pic("thorn_guard", 18)], scale=[0.8, 0.8, 1])],
                     [hint_animator()], active=False)
    ice = follower("ImmuneIce", "ImmuneIceFollow", [node("guard", [pic("ice_guard", 17)], scale=[0.95, 0.95, 1])],
                   active=False)
    water = follower("FlyInWater", "FlyInWaterFollow", [
        node("wingL", [pic("wing", 16)], position=[-0.25, 0.05, 0], scale=[0.8, 0.8, 1]),
        node("wingR", [pic("wing", 16)], position=[0.25, 0.05, 0], scale=[-0.8, 0.8, 1]),
    ], [hint_animator()], active=False)
    life = follower("LifeAdd", "LifeAddFollow", [node("heart", [pic("heart", 22)], position=[-0.22, 0.26, 0],
                                                      scale=[0.6, 0.6, 1], active=False)], [hint_animator()])
    aimline = follower("Aimline", "AimlineFollow", [node("arrow", [pic("aim_arrow", 19)], position=[0, 0.3, 0],
                                                         scale=[0.5, 0.5, 1])],
                       [{"type": "Animator", "controller": ANIM + "hint", "updateMode": "UnscaledTime"}], active=False)
    time_slow = follower("TimeSlow", "TimeSlowFollow", [node("clock", [pic("clock", 23)], position=[0.28, 0.28, 0],
                                                             scale=[0.5, 0.5, 1])],
                         [{"type": "Animator", "controller": ANIM + "timeSlow", "updateMode": "UnscaledTime"}],
                         active=False)
    aim_sheld = follower("AimSheld", "AimSheldFollow", [node("arc", [pic("aim_shield", 18)], position=[0, 0.1, 0])],
                         active=False)
    aimlaser = follower("Aimlaser", "AimlaserFollow", [
        node(str(n), [pic("sight%d" % n, 24)], position=[0, 0.17, 0], scale=[0.5, 0.5, 1], active=False)
        for n in range(1, 5)] + [
        # The sight's beam: 3 units ahead of the ball (6 world units); its tag is one targets and
        # turrets take hits from.
        node("laser", [trigger_box((0.06, 3), (0, 1.5))], [
            node("beam", [pic("beam", 15)], position=[0, 1.5, 0], scale=[1, 3 / 0.32, 1])],
             position=[0, 0.15, 0], tag="PlayerBullet", layer=LAYER_SKILL)], [kinematic()],
        active=False, layer=LAYER_SKILL)
    laser = follower("Laser", "LaserFollow", [node("handle", [pic("gun", 24)], position=[0, 0.3, 0],
                                                   scale=[0.55, 0.55, 1], active=False)])
    missile = follower("Missile", "MissileFollow", [
        node("level%d" % n, children=[
            node("Missile%d" % (i + 1), [pic("pod", 19)],
                 position=[round(0.3 * (i - (n - 1) / 2.0), 4), 0.1 - 0.04 * abs(i - (n - 1) / 2.0), 0],
                 scale=[0.5, 0.5, 1])
            for i in range(n)], active=n == 1)
        for n in range(1, 5)], active=False)
    boom = follower("Boomerang", "BoomerangFollow", [
        node(str(n), children=[
            node("pos%d" % (i + 1), [pic("boomerang", 19)],
                 position=around(0, 1, 0.3, 90 - spread), rotation=z(-spread), scale=[0.5, 0.5, 1])
            for i, spread in enumerate([25.0 * (i - (n - 1) / 2.0) for i in range(n)])], active=False)
        for n in range(1, 5)])
    sword = follower("AttackSword", "AttackSwordFollow", [
        node("level%d" % n, children=[
            node("blade%d" % (i + 1), [pic("blade", 14), trigger_box((0.06, 0.28), (0, 0.0))],
                 position=around(i, n, 0.34), rotation=z(360.0 * i / n), scale=[0.55 + 0.1 * n, 0.55 + 0.1 * n, 1],
                 tag="Sword", layer=LAYER_SKILL)
            for i in range(n)], active=n == 1, tag="Sword", layer=LAYER_SKILL)
        for n in range(1, 5)], [kinematic()], active=False, layer=LAYER_SKILL)
    bullet = follower("Bullet", "BulletFollow", [
        node("bullet%d" % (i + 1), [pic("bullet", 22)], position=around(i, 8, 0.26, 200), scale=[0.6, 0.6, 1],
             active=False)
        for i in range(4)], active=False)
    drop_box = follower("DropBox", "DropBoxFollow")
    shadow = follower("ShadowBall", "ShadowBallFollow", [
        node("ball%d" % (i + 1), position=around(i, 4, 0.45, 225)) for i in range(4)])
    return [shield, wave, thorn, ice, water, life, aimline, time_slow, aim_sheld, aimlaser, laser, missile, boom,
            sword, bullet, drop_box, shadow]


def container():
    return node("SkillBallFollow", [{"type": "SkillFollow"}], followers())


# ---- Animations -------------------------------------------------------------------------------

def keys(*pairs):
    return [{"t": t, "value": v} for t, v in pairs]


def track(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": keys(*pairs)}


def state(name, length, tracks=(), events=(), loop=False):
    c = {"length": length, "loop": loop, "tracks": list(tracks)}
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return {"name": name, "clip": c}


def time_slow_controller():
    one = [1, 1, 1]
    return {
        "defaultState": "SkillTime@Show",
        "states": [
            state("SkillTime@Show", 0.3, [track("", "localScale", (0, [0.3, 0.3, 1]), (0.2, [1.15, 1.15, 1]), (0.3, one))]),
            state("SkillTime@Out", 0.25, [track("", "localScale", (0, one), (0.24, [0.2, 0.2, 1]))], [(0.25, "HideEnd")]),
        ],
    }


def hint_controller():
    one = [1, 1, 1]
    return {
        "defaultState": "follow@Idle",
        "parameters": [{"name": "Hint", "type": "trigger"}],
        "states": [
            state("follow@Idle", 1, [], loop=True),
            state("follow@Hint", 0.5, [track("", "localScale", (0, one), (0.15, [1.4, 1.4, 1]), (0.5, one))]),
        ],
        "transitions": [
            {"from": "any", "to": "follow@Hint", "conditions": [{"parameter": "Hint", "mode": "if"}]},
            {"from": "follow@Hint", "to": "follow@Idle", "hasExitTime": True, "exitTime": 1},
        ],
    }


def main():
    root = asset_root()
    out = os.path.join(root, TEX)
    os.makedirs(out, exist_ok=True)
    images = pictures()
    for name, img in images.items():
        img.save(os.path.join(out, name + ".png"))
        write_json(os.path.join(out, name + ".sprite.json"), {"pixelsPerUnit": PPU})
    files = {"Entities/Prefabs/follow/SkillBallFollow.prefab.json": container(),
             ANIM + "timeSlow.controller.json": time_slow_controller(),
             ANIM + "hint.controller.json": hint_controller()}
    for rel, value in files.items():
        write_pretty(os.path.join(root, rel), value)
    print("wrote", len(images), "pictures and", len(files), "templates and controllers under", os.path.normpath(root))


if __name__ == "__main__":
    main()
