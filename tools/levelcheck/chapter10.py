"""Chapter 10: stages 91 to 100, polygon frames with angled springs and fans, and the finale.
A frame of slanted sides turns into a different floor at every angle, and a spring or a fan
set at an angle throws along a diagonal: the turn decides where the throw lands. Run it to
rewrite content/Prefab_Level/Level_91_100/."""

import math
import sys

from stagekit import THICK, Stage, main

# How far in from a side's bar centre line each element stands (see the kit's helpers).
SPRING_OFF, FAN_OFF, GOAL_OFF = THICK / 2 + 0.15, THICK / 2 + 0.5, THICK / 2 + 0.2


def regular(n, radius, turn=0.0):
    """The corners of a regular n-sided frame whose bars' centre lines run `radius` from the
    centre, counter-clockwise, the first at `turn` degrees."""
    return [(radius * math.cos(math.radians(turn + 360.0 * i / n)),
             radius * math.sin(math.radians(turn + 360.0 * i / n))) for i in range(n)]


def on_side(a, b, t, off):
    """The point `t` of the way along the frame's side from corner a to corner b, `off` in
    from the bar's centre line, and the side's angle: a counter-clockwise frame has its inside
    on the left. A spring stands `SPRING_OFF` in, a fan `FAN_OFF`, the goal `GOAL_OFF`."""
    (x1, y1), (x2, y2) = a, b
    ang = math.atan2(y2 - y1, x2 - x1)
    x, y = x1 + t * (x2 - x1), y1 + t * (y2 - y1)
    return x - off * math.sin(ang), y + off * math.cos(ang), math.degrees(ang)


def stage91():
    """The angled spring: in the hexagon, the spring leans toward the wall, so its throw
    clears the wall and drops through the narrow door in the roof of the goal's bay; a star
    rides the top of the throw, one is a detour up the far side first, and the last waits in
    the bay's corner by the wall, away from the goal."""
    s = Stage(91, outline=regular(6, 4.6))
    s.vbar(0.9, -3.98, 0.4, "Divider")
    s.hbar(2.3, 4.6, 0.4, "BayRoof")
    s.block(-0.8, -3.66, 1.0, 0.3, "Wedge", rot=-20)
    s.spring(-0.8, -3.45, rot=-20, force=480)
    s.goal(2.2, -3.53)
    s.ball(-2.4, -3.45)
    s.star(0.6, 2.0)
    s.star(-3.0, 1.4)
    s.star(1.35, -3.3)
    return s


def stage92():
    """The fan that leans: in the triangle, the fan on the floor is tilted toward the left
    side, so its air runs up the slope to the stars under the apex; the goal waits in the
    corner past the fan, so a ball rolled straight there leaves the stars behind."""
    s = Stage(92, outline=regular(3, 4.9, 90))
    s.fan(0.4, -1.7, 4.6, 1.8, width=1.1, rot=25)
    s.goal(-2.4, -2.0)
    s.ball(2.6, -1.95)
    s.star(-0.6, 1.2)
    s.star(-0.1, 3.4)
    s.star(1.9, 0.2)
    return s


def stage93():
    """The spring in the roof: the house's roof is two slopes, and the spring stands in the
    right one, so only a house stood on its shoulder rolls the ball onto it; the throw comes
    back down across the room to the goal's shelf."""
    c = [(-3.4, -3.4), (3.4, -3.4), (3.4, 1.0), (0.0, 4.4), (-3.4, 1.0)]
    s = Stage(93, outline=c)
    x, y, a = on_side(c[2], c[3], 0.5, SPRING_OFF)
    s.spring(x, y, rot=a, force=380)
    s.bar((-3.4, -0.6), (-1.2, -0.6), "GoalShelf")
    s.goal(-2.3, -0.15)
    s.vbar(0.6, -3.4, -1.4, "Step")
    s.ball(2.2, -2.9)
    s.star(-1.0, -2.9)
    s.star(1.4, 1.6)
    s.star(-2.6, 1.4)
    return s


def stage94():
    """A relief: in the octagon, the fan in the floor leans at thirty degrees and blows the
    ball along the diagonal, past two stars, onto the ledge in the upper left."""
    s = Stage(94, outline=regular(8, 4.6, 22.5))
    s.fan(0.8, -3.5, 5.6, 2.1, width=1.3, rot=30)
    s.bar((-4.25, 1.0), (-1.2, 1.0), "Ledge")
    s.goal(-2.6, 1.45)
    s.ball(2.2, -3.5)
    s.star(0.0, -1.6)
    s.star(-1.0, 0.0)
    s.star(2.9, 1.2)
    return s


def stage95():
    """Two springs in the diamond's lower sides face each other, and the goal waits in the
    corner between them: a ball dropped from the top shelf is thrown from side to side, and
    the turn decides which throw reaches the stars by the side corners; the upper sides are
    open, so a throw turned too far is lost, and the top star needs the way round above the
    shelf."""
    c = regular(4, 4.8)
    s = Stage(95, outline=c, gaps={0: (0.55, 0.75), 1: (0.25, 0.45)})
    x, y, a = on_side(c[2], c[3], 0.5, SPRING_OFF)
    s.spring(x, y, rot=a, force=330)
    x, y, a = on_side(c[3], c[0], 0.5, SPRING_OFF)
    s.spring(x, y, rot=a, force=330)
    x, y, a = on_side(c[2], c[3], 0.86, GOAL_OFF)
    s.goal(x, y, a)
    s.bar((-1.0, 2.0), (1.0, 2.0), "TopShelf")
    s.ball(0.0, 2.5)
    s.star(-2.6, 1.2)
    s.star(2.6, 1.2)
    s.star(0.0, 3.6)
    return s


def stage96():
    """A relief in the bottle: the goal hangs at the top of the neck, so the bottle must be
    stood on its head to pour the ball in; the fan in the right shoulder blows across the
    way in, so the ball is best poured down the left shoulder, and one star waits under the
    fan, one in the neck."""
    c = [(-3.0, -3.8), (3.0, -3.8), (3.0, 0.6), (1.2, 2.4), (1.2, 4.6), (-1.2, 4.6),
         (-1.2, 2.4), (-3.0, 0.6)]
    s = Stage(96, outline=c)
    x, y, a = on_side(c[2], c[3], 0.45, FAN_OFF)
    s.fan(x, y, 3.2, 1.4, width=1.0, rot=a)
    s.goal(0.0, 4.15, 180)
    s.bar((-3.2, -1.4), (0.4, -1.4), "Shelf")
    s.ball(2.4, -3.7)
    s.star(-2.4, -0.9)
    s.star(0.0, 3.0)
    s.star(1.7, -1.2)
    return s


def stage97():
    """The spring throws into the fan: in the hexagon stood on its corner, the leaning
    spring sends the ball into the column of the fan set at an angle in the left wall, which
    carries it over the wall and down through the door in the roof of the goal's bay, where
    the last star waits by the far wall."""
    s = Stage(97, outline=regular(6, 4.6, 30))
    s.vbar(0.6, -4.3, 0.6, "Divider")
    s.hbar(1.7, 4.3, 0.6, "BayRoof")
    s.spring(-2.0, -3.45, rot=15, force=400)
    s.fan(-3.4, 0.4, 4.0, 1.7, width=1.0, rot=-60)
    s.goal(2.2, -3.5)
    s.ball(-0.6, -3.4)
    s.star(-2.6, -0.8)
    s.star(-0.4, 2.4)
    s.star(3.0, -1.2)
    return s


def stage98():
    """Portals and an angled spring in the pentagon: the spring on the slanted side throws
    the ball into the portal under the roof; it comes out in the sealed room with the goal."""
    c = regular(5, 4.6, 90)
    s = Stage(98, outline=c)
    x, y, a = on_side(c[1], c[2], 0.55, SPRING_OFF)
    s.spring(x, y, rot=a, force=380)
    s.bar((0.6, -3.72), (0.6, -0.6), "RoomWall")
    s.bar((0.6, -0.6), (3.6, -0.6), "RoomRoof")
    s.portals((1.2, 2.6), (2.0, -1.4))
    s.goal(1.9, -3.27)
    s.ball(-0.6, -3.2)
    s.star(-2.2, 1.8)
    s.star(-0.4, 0.8)
    s.star(3.0, -1.6)
    return s


def stage99():
    """Crumbling steps and a leaning fan in the heptagon: the steps give way one by one, and
    only the fan's slanted air carries the ball back up to the last star."""
    s = Stage(99, outline=regular(7, 4.7, 90))
    for x, y in ((-2.4, 0.8), (-0.8, 0.0), (0.8, -0.8)):
        s.crumble(x, y, delay=0.5, length=1.3)
    s.fan(-1.8, -3.4, 4.2, 1.8, width=1.1, rot=-20)
    s.goal(2.6, -3.0)
    s.ball(-2.6, 1.4)
    s.star(-0.8, 0.6)
    s.star(0.2, 2.8)
    s.star(0.3, -0.1)
    return s


def stage100():
    """The finale, a tour of four rooms in one irregular frame: the right of the start
    room's floor crumbles under the ball in two short pieces, which drop onto the slope of a
    room with gaps low on both sides and slide out through them; the window out of that room
    has lips: the spring up the slope throws the ball in, or a careful turn rolls it round
    the sill. A star waits in the window; the fan in the next room leans toward the portal
    under the sealed room, so the star in that room's far corner is a detour away from the
    air; in the sealed room the goal stands in the middle of the floor and the last star in
    the corner above the portal's exit."""
    c = [(-3.9, -2.8), (-1.0, -4.5), (3.0, -3.6), (4.6, -0.4), (3.4, 3.2), (0.0, 4.6),
         (-3.6, 2.7)]
    s = Stage(100, outline=c, gaps={0: (0.7, 0.93), 6: (0.72, 0.92)})
    s.bar((-0.9, -4.6), (-0.9, -2.2), "WallLow")
    s.bar((-0.9, -0.2), (-0.9, 4.05), "WallHigh")
    # Lips round the window: rolled along the wall, the ball passes it by.
    s.bar((-0.9, -2.2), (-1.35, -2.2), "WindowSill")
    s.bar((-0.9, -0.2), (-1.35, -0.2), "WindowHead")
    s.bar((-3.9, 2.0), (-2.6, 2.0), "StartLedge")
    # Only the right of the floor gives way, in two short pieces with slits narrower than
    # the ball between them and by the wall: each falls through its own hole onto the
    # slope below and slides out through the gap; neither is long enough to jam across
    # the room (one long plank did, with the ball on it).
    s.bar((-3.9, 0.6), (-2.6, 0.6), "StartFloor")
    for x in (-2.1, -1.5):
        s.crumble(x, 0.6, delay=1.5, length=0.5)
    x, y, a = on_side(c[0], c[1], 0.35, SPRING_OFF)
    s.spring(x, y, rot=a, force=420)
    s.fan(-0.1, -3.55, 6.0, 2.1, width=1.1, rot=-20)
    s.bar((0.5, 1.0), (4.4, 1.0), "RoomFloor")
    s.bar((0.5, 1.0), (0.5, 4.3), "RoomWall")
    s.portals((1.4, 0.1), (1.2, 2.3))
    s.goal(2.3, 1.45)
    s.ball(-3.2, 2.5)
    s.star(3.6, -1.0)
    s.star(-0.9, -1.2)
    s.star(1.0, 3.6)
    return s


STAGES = {91: stage91, 92: stage92, 93: stage93, 94: stage94, 95: stage95, 96: stage96,
          97: stage97, 98: stage98, 99: stage99, 100: stage100}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
