"""The layouts of big levels 6 to 12, drawn as tmx.py reads them.

Each big level brings one object on its own in its first layout and combines it with the one
before in its second: 6 moving walls (with water), 7 teleporters (a diamond level: its boxes
turn into diamond boxes), 8 ice ground (with teleporters), 9 saws walking a route (with ice),
10 cannons that fire the ball on (with saws), 11 crates and bridges that break (with cannons),
12 bullet turrets (with breakables; the skill chest follows its bonus). Keys lie in big levels
7, 9 and 11. Variant 1 (Easy) has the fewest targets and the most room, 2 (Normal) adds a
target or a hazard, 3 (Hard) moves a target behind a bank shot, adds lives or a moving part.
"""

from tmx import (Layout, barrier, box, bullet_turret, cannon, coin_box, coins, crate, diamond,
                 ice, key, move_wall, rabbit, room, skill_box, spike, spikes, teleporters)

# Routes: legs of (dx, dy, seconds, wait first), y up.
SWAY3 = [(3, 0, 1.5, 0.5), (-3, 0, 1.5, 0.5)]
SWAY4_FAST = [(4, 0, 1, 0.3), (-4, 0, 1, 0.3)]

# ---- Big level 6: moving walls, with water ---------------------------------------------------

L06_1 = Layout(
    "L06_1",
    room(wall=[(1, 12, 6, 12), (13, 12, 18, 12)]),
    common=coins(10, 22, 10, 18, 3) + coins(8, 9, 12, 9, 3),
    variants={
        1: [box(10, 16), box(10, 5), move_wall(8, 12, SWAY3)],
        2: [box(10, 16), box(7, 5), box(13, 5, lives=2), move_wall(8, 12, SWAY3)],
        3: [box(10, 16), box(7, 4), box(13, 4, lives=2), box(3, 9),
            move_wall(8, 12, [(3, 0, 1, 0.3), (-3, 0, 1, 0.3)])],
    },
)

L06_2 = Layout(
    "L06_2",
    room(water=[(1, 14, 5, 16), (14, 14, 18, 16)], skill=[(15, 4, 18, 4)]),
    common=coins(10, 22, 10, 18, 3) + coins(4, 11, 4, 8, 2) + coins(15, 11, 15, 8, 2),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 19), box(10, 6, lives=2), move_wall(10, 10, SWAY4_FAST)],
        2: [box(10, 19), box(10, 6, lives=2), box(3, 4), move_wall(10, 10, SWAY4_FAST)],
        3: [box(10, 19, lives=2), box(10, 5, lives=2), box(3, 4), box(16, 7),
            move_wall(10, 10, SWAY4_FAST), move_wall(5, 18, [(0, 2, 1, 0.5), (0, -2, 1, 0.5)])],
    },
)

L06_chestlevel = Layout(
    "L06_chestlevel",
    room(water=[(1, 13, 3, 14), (16, 13, 18, 14)]),
    common=coins(10, 22, 10, 12, 6) + coins(4, 20, 4, 16, 3) + coins(15, 20, 15, 16, 3)
    + coins(4, 6, 15, 6, 7) + [coin_box(3, 3), coin_box(16, 3), coin_box(10, 9),
                               diamond(2, 10), diamond(17, 10),
                               move_wall(6, 11, [(8, 0, 2, 0.5), (-8, 0, 2, 0.5)])],
    variants={
        1: [box(10, 3, lives=2)],
        2: [box(10, 3, lives=2), box(6, 16)],
        3: [box(10, 3, lives=3), box(6, 16), box(14, 16)],
    },
)

# ---- Big level 7: teleporters (a diamond level), with moving walls; a key ---------------------

L07_1 = Layout(
    "L07_1",
    room(wall=[(1, 13, 18, 13)]),
    common=teleporters(10, 17, 10, 8) + coins(10, 22, 10, 19, 2) + coins(5, 5, 15, 5, 5)
    + [key(3, 3)],
    variants={
        1: [box(5, 20), box(10, 4)],
        2: [box(5, 20), box(6, 4), box(14, 4)],
        3: [box(5, 20), box(4, 3, lives=2), box(16, 3, lives=2)],
    },
)

L07_2 = Layout(
    "L07_2",
    room(wall=[(1, 14, 8, 14), (12, 14, 18, 14), (9, 14, 11, 14)], skill=[(1, 4, 4, 4)]),
    common=teleporters(3, 22, 16, 8) + coins(10, 22, 10, 18, 3) + coins(6, 9, 12, 9, 4),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(15, 20), box(10, 5, lives=2)],
        2: [box(15, 20), box(10, 5, lives=2), box(4, 8),
            move_wall(10, 11, SWAY4_FAST)],
        3: [box(15, 20, lives=2), box(10, 4, lives=2), box(4, 8), box(16, 3),
            move_wall(10, 11, SWAY4_FAST)],
    },
)

L07_chestlevel = Layout(
    "L07_chestlevel",
    room(wall=[(6, 12, 13, 12)]),
    common=teleporters(2, 24, 17, 3) + teleporters(17, 24, 2, 3, group=2)
    + coins(3, 5, 3, 20, 8) + coins(16, 5, 16, 20, 8) + coins(7, 9, 12, 9, 6)
    + [coin_box(7, 3), coin_box(12, 3), coin_box(10, 16), diamond(9, 6), diamond(10, 6),
       diamond(11, 6)],
    variants={
        1: [box(10, 8, lives=2)],
        2: [box(10, 8, lives=2), box(5, 16)],
        3: [box(10, 8, lives=3), box(5, 16), box(14, 16, lives=2)],
    },
)

# ---- Big level 8: ice ground, with teleporters ------------------------------------------------

L08_1 = Layout(
    "L08_1",
    room(ice=[(1, 12, 6, 13), (13, 12, 18, 13), (8, 5, 11, 5)]),
    common=coins(10, 22, 10, 17, 3) + coins(3, 16, 16, 16, 5),
    variants={
        1: [box(10, 14), box(4, 7)],
        2: [box(10, 14), box(4, 7), box(15, 7)],
        3: [box(10, 14, lives=2), box(4, 7), box(15, 7)] + [ice(c, 9) for c in (9, 10)],
    },
)

L08_2 = Layout(
    "L08_2",
    room(wall=[(1, 13, 7, 13), (12, 13, 18, 13)], ice=[(8, 13, 11, 13)],
         skill=[(15, 4, 18, 4)]),
    common=teleporters(3, 20, 16, 9) + coins(10, 22, 10, 18, 3) + coins(5, 6, 12, 6, 4),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(16, 20), box(5, 8)],
        2: [box(16, 20), box(5, 8), box(10, 3, lives=2)],
        3: [box(16, 20, lives=2), box(5, 8), box(10, 3, lives=2), box(16, 5)]
        + [ice(c, 10) for c in (8, 9, 10, 11)],
    },
)

L08_chestlevel = Layout(
    "L08_chestlevel",
    room(ice=[(1, 28, 4, 28), (15, 28, 18, 28)]),
    common=teleporters(10, 19, 10, 7) + coins(3, 22, 3, 8, 8) + coins(16, 22, 16, 8, 8)
    + coins(6, 4, 13, 4, 6) + [coin_box(6, 13), coin_box(13, 13), coin_box(10, 2),
                               diamond(2, 2), diamond(17, 2)],
    variants={
        1: [box(10, 10, lives=2)],
        2: [box(10, 10, lives=2), box(6, 8)],
        3: [box(10, 10, lives=3), box(6, 8), box(14, 8, lives=2)],
    },
)

# ---- Big level 9: saws walking a route, with ice; a key -----------------------------------------

L09_1 = Layout(
    "L09_1",
    room(wall=[(4, 11, 15, 11)]),
    common=coins(10, 22, 10, 18, 3) + coins(2, 14, 2, 8, 4) + [key(17, 8)],
    variants={
        1: [box(10, 15), box(10, 6), barrier(4, 8, [(0, 0), (11, 0)], speed=3)],
        2: [box(10, 15), box(7, 5), box(13, 5), barrier(4, 8, [(0, 0), (11, 0)], speed=3)],
        3: [box(10, 15, lives=2), box(7, 4), box(13, 4), box(3, 3),
            barrier(4, 8, [(0, 0), (11, 0)], speed=4),
            barrier(6, 2, [(0, 0), (8, 0), (8, 4), (0, 4)], speed=3)],
    },
)

L09_2 = Layout(
    "L09_2",
    room(ice=[(1, 14, 4, 15), (15, 14, 18, 15)], wall=[(8, 9, 11, 9)], skill=[(1, 4, 4, 4)]),
    common=coins(10, 22, 10, 18, 3) + coins(6, 12, 13, 12, 4),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 16), box(10, 5, lives=2), barrier(7, 7, [(0, 0), (6, 0)], speed=3, loop=False)],
        2: [box(10, 16), box(10, 5, lives=2), box(16, 6),
            barrier(7, 7, [(0, 0), (6, 0)], speed=3, loop=False)],
        3: [box(10, 16, lives=2), box(10, 5, lives=2), box(16, 6), box(4, 7),
            barrier(7, 7, [(0, 0), (6, 0)], speed=4, loop=False),
            barrier(3, 19, [(0, 0), (0, 3)], speed=2, loop=False)],
    },
)

L09_chestlevel = Layout(
    "L09_chestlevel",
    room(ice=[(8, 14, 11, 14)]),
    common=coins(10, 22, 10, 16, 4) + coins(3, 20, 3, 4, 9) + coins(16, 20, 16, 4, 9)
    + coins(6, 10, 13, 10, 6) + [coin_box(6, 3), coin_box(13, 3), coin_box(10, 7),
                                 diamond(5, 16), diamond(14, 16),
                                 barrier(5, 12, [(0, 0), (9, 0)], speed=2, loop=False)],
    variants={
        1: [box(10, 4, lives=2)],
        2: [box(10, 4, lives=2), box(6, 18)],
        3: [box(10, 4, lives=3), box(6, 18), box(14, 18)],
    },
)

# ---- Big level 10: cannons that fire the ball on, with saws -------------------------------------

L10_1 = Layout(
    "L10_1",
    room(wall=[(1, 12, 14, 12)]),
    common=[cannon(16, 20, 0)] + coins(16, 17, 16, 13, 3) + coins(10, 22, 10, 19, 2),
    variants={
        1: [box(6, 17), box(6, 6)],
        2: [box(6, 17), box(6, 6), box(11, 4)],
        3: [box(6, 17), box(4, 5, lives=2), box(11, 4), box(8, 9)],
    },
)

L10_2 = Layout(
    "L10_2",
    room(wall=[(6, 13, 13, 13)], skill=[(15, 4, 18, 4)]),
    common=[cannon(3, 20, 20), cannon(16, 9, 270)] + coins(10, 22, 10, 17, 3)
    + coins(5, 6, 12, 6, 4),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 16), box(8, 9), box(10, 3)],
        2: [box(10, 16), box(8, 9), box(10, 3), barrier(4, 11, [(0, 0), (0, -4)], speed=2)],
        3: [box(10, 16, lives=2), box(8, 9), box(12, 3), box(3, 3),
            barrier(4, 11, [(0, 0), (0, -4)], speed=3),
            barrier(14, 19, [(0, 0), (4, 0)], speed=2, loop=False)],
    },
)

L10_chestlevel = Layout(
    "L10_chestlevel",
    room(),
    common=[cannon(4, 22, 15), cannon(15, 22, -15), cannon(10, 8, 180)]
    + coins(5, 19, 7, 5, 7) + coins(14, 19, 12, 5, 7) + coins(9, 12, 11, 12, 3)
    + [coin_box(3, 3), coin_box(16, 3), coin_box(10, 15), diamond(8, 2), diamond(11, 2)],
    variants={
        1: [box(10, 4, lives=2)],
        2: [box(10, 4, lives=2), box(3, 12)],
        3: [box(10, 4, lives=3), box(3, 12), box(16, 12)],
    },
)

# ---- Big level 11: crates and bridges that break, with cannons; a key -----------------------------

L11_1 = Layout(
    "L11_1",
    room(crate=[(4, 12, 15, 12)], floor=[(9, 12, 10, 12)]),
    common=coins(10, 22, 10, 17, 3) + coins(6, 7, 13, 7, 4) + [key(17, 4)],
    variants={
        1: [box(10, 15), box(10, 6)],
        2: [box(10, 15), box(6, 5), box(14, 5)],
        3: [box(10, 15, lives=2), box(6, 4), box(14, 4), box(10, 2, lives=2)]
        + [crate(c, 9) for c in range(5, 15)],
    },
)

L11_2 = Layout(
    "L11_2",
    room(water=[(1, 12, 18, 14)], bridge=[(8, 12, 11, 14)], skill=[(1, 4, 4, 4)]),
    common=[cannon(16, 20, -10)] + coins(10, 22, 10, 17, 3) + coins(9, 13, 10, 13, 2),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 16), box(10, 7, lives=2)],
        2: [box(10, 16), box(10, 7, lives=2), box(15, 5)],
        3: [box(10, 16, lives=2), box(10, 7, lives=2), box(15, 5), box(5, 5)]
        + [crate(c, 9) for c in (8, 9, 10, 11)],
    },
)

L11_chestlevel = Layout(
    "L11_chestlevel",
    room(crate=[(2, 6, 17, 6), (2, 16, 5, 19), (14, 16, 17, 19)]),
    common=coins(10, 22, 10, 9, 7) + coins(3, 3, 16, 3, 8)
    + [coin_box(4, 10), coin_box(15, 10), coin_box(10, 2), diamond(3, 14), diamond(16, 14),
       cannon(10, 26, 0)],
    variants={
        1: [box(10, 12, lives=2)],
        2: [box(10, 12, lives=2), box(6, 4)],
        3: [box(10, 12, lives=3), box(6, 4), box(13, 4, lives=2)],
    },
)

# ---- Big level 12: bullet turrets, with breakables; the skill chest follows the bonus -----------

# A turret sweeping its barrel slowly across the room below it, short bursts.
SWEEP = [(1.5, 60, 0.5), (1.5, -60, 0.5), (1.5, -60, 0.5), (1.5, 60, 0.5)]
BURST = [(0.6, 0.3, 1, 0, 1.8)]

L12_1 = Layout(
    "L12_1",
    room(wall=[(3, 8, 7, 8), (12, 8, 16, 8)]),
    common=coins(10, 22, 10, 17, 3) + coins(5, 12, 14, 12, 4),
    variants={
        1: [box(10, 15), box(5, 5), bullet_turret(10, 4, SWEEP, BURST)],
        2: [box(10, 15), box(5, 5), box(14, 5), bullet_turret(10, 4, SWEEP, BURST)],
        3: [box(10, 15, lives=2), box(5, 5), box(14, 5),
            bullet_turret(4, 11, SWEEP, BURST), bullet_turret(15, 11, SWEEP, BURST)],
    },
)

L12_2 = Layout(
    "L12_2",
    room(crate=[(1, 11, 18, 11)], floor=[(8, 11, 11, 11)], skill=[(15, 4, 18, 4)]),
    common=coins(10, 22, 10, 17, 3) + coins(3, 14, 3, 9, 3) + coins(16, 14, 16, 9, 3),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 15), box(10, 6, lives=2), bullet_turret(4, 5, SWEEP, BURST)],
        2: [box(10, 15), box(10, 6, lives=2), box(15, 7),
            bullet_turret(4, 5, SWEEP, BURST)],
        3: [box(10, 15, lives=2), box(10, 6, lives=2), box(15, 7),
            bullet_turret(4, 4, SWEEP, BURST), bullet_turret(15, 4, SWEEP, BURST)]
        + spikes(1, 3, 1) + spikes(16, 18, 1),
    },
)

L12_chestlevel = Layout(
    "L12_chestlevel",
    room(crate=[(7, 15, 12, 15)]),
    common=coins(10, 22, 10, 17, 3) + coins(3, 22, 3, 6, 8) + coins(16, 22, 16, 6, 8)
    + coins(6, 12, 13, 12, 5) + [coin_box(6, 4), coin_box(13, 4), coin_box(10, 9),
                                 diamond(2, 2), diamond(17, 2),
                                 bullet_turret(10, 2, [(2, 40, 1), (2, -80, 1), (2, 40, 1)],
                                               [(0.6, 0.3, 1, 0, 2.4)])],
    variants={
        1: [box(10, 6, lives=2)],
        2: [box(10, 6, lives=2), box(5, 17)],
        3: [box(10, 6, lives=3), box(5, 17), box(14, 17)],
    },
)

LAYOUTS = [L06_1, L06_2, L06_chestlevel, L07_1, L07_2, L07_chestlevel, L08_1, L08_2,
           L08_chestlevel, L09_1, L09_2, L09_chestlevel, L10_1, L10_2, L10_chestlevel, L11_1,
           L11_2, L11_chestlevel, L12_1, L12_2, L12_chestlevel]
