"""The layouts of big levels 13 to 19, drawn as tmx.py reads them.

13 brings boxes the ball pushes (with bullet turrets), 14 laser turrets (a diamond level, with
pushed boxes). From 15 on nothing new arrives: trees stand as cover and decor, targets hide
behind walls so that the aim line's bank shots pay, and each layout mixes two mechanics met
before. Keys lie in big levels 13, 15, 17 and 19. Variant 1 (Easy) has the fewest targets and
the most room, 2 (Normal) adds a target or a hazard, 3 (Hard) tightens the way, adds lives or a
moving part.
"""

from tmx import (Layout, barrier, box, bullet_turret, cannon, coin_box, coins, crate, diamond,
                 ice, key, laser_turret, move_box, move_wall, rabbit, room, skill_box, spike,
                 spikes, teleporters, tree)

# Turret patterns: tower turns (seconds, degrees, wait) and bursts.
SWEEP = [(1.5, 60, 0.5), (1.5, -60, 0.5), (1.5, -60, 0.5), (1.5, 60, 0.5)]
BURST = [(0.6, 0.3, 1, 0, 1.8)]
FAN = [(0.6, 0.3, 3, 40, 2.2)]
# A laser that sweeps a quarter turn slowly, on for 0.7 s, off for 2.3 s.
LASER_SWEEP = [(2, 45, 1), (2, -45, 1)]
LASER_BLINK = [(0.7, 2.3)]
SWAY3 = [(3, 0, 1.5, 0.5), (-3, 0, 1.5, 0.5)]

# ---- Big level 13: boxes the ball pushes, with bullet turrets; a key ---------------------------

L13_1 = Layout(
    "L13_1",
    room(wall=[(1, 12, 5, 12), (14, 12, 18, 12)]),
    common=[move_box(c, 12) for c in (7, 9, 10, 12)] + coins(10, 22, 10, 17, 3)
    + coins(3, 9, 3, 5, 3) + [key(16, 8)],
    variants={
        1: [box(10, 15), box(10, 6)],
        2: [box(10, 15), box(7, 5), box(13, 5)],
        3: [box(10, 15, lives=2), box(7, 4), box(13, 4),
            bullet_turret(17, 3, SWEEP, BURST, angle=45)],
    },
)

L13_2 = Layout(
    "L13_2",
    room(water=[(1, 13, 4, 15), (15, 13, 18, 15)], skill=[(15, 4, 18, 4)]),
    common=[move_box(5, 14), move_box(14, 14)] + coins(10, 22, 10, 18, 3)
    + coins(6, 9, 13, 9, 4),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 17), box(10, 5, lives=2), bullet_turret(3, 6, SWEEP, BURST, angle=-45)],
        2: [box(10, 17), box(10, 5, lives=2), box(4, 9),
            bullet_turret(3, 6, SWEEP, BURST, angle=-45)],
        3: [box(10, 17, lives=2), box(10, 5, lives=2), box(4, 9), box(15, 10),
            bullet_turret(3, 6, SWEEP, FAN, angle=-45), move_box(10, 12)],
    },
)

L13_chestlevel = Layout(
    "L13_chestlevel",
    room(wall=[(7, 10, 12, 10)]),
    common=[move_box(c, 15) for c in range(5, 15, 2)] + coins(10, 22, 10, 17, 3)
    + coins(3, 22, 3, 5, 7) + coins(16, 22, 16, 5, 7) + coins(6, 7, 13, 7, 5)
    + [coin_box(5, 12), coin_box(14, 12), coin_box(10, 3), diamond(2, 2), diamond(17, 2)],
    variants={
        1: [box(10, 5, lives=2)],
        2: [box(10, 5, lives=2), box(5, 19)],
        3: [box(10, 5, lives=3), box(5, 19), box(14, 19)],
    },
)

# ---- Big level 14: laser turrets (a diamond level), with pushed boxes ---------------------------

L14_1 = Layout(
    "L14_1",
    room(wall=[(1, 10, 6, 10), (13, 10, 18, 10)]),
    common=coins(10, 22, 10, 17, 3) + coins(4, 14, 15, 14, 4),
    variants={
        1: [box(10, 15), box(10, 5), laser_turret(2, 2, LASER_SWEEP, LASER_BLINK, angle=-45)],
        2: [box(10, 15), box(6, 5), box(14, 5),
            laser_turret(2, 2, LASER_SWEEP, LASER_BLINK, angle=-45)],
        3: [box(10, 15, lives=2), box(6, 5), box(14, 5), box(10, 3, lives=2),
            laser_turret(2, 2, LASER_SWEEP, LASER_BLINK, angle=-45),
            laser_turret(17, 2, LASER_SWEEP, LASER_BLINK, angle=45)],
    },
)

L14_2 = Layout(
    "L14_2",
    room(wall=[(8, 12, 11, 12)], skill=[(1, 4, 4, 4)]),
    common=[move_box(7, 15), move_box(12, 15)] + coins(10, 22, 10, 18, 3)
    + coins(3, 17, 3, 13, 3) + coins(16, 17, 16, 13, 3),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(5, 18), box(14, 18), box(10, 8, lives=2),
            laser_turret(17, 6, LASER_SWEEP, LASER_BLINK, angle=60)],
        2: [box(5, 18), box(14, 18), box(10, 8, lives=2), box(4, 5),
            laser_turret(17, 6, LASER_SWEEP, LASER_BLINK, angle=60)],
        3: [box(5, 18, lives=2), box(14, 18), box(10, 8, lives=2), box(4, 5), box(15, 3),
            laser_turret(17, 6, LASER_SWEEP, LASER_BLINK, angle=60),
            laser_turret(2, 10, LASER_SWEEP, LASER_BLINK, angle=-60)],
    },
)

L14_chestlevel = Layout(
    "L14_chestlevel",
    room(),
    common=coins(10, 22, 10, 12, 6) + coins(4, 20, 4, 6, 8) + coins(15, 20, 15, 6, 8)
    + [coin_box(7, 9), coin_box(12, 9), coin_box(10, 16), diamond(9, 3), diamond(10, 3),
       diamond(11, 3), move_box(7, 13), move_box(12, 13),
       laser_turret(10, 1, [(3, 30, 1), (3, -60, 1), (3, 30, 1)], [(0.8, 2.5)])],
    variants={
        1: [box(10, 6, lives=2)],
        2: [box(10, 6, lives=2), box(3, 3)],
        3: [box(10, 6, lives=3), box(3, 3), box(16, 3)],
    },
)

# ---- Big level 15: trees as cover; bank shots; rabbits and teleporters; a key -------------------

L15_1 = Layout(
    "L15_1",
    room(wall=[(1, 9, 8, 9), (12, 9, 18, 9), (9, 5, 11, 5)]),
    common=[tree(3, 14), tree(16, 14), tree(5, 20), tree(14, 20)]
    + coins(10, 22, 10, 17, 3) + coins(10, 8, 10, 6, 2) + [key(17, 3)],
    variants={
        1: [box(10, 14), box(10, 3), rabbit(4, 4, legs=[(3, 0, 1.5, 0.5), (-3, 0, 1.5, 0.5)])],
        2: [box(10, 14), box(10, 3), rabbit(4, 4, legs=[(3, 0, 1.5, 0.5), (-3, 0, 1.5, 0.5)]),
            box(16, 6)],
        3: [box(10, 14, lives=2), box(10, 3, lives=2),
            rabbit(4, 4, legs=[(3, 0, 1, 0.3), (-3, 0, 1, 0.3)]), box(16, 6)],
    },
)

L15_2 = Layout(
    "L15_2",
    room(wall=[(1, 13, 18, 13)], floor=[(9, 13, 10, 13)], skill=[(15, 4, 18, 4)]),
    common=teleporters(2, 22, 17, 10) + [tree(6, 17), tree(13, 17)] + coins(10, 22, 10, 16, 3)
    + coins(5, 7, 14, 7, 4),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(15, 22), box(5, 5), rabbit(10, 9, legs=[(-4, 0, 2, 0.5), (4, 0, 2, 0.5)])],
        2: [box(15, 22), box(5, 5), box(14, 4),
            rabbit(10, 9, legs=[(-4, 0, 2, 0.5), (4, 0, 2, 0.5)])],
        3: [box(15, 22, lives=2), box(5, 5), box(14, 4, lives=2),
            rabbit(10, 9, legs=[(-5, 0, 1.5, 0.3), (5, 0, 1.5, 0.3)])],
    },
)

L15_chestlevel = Layout(
    "L15_chestlevel",
    room(wall=[(5, 8, 14, 8)]),
    common=[tree(2, 26), tree(17, 26), tree(2, 12), tree(17, 12)] + teleporters(4, 22, 10, 4)
    + coins(15, 22, 15, 10, 7) + coins(4, 19, 4, 10, 5) + coins(6, 4, 14, 4, 5)
    + [coin_box(7, 12), coin_box(12, 12), coin_box(10, 16), diamond(2, 2), diamond(17, 2)],
    variants={
        1: [box(10, 10, lives=2)],
        2: [box(10, 10, lives=2), box(6, 2)],
        3: [box(10, 10, lives=3), box(6, 2), box(14, 2)],
    },
)

# ---- Big level 16: spikes and cannons; bank shots round a central block ------------------------

L16_1 = Layout(
    "L16_1",
    room(wall=[(7, 10, 12, 14)]),
    common=[cannon(3, 22, 0), tree(16, 22)] + spikes(1, 4, 1) + spikes(15, 18, 1)
    + coins(3, 19, 3, 15, 3) + coins(10, 22, 10, 18, 3),
    variants={
        1: [box(10, 17), box(10, 6)],
        2: [box(10, 17), box(10, 6), box(16, 8)],
        3: [box(10, 17, lives=2), box(10, 6, lives=2), box(16, 8), box(4, 8)]
        + [spike(8, 1), spike(11, 1)],
    },
)

L16_2 = Layout(
    "L16_2",
    room(wall=[(1, 11, 5, 11), (14, 11, 18, 11)], skill=[(1, 4, 4, 4)]),
    common=[cannon(16, 20, -20), tree(3, 20)] + [spike(1, 28), spike(18, 28)]
    + coins(10, 22, 10, 17, 3) + coins(7, 8, 12, 8, 3),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 15), box(10, 5, lives=2), box(16, 7)],
        2: [box(10, 15), box(10, 5, lives=2), box(16, 7), box(3, 7)]
        + [spike(2, 28), spike(17, 28)],
        3: [box(10, 15, lives=2), box(10, 5, lives=2), box(16, 7), box(3, 7), box(13, 3)]
        + spikes(1, 3, 28) + spikes(16, 18, 28),
    },
)

L16_chestlevel = Layout(
    "L16_chestlevel",
    room(),
    common=[cannon(3, 24, 30), cannon(16, 24, -30), cannon(10, 12, 0)]
    + coins(5, 20, 9, 13, 5) + coins(14, 20, 10, 13, 5) + coins(10, 10, 10, 4, 4)
    + [coin_box(4, 6), coin_box(15, 6), coin_box(10, 18), diamond(3, 2), diamond(16, 2),
       tree(2, 14), tree(17, 14)],
    variants={
        1: [box(10, 2, lives=2)],
        2: [box(10, 2, lives=2), box(6, 9)],
        3: [box(10, 2, lives=3), box(6, 9), box(14, 9)],
    },
)

# ---- Big level 17: ice and moving walls; a key ---------------------------------------------------

L17_1 = Layout(
    "L17_1",
    room(wall=[(1, 12, 6, 12), (13, 12, 18, 12)], ice=[(1, 13, 3, 13), (16, 13, 18, 13)]),
    common=[tree(4, 18), tree(15, 18)] + coins(10, 22, 10, 17, 3) + coins(10, 9, 10, 6, 2)
    + [key(2, 3)],
    variants={
        1: [box(10, 15), box(10, 4), move_wall(8, 12, SWAY3)],
        2: [box(10, 15), box(6, 4), box(14, 4), move_wall(8, 12, SWAY3)],
        3: [box(10, 15, lives=2), box(6, 4), box(14, 4), box(16, 8),
            move_wall(8, 12, [(3, 0, 1, 0.3), (-3, 0, 1, 0.3)])],
    },
)

L17_2 = Layout(
    "L17_2",
    room(wall=[(8, 14, 11, 14)], ice=[(8, 15, 11, 15)], skill=[(15, 4, 18, 4)]),
    common=coins(3, 22, 3, 16, 4) + coins(16, 22, 16, 16, 4) + coins(10, 11, 10, 8, 2),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 19), box(10, 5, lives=2), move_wall(10, 9, [(4, 0, 1.5, 0.5), (-4, 0, 1.5, 0.5)])],
        2: [box(10, 19), box(10, 5, lives=2), box(4, 6),
            move_wall(10, 9, [(4, 0, 1.5, 0.5), (-4, 0, 1.5, 0.5)])],
        3: [box(10, 19, lives=2), box(10, 5, lives=2), box(4, 6), box(15, 11),
            move_wall(10, 9, [(4, 0, 1, 0.3), (-4, 0, 1, 0.3)])]
        + [ice(c, 3) for c in (7, 8, 12, 13)],
    },
)

L17_chestlevel = Layout(
    "L17_chestlevel",
    room(ice=[(1, 27, 3, 28), (16, 27, 18, 28)]),
    common=coins(10, 22, 10, 14, 5) + coins(3, 22, 3, 6, 9) + coins(16, 22, 16, 6, 9)
    + [coin_box(6, 4), coin_box(13, 4), coin_box(10, 10), diamond(6, 16), diamond(13, 16),
       move_wall(10, 12, [(5, 0, 2, 0.5), (-5, 0, 2, 0.5)]), tree(2, 2), tree(17, 2)],
    variants={
        1: [box(10, 6, lives=2)],
        2: [box(10, 6, lives=2), box(6, 19)],
        3: [box(10, 6, lives=3), box(6, 19), box(14, 19)],
    },
)

# ---- Big level 18: saws and crates ---------------------------------------------------------------

L18_1 = Layout(
    "L18_1",
    room(crate=[(1, 11, 6, 11), (13, 11, 18, 11)]),
    common=[tree(3, 20), tree(16, 20)] + coins(10, 22, 10, 17, 3) + coins(4, 8, 15, 8, 4),
    variants={
        1: [box(10, 15), box(10, 4), barrier(6, 7, [(0, 0), (7, 0)], speed=3)],
        2: [box(10, 15), box(6, 4), box(14, 4), barrier(6, 7, [(0, 0), (7, 0)], speed=3)],
        3: [box(10, 15, lives=2), box(6, 4), box(14, 4), box(3, 14), box(16, 14),
            barrier(6, 7, [(0, 0), (7, 0)], speed=4)],
    },
)

L18_2 = Layout(
    "L18_2",
    room(wall=[(6, 9, 13, 9)], crate=[(6, 10, 13, 10)], skill=[(1, 4, 4, 4)]),
    common=coins(10, 22, 10, 17, 3) + coins(3, 14, 16, 14, 5),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 13), box(10, 5, lives=2), barrier(3, 17, [(0, 0), (0, -4)], speed=2)],
        2: [box(10, 13), box(10, 5, lives=2), box(16, 6),
            barrier(3, 17, [(0, 0), (0, -4)], speed=2)],
        3: [box(10, 13, lives=2), box(10, 5, lives=2), box(16, 6), box(3, 6),
            barrier(3, 17, [(0, 0), (0, -4)], speed=3),
            barrier(16, 13, [(0, 0), (0, 4)], speed=3)],
    },
)

L18_chestlevel = Layout(
    "L18_chestlevel",
    room(crate=[(3, 8, 16, 8), (3, 18, 6, 18), (13, 18, 16, 18)]),
    common=coins(10, 22, 10, 11, 6) + coins(4, 5, 15, 5, 6) + coins(2, 16, 2, 10, 4)
    + coins(17, 16, 17, 10, 4)
    + [coin_box(6, 13), coin_box(13, 13), coin_box(10, 2), diamond(4, 20), diamond(15, 20)],
    variants={
        1: [box(10, 14, lives=2)],
        2: [box(10, 14, lives=2), box(5, 3)],
        3: [box(10, 14, lives=3), box(5, 3), box(14, 3)],
    },
)

# ---- Big level 19: water, bridges and teleporters; a key -------------------------------------------

L19_1 = Layout(
    "L19_1",
    room(water=[(1, 12, 18, 13)], bridge=[(9, 12, 10, 13)]),
    common=teleporters(3, 20, 16, 6) + coins(10, 22, 10, 17, 3) + coins(6, 8, 13, 8, 4)
    + [key(3, 3), tree(16, 20)],
    variants={
        1: [box(10, 16), box(10, 5)],
        2: [box(10, 16), box(10, 5), box(5, 4)],
        3: [box(10, 16, lives=2), box(10, 5, lives=2), box(5, 4), box(15, 3)],
    },
)

L19_2 = Layout(
    "L19_2",
    room(water=[(1, 14, 5, 16), (14, 14, 18, 16)], bridge=[(3, 14, 3, 16)],
         skill=[(15, 4, 18, 4)]),
    common=teleporters(16, 22, 4, 10) + coins(10, 22, 10, 18, 3) + coins(7, 11, 12, 11, 3),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 18), box(10, 6, lives=2), box(3, 22)],
        2: [box(10, 18), box(10, 6, lives=2), box(3, 22), box(15, 9)],
        3: [box(10, 18, lives=2), box(10, 6, lives=2), box(3, 22), box(15, 9), box(5, 4),
            move_wall(10, 12, [(3, 0, 1.2, 0.4), (-3, 0, 1.2, 0.4)])],
    },
)

L19_chestlevel = Layout(
    "L19_chestlevel",
    room(water=[(1, 12, 6, 13), (13, 12, 18, 13)], bridge=[(1, 12, 6, 13)]),
    common=teleporters(16, 24, 3, 4) + coins(10, 22, 10, 15, 4) + coins(3, 10, 16, 10, 8)
    + coins(6, 4, 13, 4, 5)
    + [coin_box(16, 7), coin_box(10, 7), coin_box(4, 17), diamond(2, 16), diamond(17, 16)],
    variants={
        1: [box(10, 2, lives=2)],
        2: [box(10, 2, lives=2), box(14, 17)],
        3: [box(10, 2, lives=3), box(14, 17), box(6, 7, lives=2)],
    },
)

LAYOUTS = [L13_1, L13_2, L13_chestlevel, L14_1, L14_2, L14_chestlevel, L15_1, L15_2,
           L15_chestlevel, L16_1, L16_2, L16_chestlevel, L17_1, L17_2, L17_chestlevel, L18_1,
           L18_2, L18_chestlevel, L19_1, L19_2, L19_chestlevel]
