"""The layouts of big levels 27 to 33, drawn as tmx.py reads them.

The last stretch before the endless mode, three or more mechanics per layout: 27 saws, moving
walls and ice; 28 a diamond level of cannons, lasers and trees (the skill chest follows its
bonus); 29 water, bridges, pushed boxes and rabbits; 30 a breather of bank shots and a
teleporter; 31 teleporters, saws, a bullet turret and crates; 32 moving walls, ice, thorns,
cannons and a laser (the skill chest follows its bonus); 33 the finale, a bit of everything.
Keys lie in big levels 27, 29, 31 and 33. Variant 1 (Easy) has the fewest targets and the most
room, 2 (Normal) adds a target or a hazard, 3 (Hard) moves a target behind a bank shot, adds
lives or a moving part.
"""

from layout_patterns import (BURST, FAN, LASER_BLINK, LASER_LAZY, LASER_LAZY_BLINK, LASER_STILL,
                             LASER_SWEEP, SWAY3, SWAY3_FAST, SWAY4, SWAY4_FAST, SWAY5, SWEEP)
from tmx import (Layout, barrier, box, bullet_turret, cannon, coin_box, coins, crate, diamond, ice,
                 key, laser_turret, move_box, move_wall, rabbit, room, skill_box, spike, spikes,
                 teleporters, tree)

# ---- Big level 27: saws, moving walls and ice; a key --------------------------------------------

L27_1 = Layout(
    "L27_1",
    room(wall=[(1, 12, 4, 12), (15, 12, 18, 12)], ice=[(6, 16, 13, 17)]),
    common=coins(10, 22, 10, 19, 2) + coins(3, 9, 3, 5, 3) + coins(16, 9, 16, 5, 3)
    + [key(17, 2)],
    variants={
        1: [box(10, 15), box(10, 5), move_wall(10, 12, SWAY3)],
        2: [box(10, 15), box(6, 4), box(14, 4), move_wall(10, 12, SWAY3),
            barrier(5, 8, [(0, 0), (9, 0)], speed=3, loop=False)],
        3: [box(10, 15, lives=2), box(6, 4), box(14, 4, lives=2), box(3, 7),
            move_wall(10, 12, SWAY3_FAST),
            barrier(5, 8, [(0, 0), (9, 0)], speed=4, loop=False)],
    },
)

L27_2 = Layout(
    "L27_2",
    room(wall=[(8, 13, 11, 13)], ice=[(1, 20, 4, 22), (15, 20, 18, 22)], skill=[(1, 4, 4, 4)]),
    common=coins(4, 17, 15, 17, 4) + coins(10, 10, 10, 7, 2) + coins(10, 23, 10, 21, 2),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(5, 15), box(14, 15), box(10, 4, lives=2), move_wall(10, 9, SWAY4)],
        2: [box(5, 15), box(14, 15), box(10, 4, lives=2), box(16, 7),
            move_wall(10, 9, SWAY4), barrier(3, 11, [(0, 0), (0, -5)], speed=2, loop=False)],
        3: [box(5, 15, lives=2), box(14, 15), box(10, 4, lives=2), box(16, 7), box(3, 4),
            move_wall(10, 9, SWAY4_FAST), barrier(3, 11, [(0, 0), (0, -5)], speed=3, loop=False),
            barrier(12, 19, [(0, 0), (-4, 0)], speed=2, loop=False)],
    },
)

L27_chestlevel = Layout(
    "L27_chestlevel",
    room(ice=[(1, 18, 18, 18)]),
    common=coins(10, 22, 10, 15, 4) + coins(3, 16, 3, 4, 7) + coins(16, 16, 16, 4, 7)
    + coins(6, 11, 13, 11, 6)
    + [coin_box(6, 8), coin_box(13, 8), coin_box(10, 2), diamond(2, 21), diamond(17, 21),
       move_wall(10, 14, SWAY5), barrier(6, 6, [(0, 0), (7, 0)], speed=2, loop=False)],
    variants={
        1: [box(10, 4, lives=2)],
        2: [box(10, 4, lives=2), box(5, 13)],
        3: [box(10, 4, lives=3), box(5, 13), box(14, 13, lives=2)],
    },
)

# ---- Big level 28: cannons, lasers and trees (a diamond level) ----------------------------------

L28_1 = Layout(
    "L28_1",
    room(wall=[(1, 11, 13, 11)]),
    common=[cannon(16, 21, 0), tree(4, 16), tree(9, 16)] + coins(16, 18, 16, 14, 3)
    + coins(10, 22, 10, 19, 2) + coins(5, 7, 10, 7, 3),
    variants={
        1: [box(6, 19), box(6, 5)],
        2: [box(6, 19), box(6, 5), box(11, 3),
            laser_turret(12, 1, LASER_SWEEP, LASER_BLINK)],
        3: [box(6, 19, lives=2), box(4, 5), box(11, 3, lives=2),
            laser_turret(1, 1, LASER_STILL, LASER_BLINK)],
    },
)

L28_2 = Layout(
    "L28_2",
    room(wall=[(6, 14, 13, 14)], skill=[(15, 4, 18, 4)]),
    common=[cannon(3, 21, 20), cannon(16, 10, 270), tree(10, 19)] + coins(5, 18, 5, 15, 2)
    + coins(6, 7, 12, 7, 4),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(14, 19), box(8, 10), box(10, 4)],
        2: [box(14, 19), box(8, 10), box(10, 4),
            laser_turret(17, 17, LASER_SWEEP, LASER_BLINK, angle=90)],
        3: [box(14, 19, lives=2), box(8, 10, lives=2), box(12, 4, lives=2), box(3, 4),
            laser_turret(17, 17, LASER_SWEEP, LASER_BLINK, angle=90)],
    },
)

L28_chestlevel = Layout(
    "L28_chestlevel",
    room(),
    common=[cannon(4, 23, 25), cannon(15, 23, -25), cannon(10, 11, 0)]
    + [tree(2, 15), tree(17, 15), tree(2, 6), tree(17, 6)]
    + coins(5, 20, 9, 13, 5) + coins(14, 20, 10, 13, 5) + coins(10, 9, 10, 5, 3)
    + [coin_box(4, 9), coin_box(15, 9), coin_box(10, 17), diamond(8, 3), diamond(12, 3),
       laser_turret(10, 1, LASER_LAZY, LASER_LAZY_BLINK)],
    variants={
        1: [box(10, 3, lives=2)],
        2: [box(10, 3, lives=2), box(6, 7)],
        3: [box(10, 3, lives=3), box(6, 7), box(14, 7)],
    },
)

# ---- Big level 29: water, bridges, pushed boxes and rabbits; a key ------------------------------

L29_1 = Layout(
    "L29_1",
    room(water=[(1, 12, 7, 13), (12, 12, 18, 13)], bridge=[(4, 12, 6, 13)]),
    common=[move_box(5, 17), move_box(14, 17)] + coins(10, 22, 10, 16, 3)
    + coins(6, 8, 13, 8, 4) + [key(2, 3)],
    variants={
        1: [box(10, 19), rabbit(10, 5, legs=SWAY4)],
        2: [box(10, 19), rabbit(10, 5, legs=SWAY4), box(16, 4)],
        3: [box(10, 19, lives=2), rabbit(10, 5, lives=2, legs=SWAY4_FAST), box(16, 4),
            box(4, 9)],
    },
)

L29_2 = Layout(
    "L29_2",
    room(water=[(1, 15, 5, 17), (14, 15, 18, 17)], bridge=[(14, 15, 15, 17)],
         wall=[(8, 10, 11, 10)], skill=[(1, 4, 4, 4)]),
    common=[move_box(8, 14), move_box(11, 14)] + coins(10, 22, 10, 18, 3)
    + coins(16, 13, 16, 9, 3),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(4, 21), box(15, 21), rabbit(10, 6, legs=SWAY4)],
        2: [box(4, 21), box(15, 21), rabbit(10, 6, legs=SWAY4), box(16, 3)],
        3: [box(4, 21, lives=2), box(15, 21), rabbit(10, 6, legs=SWAY5),
            box(16, 3)],
    },
)

L29_chestlevel = Layout(
    "L29_chestlevel",
    room(water=[(1, 13, 18, 14)], bridge=[(1, 13, 18, 14)]),
    common=[move_box(c, 18) for c in (4, 8, 11, 15)] + coins(10, 22, 10, 15, 4)
    + coins(3, 11, 16, 11, 8) + coins(6, 5, 13, 5, 5)
    + [coin_box(3, 3), coin_box(16, 3), coin_box(10, 8), diamond(2, 16), diamond(17, 16),
       rabbit(10, 2, legs=SWAY5)],
    variants={
        1: [box(10, 7, lives=2)],
        2: [box(10, 7, lives=2), box(5, 21)],
        3: [box(10, 7, lives=3), box(5, 21), box(14, 21)],
    },
)

# ---- Big level 30: a breather of bank shots and a teleporter ------------------------------------

L30_1 = Layout(
    "L30_1",
    room(wall=[(1, 12, 7, 12), (12, 12, 18, 12)]),
    common=coins(10, 22, 10, 15, 4) + coins(4, 9, 15, 9, 4) + [tree(4, 18), tree(15, 18)],
    variants={
        1: [box(10, 16), box(10, 5)],
        2: [box(10, 16), box(5, 5), box(14, 5)],
        3: [box(10, 16), box(5, 4), box(14, 4), box(3, 9)],
    },
)

L30_2 = Layout(
    "L30_2",
    room(wall=[(1, 14, 18, 14)], floor=[(9, 14, 10, 14)], skill=[(15, 4, 18, 4)]),
    common=teleporters(3, 22, 16, 10) + coins(10, 22, 10, 17, 3) + coins(6, 7, 13, 7, 4),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(16, 20), box(10, 5, lives=2)],
        2: [box(16, 20), box(10, 5, lives=2), box(4, 9)],
        3: [box(16, 20), box(10, 5, lives=2), box(4, 9), box(14, 3)],
    },
)

L30_chestlevel = Layout(
    "L30_chestlevel",
    room(wall=[(6, 13, 13, 13)]),
    common=teleporters(3, 24, 16, 4) + coins(10, 22, 10, 16, 4) + coins(3, 21, 3, 7, 8)
    + coins(16, 21, 16, 7, 8) + coins(6, 9, 13, 9, 6)
    + [coin_box(6, 4), coin_box(13, 4), coin_box(10, 11), coin_box(10, 19),
       diamond(2, 2), diamond(17, 2)],
    variants={
        1: [box(10, 6, lives=2)],
        2: [box(10, 6, lives=2), box(5, 17)],
        3: [box(10, 6, lives=3), box(5, 17), box(14, 17)],
    },
)

# ---- Big level 31: teleporters, saws, a bullet turret and crates; a key -------------------------

L31_1 = Layout(
    "L31_1",
    room(wall=[(1, 13, 18, 13)], floor=[(9, 13, 10, 13)], crate=[(6, 8, 13, 8)]),
    common=teleporters(16, 21, 3, 10) + coins(10, 22, 10, 16, 3) + coins(7, 5, 12, 5, 3)
    + [key(17, 3)],
    variants={
        1: [box(10, 17), box(10, 4), barrier(5, 11, [(0, 0), (9, 0)], speed=3, loop=False)],
        2: [box(10, 17), box(6, 4), box(14, 4),
            barrier(5, 11, [(0, 0), (9, 0)], speed=3, loop=False),
            bullet_turret(17, 7, SWEEP, BURST, angle=60)],
        3: [box(10, 17, lives=2), box(6, 4), box(14, 4, lives=2),
            barrier(5, 11, [(0, 0), (9, 0)], speed=4, loop=False),
            bullet_turret(17, 7, SWEEP, BURST, angle=60)],
    },
)

L31_2 = Layout(
    "L31_2",
    room(crate=[(1, 12, 5, 12), (14, 12, 18, 12)], wall=[(8, 7, 11, 7)],
         skill=[(1, 4, 4, 4)]),
    common=teleporters(10, 22, 10, 4) + coins(4, 19, 15, 19, 4) + coins(3, 10, 3, 8, 2)
    + coins(16, 10, 16, 8, 2),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(5, 16), box(14, 16), box(10, 10, lives=2),
            barrier(6, 14, [(0, 0), (7, 0)], speed=2, loop=False)],
        2: [box(5, 16), box(14, 16), box(10, 10, lives=2), box(16, 3),
            barrier(6, 14, [(0, 0), (7, 0)], speed=3, loop=False),
            bullet_turret(2, 9, SWEEP, BURST, angle=-90)],
        3: [box(5, 16, lives=2), box(14, 16), box(10, 10, lives=2), box(16, 3),
            barrier(6, 14, [(0, 0), (7, 0)], speed=3, loop=False),
            bullet_turret(2, 9, SWEEP, FAN, angle=-90)],
    },
)

L31_chestlevel = Layout(
    "L31_chestlevel",
    room(crate=[(3, 9, 16, 9), (3, 17, 6, 17), (13, 17, 16, 17)]),
    common=teleporters(2, 24, 17, 3) + teleporters(17, 24, 2, 3, group=2)
    + coins(10, 22, 10, 11, 6) + coins(4, 6, 15, 6, 6) + coins(4, 14, 15, 14, 6)
    + [coin_box(6, 12), coin_box(13, 12), coin_box(10, 3), diamond(4, 20), diamond(15, 20),
       barrier(7, 19, [(0, 0), (5, 0)], speed=2, loop=False)],
    variants={
        1: [box(10, 13, lives=2)],
        2: [box(10, 13, lives=2), box(6, 3)],
        3: [box(10, 13, lives=3), box(6, 3), box(14, 3, lives=2)],
    },
)

# ---- Big level 32: moving walls, ice, thorns, cannons and a laser -------------------------------

L32_1 = Layout(
    "L32_1",
    room(wall=[(1, 12, 12, 12)], ice=[(1, 13, 12, 13)]),
    common=[cannon(16, 22, 0)] + spikes(1, 3, 1) + coins(16, 19, 16, 14, 3)
    + coins(10, 22, 10, 18, 3) + coins(6, 6, 11, 6, 3),
    variants={
        1: [box(6, 18), box(8, 5), move_wall(8, 9, SWAY3)],
        2: [box(6, 18), box(8, 5), box(13, 3), move_wall(8, 9, SWAY3),
            laser_turret(2, 7, LASER_SWEEP, LASER_BLINK, angle=-90)],
        3: [box(6, 18, lives=2), box(8, 5, lives=2), box(13, 3), box(4, 4),
            move_wall(8, 9, SWAY3_FAST),
            laser_turret(2, 7, LASER_SWEEP, LASER_BLINK, angle=-90)] + spikes(4, 6, 1),
    },
)

L32_2 = Layout(
    "L32_2",
    room(wall=[(1, 11, 5, 11), (14, 11, 18, 11)], ice=[(6, 15, 13, 16)],
         skill=[(15, 4, 18, 4)]),
    common=[cannon(3, 20, 10)] + [spike(1, 28), spike(18, 28)] + coins(10, 22, 10, 18, 3)
    + coins(7, 8, 12, 8, 3),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 14), box(10, 4, lives=2), box(16, 7), move_wall(10, 11, SWAY3)],
        2: [box(10, 14), box(10, 4, lives=2), box(16, 7), box(3, 7), move_wall(10, 11, SWAY3),
            laser_turret(17, 2, LASER_SWEEP, LASER_BLINK, angle=45)],
        3: [box(10, 14, lives=2), box(10, 4, lives=2), box(16, 7, lives=2), box(3, 7),
            move_wall(10, 11, SWAY3), laser_turret(17, 1, LASER_STILL, LASER_BLINK)]
        + spikes(1, 3, 28) + spikes(16, 18, 28),
    },
)

L32_chestlevel = Layout(
    "L32_chestlevel",
    room(ice=[(1, 20, 5, 21), (14, 20, 18, 21)]),
    common=[cannon(4, 24, 20), cannon(15, 24, -20)] + coins(5, 20, 8, 10, 5)
    + coins(14, 20, 11, 10, 5) + coins(4, 5, 15, 5, 8)
    + [coin_box(3, 9), coin_box(16, 9), coin_box(10, 14), diamond(7, 2), diamond(12, 2),
       move_wall(10, 8, SWAY5)],
    variants={
        1: [box(10, 3, lives=2)],
        2: [box(10, 3, lives=2), box(4, 16)],
        3: [box(10, 3, lives=3), box(4, 16), box(15, 16, lives=2)],
    },
)

# ---- Big level 33: the finale, a bit of everything; a key ---------------------------------------

L33_1 = Layout(
    "L33_1",
    room(water=[(1, 13, 6, 14), (13, 13, 18, 14)], crate=[(7, 13, 12, 13)],
         wall=[(8, 7, 11, 7)]),
    common=teleporters(3, 21, 16, 4) + [move_box(5, 18), tree(15, 18)]
    + coins(10, 22, 10, 16, 3) + coins(3, 10, 3, 5, 3) + [key(10, 3)],
    variants={
        1: [box(10, 17), box(10, 10), box(13, 3)],
        2: [box(10, 17), box(10, 10), box(13, 3), box(6, 4),
            barrier(5, 9, [(0, 0), (9, 0)], speed=3, loop=False)],
        3: [box(10, 17, lives=2), box(10, 10, lives=2), box(13, 3), box(6, 4),
            barrier(5, 9, [(0, 0), (9, 0)], speed=4, loop=False),
            bullet_turret(2, 2, SWEEP, BURST, angle=-45)],
    },
)

L33_2 = Layout(
    "L33_2",
    room(wall=[(1, 12, 6, 12), (13, 12, 18, 12)], water=[(8, 16, 11, 17)],
         ice=[(1, 19, 4, 20), (15, 19, 18, 20)], skill=[(1, 4, 4, 4)]),
    common=[cannon(16, 23, -15), move_box(7, 19), move_box(12, 19)]
    + coins(10, 22, 10, 19, 2) + coins(4, 15, 15, 15, 4) + coins(8, 6, 11, 6, 2),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(4, 22), box(10, 14), box(10, 4, lives=2), move_wall(10, 12, SWAY3)],
        2: [box(4, 22), box(10, 14), box(10, 4, lives=2), box(16, 8),
            move_wall(10, 12, SWAY3), laser_turret(17, 2, LASER_SWEEP, LASER_BLINK, angle=45)],
        3: [box(4, 22, lives=2), box(10, 14), box(10, 4, lives=2), box(16, 8),
            move_wall(10, 12, SWAY3_FAST),
            laser_turret(17, 2, LASER_SWEEP, LASER_LAZY_BLINK, angle=45)] + spikes(6, 7, 1),
    },
)

L33_chestlevel = Layout(
    "L33_chestlevel",
    room(water=[(1, 12, 4, 13), (15, 12, 18, 13)], bridge=[(5, 12, 14, 13)],
         crate=[(3, 6, 6, 6), (13, 6, 16, 6)]),
    common=teleporters(3, 24, 16, 3) + [cannon(16, 24, -10), tree(2, 17), tree(17, 17)]
    + coins(10, 22, 10, 15, 4) + coins(3, 10, 16, 10, 8) + coins(7, 3, 12, 3, 4)
    + [coin_box(4, 4), coin_box(15, 4), coin_box(10, 8), coin_box(10, 18),
       diamond(2, 20), diamond(17, 20), diamond(10, 2),
       move_wall(10, 15, SWAY5), rabbit(5, 8, legs=SWAY3)],
    variants={
        1: [box(10, 5, lives=2)],
        2: [box(10, 5, lives=2), box(6, 17)],
        3: [box(10, 5, lives=3), box(6, 17), box(13, 17, lives=2)],
    },
)

LAYOUTS = [L27_1, L27_2, L27_chestlevel, L28_1, L28_2, L28_chestlevel, L29_1, L29_2,
           L29_chestlevel, L30_1, L30_2, L30_chestlevel, L31_1, L31_2, L31_chestlevel, L32_1,
           L32_2, L32_chestlevel, L33_1, L33_2, L33_chestlevel]
