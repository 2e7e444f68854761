"""The layouts of big levels 20 to 26, drawn as tmx.py reads them.

Nothing new arrives any more: each layout mixes mechanics met before, two in big level 20 and
three or more from 21 on. 20 closes the run of trees and bank shots (pushed boxes and a turret
behind cover; the skill chest follows its bonus); 21 is a diamond level of teleporters, ice and
saws; 22 cannons over water with bridges and crates; 23 moving walls, rabbits and a laser; 24
ice, pushed boxes, water and thorns (the skill chest follows its bonus); 25 a breather of bank
shots and rabbits; 26 teleporters, bullet turrets and crates. Keys lie in big levels 21, 23 and
25. Variant 1 (Easy) has the fewest targets and the most room, 2 (Normal) adds a target or a
hazard, 3 (Hard) moves a target behind a bank shot, adds lives or a moving part.
"""

from layout_patterns import (BURST, LASER_BLINK, LASER_LAZY_BLINK, LASER_STILL, LASER_SWEEP, SWAY3,
                             SWAY3_FAST, SWAY4, SWAY4_FAST, SWAY5, SWEEP)
from tmx import (Layout, barrier, box, bullet_turret, cannon, coin_box, coins, crate, diamond, ice,
                 key, laser_turret, move_box, move_wall, rabbit, room, skill_box, spike, spikes,
                 teleporters, tree)

# ---- Big level 20: pushed boxes and a turret behind trees; long bank shots ----------------------

L20_1 = Layout(
    "L20_1",
    room(wall=[(1, 11, 6, 11), (13, 11, 18, 11), (9, 6, 10, 6)]),
    common=[tree(4, 17), tree(15, 17), move_box(8, 14), move_box(11, 14)]
    + coins(10, 22, 10, 18, 3) + coins(3, 9, 3, 5, 3) + coins(16, 9, 16, 5, 3),
    variants={
        1: [box(10, 19), box(10, 4)],
        2: [box(10, 19), box(6, 4), box(14, 4)],
        3: [box(10, 19, lives=2), box(6, 3), box(14, 3), box(10, 2, lives=2),
            bullet_turret(2, 2, SWEEP, BURST, angle=-45)],
    },
)

L20_2 = Layout(
    "L20_2",
    room(wall=[(1, 13, 5, 13), (14, 13, 18, 13)], skill=[(15, 4, 18, 4)]),
    common=[tree(7, 9), tree(12, 9), move_box(10, 16)] + coins(10, 22, 10, 19, 2)
    + coins(4, 16, 15, 16, 4) + coins(8, 5, 11, 5, 2),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(3, 19), box(16, 19), box(10, 5, lives=2),
            bullet_turret(2, 7, SWEEP, BURST, angle=-60)],
        2: [box(3, 19), box(16, 19), box(10, 5, lives=2), box(3, 4),
            bullet_turret(2, 7, SWEEP, BURST, angle=-60)],
        3: [box(3, 19, lives=2), box(16, 19), box(10, 5, lives=2), box(3, 4),
            bullet_turret(2, 7, SWEEP, BURST, angle=-60)],
    },
)

L20_chestlevel = Layout(
    "L20_chestlevel",
    room(wall=[(6, 10, 13, 10)]),
    common=[tree(2, 20), tree(17, 20), tree(2, 6), tree(17, 6)]
    + [move_box(c, 14) for c in (6, 8, 11, 13)] + coins(10, 22, 10, 16, 4)
    + coins(4, 18, 4, 8, 6) + coins(15, 18, 15, 8, 6) + coins(7, 7, 12, 7, 6)
    + [coin_box(7, 3), coin_box(12, 3), coin_box(10, 12), diamond(3, 2), diamond(16, 2)],
    variants={
        1: [box(10, 5, lives=2)],
        2: [box(10, 5, lives=2), box(4, 24)],
        3: [box(10, 5, lives=3), box(4, 24), box(15, 24)],
    },
)

# ---- Big level 21: teleporters, ice and saws (a diamond level); a key ---------------------------

L21_1 = Layout(
    "L21_1",
    room(wall=[(1, 13, 18, 13)], floor=[(9, 13, 10, 13)], ice=[(6, 18, 13, 19)]),
    common=teleporters(3, 22, 16, 9) + coins(10, 22, 10, 20, 2) + coins(5, 6, 14, 6, 4)
    + [key(17, 3)],
    variants={
        1: [box(10, 16), box(5, 8)],
        2: [box(10, 16), box(5, 8), box(10, 3),
            barrier(4, 10, [(0, 0), (10, 0)], speed=3, loop=False)],
        3: [box(10, 16, lives=2), box(5, 8), box(10, 3),
            barrier(4, 10, [(0, 0), (10, 0)], speed=4, loop=False),
            barrier(2, 15, [(0, 0), (0, 5)], speed=2, loop=False)],
    },
)

L21_2 = Layout(
    "L21_2",
    room(ice=[(1, 12, 5, 13), (14, 12, 18, 13)], wall=[(7, 9, 12, 9)], skill=[(1, 4, 4, 4)]),
    common=teleporters(16, 22, 10, 5) + coins(10, 22, 10, 18, 3) + coins(3, 16, 16, 16, 5),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 15), box(6, 4), box(14, 4)],
        2: [box(10, 15), box(6, 4), box(14, 4), box(3, 9),
            barrier(5, 7, [(0, 0), (9, 0)], speed=3, loop=False)],
        3: [box(10, 15, lives=2), box(6, 4), box(14, 4),
            barrier(5, 7, [(0, 0), (9, 0)], speed=4, loop=False)],
    },
)

L21_chestlevel = Layout(
    "L21_chestlevel",
    room(ice=[(1, 14, 18, 14)]),
    common=teleporters(3, 24, 16, 4) + teleporters(16, 24, 3, 4, group=2)
    + coins(10, 22, 10, 16, 4) + coins(3, 20, 3, 8, 7) + coins(16, 20, 16, 8, 7)
    + coins(6, 10, 13, 10, 6) + [coin_box(6, 6), coin_box(13, 6), coin_box(10, 18),
                                 diamond(9, 2), diamond(10, 2), diamond(11, 2),
                                 barrier(6, 12, [(0, 0), (7, 0)], speed=2, loop=False)],
    variants={
        1: [box(10, 7, lives=2)],
        2: [box(10, 7, lives=2), box(6, 3)],
        3: [box(10, 7, lives=3), box(6, 3), box(13, 3, lives=2)],
    },
)

# ---- Big level 22: cannons over water, bridges and crates ---------------------------------------

L22_1 = Layout(
    "L22_1",
    room(water=[(1, 12, 18, 14)], bridge=[(8, 12, 11, 14)], crate=[(7, 8, 12, 8)]),
    common=[cannon(16, 21, 0)] + coins(16, 18, 16, 15, 2) + coins(10, 22, 10, 18, 3)
    + coins(8, 5, 11, 5, 2),
    variants={
        1: [box(5, 18), box(16, 6)],
        2: [box(5, 18), box(16, 6), box(10, 4)],
        3: [box(5, 18, lives=2), box(16, 6), box(10, 4, lives=2), box(3, 4)]
        + [crate(c, 10) for c in range(13, 19)],
    },
)

L22_2 = Layout(
    "L22_2",
    room(water=[(1, 13, 5, 14), (14, 13, 18, 14)], bridge=[(3, 13, 4, 14)],
         crate=[(7, 11, 12, 11)], skill=[(15, 4, 18, 4)]),
    common=[cannon(3, 22, 15), cannon(16, 8, 270)] + coins(10, 22, 10, 18, 3)
    + coins(4, 13, 4, 9, 3),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(10, 19), box(10, 7, lives=2), box(16, 20)],
        2: [box(10, 19), box(10, 7, lives=2), box(16, 20), box(6, 4)],
        3: [box(10, 19, lives=2), box(10, 6, lives=2), box(16, 20), box(6, 4), box(13, 3)]
        + spikes(1, 2, 1) + [crate(c, 13) for c in range(8, 12)],
    },
)

L22_chestlevel = Layout(
    "L22_chestlevel",
    room(water=[(1, 13, 4, 14), (15, 13, 18, 14)], bridge=[(5, 13, 14, 14)],
         crate=[(3, 7, 16, 7)]),
    common=[cannon(4, 23, 20), cannon(15, 23, -20)] + coins(10, 22, 10, 16, 4)
    + coins(5, 20, 7, 10, 5) + coins(14, 20, 12, 10, 5) + coins(4, 4, 15, 4, 8)
    + [coin_box(10, 10), coin_box(3, 2), coin_box(16, 2), diamond(2, 17), diamond(17, 17)],
    variants={
        1: [box(10, 3, lives=2)],
        2: [box(10, 3, lives=2), box(6, 17)],
        3: [box(10, 3, lives=3), box(6, 17), box(13, 17, lives=2)],
    },
)

# ---- Big level 23: moving walls, rabbits and a laser; a key -------------------------------------

L23_1 = Layout(
    "L23_1",
    room(wall=[(1, 12, 5, 12), (13, 12, 18, 12)]),
    common=coins(10, 22, 10, 17, 3) + coins(3, 9, 3, 6, 2) + coins(16, 9, 16, 6, 2)
    + [key(2, 2)],
    variants={
        1: [box(10, 16), rabbit(10, 5, legs=SWAY4), move_wall(10, 12, SWAY3)],
        2: [box(10, 16), rabbit(10, 5, legs=SWAY4), box(16, 4), move_wall(10, 12, SWAY3),
            laser_turret(17, 2, LASER_SWEEP, LASER_LAZY_BLINK, angle=45)],
        3: [box(10, 16, lives=2), rabbit(10, 4, lives=2, legs=SWAY4_FAST), box(16, 4),
            move_wall(10, 12, SWAY3_FAST), laser_turret(17, 1, LASER_STILL, LASER_BLINK)],
    },
)

L23_2 = Layout(
    "L23_2",
    room(wall=[(8, 16, 11, 16)], skill=[(1, 4, 4, 4)]),
    common=coins(4, 22, 4, 18, 3) + coins(15, 22, 15, 18, 3) + coins(8, 8, 11, 8, 2),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 19), box(10, 12), rabbit(10, 4, legs=SWAY5),
            move_wall(10, 9, SWAY4)],
        2: [box(10, 19), box(10, 12), rabbit(10, 4, legs=SWAY5), box(16, 8),
            move_wall(10, 9, SWAY4), laser_turret(2, 12, LASER_SWEEP, LASER_BLINK, angle=-90)],
        3: [box(10, 19, lives=2), box(10, 12, lives=2), rabbit(10, 4, legs=SWAY5), box(16, 8),
            move_wall(10, 9, SWAY4_FAST),
            laser_turret(2, 12, LASER_SWEEP, LASER_BLINK, angle=-90)],
    },
)

L23_chestlevel = Layout(
    "L23_chestlevel",
    room(),
    common=coins(10, 22, 10, 14, 5) + coins(3, 22, 3, 6, 9) + coins(16, 22, 16, 6, 9)
    + coins(6, 8, 13, 8, 5)
    + [coin_box(6, 4), coin_box(13, 4), coin_box(10, 11), diamond(6, 17), diamond(13, 17),
       move_wall(10, 13, SWAY5), rabbit(10, 2, legs=SWAY5)],
    variants={
        1: [box(10, 6, lives=2)],
        2: [box(10, 6, lives=2), box(6, 20)],
        3: [box(10, 6, lives=3), box(6, 20), box(14, 20)],
    },
)

# ---- Big level 24: ice, pushed boxes, water and thorns ------------------------------------------

L24_1 = Layout(
    "L24_1",
    room(water=[(1, 14, 3, 15), (16, 14, 18, 15)], ice=[(6, 14, 13, 15)]),
    common=[move_box(7, 11), move_box(12, 11)] + coins(10, 22, 10, 18, 3)
    + coins(6, 7, 13, 7, 4),
    variants={
        1: [box(10, 18), box(10, 4)],
        2: [box(10, 18), box(5, 4), box(14, 4)] + spikes(8, 11, 1),
        3: [box(10, 18, lives=2), box(5, 4), box(14, 4)]
        + spikes(7, 12, 1),
    },
)

L24_2 = Layout(
    "L24_2",
    room(wall=[(1, 10, 6, 10), (13, 10, 18, 10)],
         ice=[(1, 18, 5, 19), (14, 18, 18, 19)], skill=[(15, 4, 18, 4)]),
    common=[move_box(6, 13), move_box(13, 13)] + coins(10, 22, 10, 17, 3)
    + coins(9, 7, 9, 4, 2) + coins(3, 15, 3, 12, 2),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(4, 21), box(15, 21), box(10, 5, lives=2)],
        2: [box(4, 21), box(15, 21), box(10, 5, lives=2), box(3, 6)],
        3: [box(4, 21), box(15, 21), box(10, 5, lives=2), box(3, 6)]
        + [spike(1, 28), spike(2, 28), spike(17, 28), spike(18, 28)],
    },
)

L24_chestlevel = Layout(
    "L24_chestlevel",
    room(water=[(1, 12, 3, 14), (16, 12, 18, 14)], ice=[(4, 12, 15, 14)]),
    common=[move_box(c, 18) for c in (5, 8, 11, 14)] + coins(10, 22, 10, 15, 4)
    + coins(4, 10, 15, 10, 8) + coins(3, 22, 3, 17, 3) + coins(16, 22, 16, 17, 3)
    + [coin_box(5, 5), coin_box(14, 5), coin_box(10, 3), diamond(2, 2), diamond(17, 2)],
    variants={
        1: [box(10, 7, lives=2)],
        2: [box(10, 7, lives=2), box(4, 3)],
        3: [box(10, 7, lives=3), box(4, 3), box(15, 3, lives=2)],
    },
)

# ---- Big level 25: a breather of bank shots and rabbits; a key ----------------------------------

L25_1 = Layout(
    "L25_1",
    room(wall=[(7, 11, 12, 11)]),
    common=coins(10, 22, 10, 15, 4) + coins(3, 12, 3, 6, 4) + coins(16, 12, 16, 6, 4)
    + [key(10, 3)],
    variants={
        1: [box(10, 14), box(10, 8)],
        2: [box(10, 14), box(7, 6), box(13, 6)],
        3: [box(10, 14), box(7, 5), box(13, 5), rabbit(10, 8, legs=SWAY3)],
    },
)

L25_2 = Layout(
    "L25_2",
    room(wall=[(1, 13, 7, 13), (12, 13, 18, 13)], skill=[(1, 4, 4, 4)]),
    common=[tree(3, 19), tree(16, 19)] + coins(10, 22, 10, 16, 4) + coins(6, 7, 13, 7, 4),
    skill=[skill_box(2, 2)],
    variants={
        1: [box(10, 18), rabbit(10, 5, legs=SWAY4)],
        2: [box(10, 18), rabbit(10, 5, legs=SWAY4), box(16, 9)],
        3: [box(10, 18), rabbit(10, 5, legs=SWAY4_FAST), box(16, 9), box(3, 9)],
    },
)

L25_chestlevel = Layout(
    "L25_chestlevel",
    room(wall=[(5, 9, 14, 9)]),
    common=coins(10, 22, 10, 12, 6) + coins(3, 22, 3, 4, 10) + coins(16, 22, 16, 4, 10)
    + coins(6, 5, 13, 5, 6) + [coin_box(6, 14), coin_box(13, 14), coin_box(10, 3),
                               coin_box(10, 18), diamond(2, 10), diamond(17, 10),
                               rabbit(10, 7, legs=SWAY3)],
    variants={
        1: [box(10, 11, lives=2)],
        2: [box(10, 11, lives=2), box(6, 2)],
        3: [box(10, 11, lives=3), box(6, 2), box(14, 2)],
    },
)

# ---- Big level 26: teleporters, bullet turrets and crates ---------------------------------------

L26_1 = Layout(
    "L26_1",
    room(wall=[(1, 12, 18, 12)], floor=[(9, 12, 10, 12)], crate=[(5, 8, 14, 8)]),
    common=teleporters(3, 21, 17, 4) + coins(10, 22, 10, 16, 3) + coins(6, 5, 13, 5, 4),
    variants={
        1: [box(10, 15), box(10, 4), bullet_turret(2, 2, SWEEP, BURST, angle=-45)],
        2: [box(10, 15), box(6, 3), box(14, 3), bullet_turret(2, 2, SWEEP, BURST, angle=-45)],
        3: [box(10, 15, lives=2), box(6, 3), box(14, 3), box(16, 17),
            bullet_turret(2, 2, SWEEP, BURST, angle=-45)] + [crate(c, 10) for c in range(6, 14)],
    },
)

L26_2 = Layout(
    "L26_2",
    room(crate=[(1, 14, 6, 14), (13, 14, 18, 14)], wall=[(8, 9, 11, 9)],
         skill=[(15, 4, 18, 4)]),
    common=teleporters(10, 20, 10, 6) + coins(10, 24, 10, 22, 2) + coins(3, 12, 3, 8, 3)
    + coins(16, 12, 16, 8, 3),
    skill=[skill_box(17, 2)],
    variants={
        1: [box(4, 18), box(15, 18), box(5, 4, lives=2),
            bullet_turret(16, 7, SWEEP, BURST, angle=45)],
        2: [box(4, 18), box(15, 18), box(5, 4, lives=2), box(10, 12),
            bullet_turret(16, 7, SWEEP, BURST, angle=45)],
        3: [box(4, 18), box(15, 18), box(5, 4, lives=2), box(10, 12),
            bullet_turret(16, 7, SWEEP, BURST, angle=45)],
    },
)

L26_chestlevel = Layout(
    "L26_chestlevel",
    room(crate=[(2, 11, 7, 11), (12, 11, 17, 11), (2, 18, 4, 20), (15, 18, 17, 20)]),
    common=teleporters(10, 24, 10, 4) + coins(10, 21, 10, 13, 5) + coins(3, 8, 16, 8, 8)
    + coins(5, 15, 14, 15, 6) + [coin_box(3, 3), coin_box(16, 3), coin_box(10, 9),
                                 diamond(3, 14), diamond(16, 14)],
    variants={
        1: [box(10, 2, lives=2)],
        2: [box(10, 2, lives=2), box(6, 21)],
        3: [box(10, 2, lives=3), box(6, 21), box(13, 21, lives=2)],
    },
)

LAYOUTS = [L20_1, L20_2, L20_chestlevel, L21_1, L21_2, L21_chestlevel, L22_1, L22_2,
           L22_chestlevel, L23_1, L23_2, L23_chestlevel, L24_1, L24_2, L24_chestlevel, L25_1,
           L25_2, L25_chestlevel, L26_1, L26_2, L26_chestlevel]
