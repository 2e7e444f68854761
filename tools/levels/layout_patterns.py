"""Routes and turret patterns shared by the layouts of big levels 20 to 33.

Routes are legs of (dx, dy, seconds, wait first), y up (see tmx.route). Turret turns are
(seconds, degrees, wait); bullet bursts (last, interval, bullets, fan degrees, wait); laser
bursts (on, off).
"""

# Side to side by three or four cells, slow and quick.
SWAY3 = [(3, 0, 1.5, 0.5), (-3, 0, 1.5, 0.5)]
SWAY3_FAST = [(3, 0, 1, 0.3), (-3, 0, 1, 0.3)]
SWAY4 = [(4, 0, 1.5, 0.5), (-4, 0, 1.5, 0.5)]
SWAY4_FAST = [(4, 0, 1, 0.3), (-4, 0, 1, 0.3)]
SWAY5 = [(5, 0, 2, 0.5), (-5, 0, 2, 0.5)]

# A turret sweeping its barrel across the room below it, with short single shots or a fan.
SWEEP = [(1.5, 60, 0.5), (1.5, -60, 0.5), (1.5, -60, 0.5), (1.5, 60, 0.5)]
BURST = [(0.6, 0.3, 1, 0, 1.8)]
FAN = [(0.6, 0.3, 3, 40, 2.2)]
# A laser that sweeps an eighth of a turn each way, on for a second, off for two.
LASER_SWEEP = [(2, 45, 1), (2, -45, 1)]
LASER_BLINK = [(1, 2)]
# A bonus level's gentle laser: a slow wide sweep, long pauses.
LASER_LAZY = [(3, 30, 1), (3, -60, 1), (3, 30, 1)]
LASER_LAZY_BLINK = [(0.8, 2.5)]
# A laser that holds still: a blinking beam across one lane.
LASER_STILL = [(1, 0, 1)]
