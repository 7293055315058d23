"""Chapter 2: stages 11 to 20, two kinds of element in each. Run it to rewrite
content/Prefab_Level/Level_11_20/."""

import sys

from stagekit import Stage, main


def stage11():
    """A moving platform and portals: the ferry carries the ball across the gap, through the
    star that rides over it, to the portal that leads into the sealed room."""
    s = Stage(11, frame=(8.4, 6.0))
    # The sealed room, top right.
    s.vbar(1.5, 0.4, 2.5, "RoomWall")
    s.hbar(1.5, 3.7, 0.4, "RoomFloor")
    # The pit in the middle of the floor: the ferry spans it.
    s.hbar(-3.7, -1.4, -1.2, "LeftLedge")
    s.hbar(1.4, 3.7, -1.2, "RightLedge")
    s.mover("Ferry", [(-0.6, -1.2), (0.6, -1.2)], [1.0, 1.0], speed=0.05, length=1.6)
    s.portals((3.0, -0.7), (2.2, 1.9))
    s.goal(3.2, 0.85)
    s.ball(-3.0, -0.7)
    s.star(-2.0, 1.5)
    s.star(0.0, -0.5)
    s.star(2.4, 1.2)
    return s


def stage12():
    """A lift and a falling platform: the car, off to the left with a short top stop, lifts
    the ball to the ledge over the goal's room, and the ledge gives way under it."""
    s = Stage(12)
    s.hbar(-3, -2.0, -2.75, "FloorLeft")
    s.hbar(-0.4, 1.3, -2.75, "FloorRight")
    s.vbar(1.05, -3, 0.75, "RoomWall")
    s.lift(-1.2, -3, 0.35, 3.4, [0.8, 1.6])
    s.crumble(2.15, 1.05, delay=0.5, length=1.9)
    s.goal(2.15, -2.8)
    s.ball(-2.5, -2.2)
    s.star(-1.2, 0.8)
    s.star(0.3, 2.6)
    s.star(2.15, -1.0)
    return s


def stage13():
    """A turnstile and falling platforms: the turnstile feeds the ball onto the stepping
    platforms, which fall one after the other."""
    s = Stage(13, frame=(8.0, 6.8))
    s.vbar(-1.5, -0.2, 3.4, "WallLeft")
    s.spinner(-1.5, -1.2, speed=0.9, arms=2, length=1.6)
    s.hbar(-3.5, -2.4, 0.8, "StartShelf")
    for x, y in ((-0.4, -1.8), (1.0, -1.2), (2.4, -0.6)):
        s.crumble(x, y, delay=0.5, length=1.2)
    s.hbar(2.0, 3.5, 1.4, "GoalShelf")
    s.goal(2.9, 1.85)
    s.ball(-2.8, 1.3)
    s.star(-2.8, -2.6)
    s.star(1.0, -0.5)
    s.star(0.4, 2.6)
    return s


def stage14():
    """A fan and falling platforms: the floor over the fan gives way, and the updraft does the
    rest; the last star lies down in the corner beside the fan, before the ride."""
    s = Stage(14, frame=(6.4, 8.4))
    s.fan(0.0, -3.2, 5.0, 2.2, width=1.2)
    for y in (-1.6, 0.6):
        s.crumble(0.0, y, delay=0.4, length=1.4)
    s.hbar(-2.7, -0.9, -1.6, "ShelfLeft")
    s.hbar(0.9, 2.7, 2.0, "GoalShelf")
    s.goal(1.8, 2.45)
    s.ball(-1.8, -1.1)
    s.star(2.2, 1.0)
    s.star(-0.9, 2.6)
    s.star(-2.4, -3.6)
    return s


def stage15():
    """A swing and a fan: the updraft throws the ball onto the seat at the top of its swing."""
    s = Stage(15, frame=(7.6, 7.2), holes={"bottom": [(-0.4, 2.0)]})
    s.fan(-2.5, -2.6, 4.0, 2.2, width=1.1)
    s.vbar(-1.4, -3.6, 0.6, "FanWall")
    s.swing(0.8, 3.1, 2.4, 38, 0.9)
    s.hbar(2.4, 3.6, 0.4, "LedgeRight")
    s.goal(3.0, 0.85)
    s.ball(-2.5, -1.0)
    s.star(-2.5, 2.4)
    s.star(0.8, 0.5)
    s.star(2.9, -2.4)
    return s


def stage16():
    """Portals and a fan: the portal hangs under the ceiling of the start room, so the level
    must be turned over to drop the ball into it; it comes out at the foot of the shaft, and
    the updraft presses it against the roof until a turn lets it out through the window to
    the goal's room."""
    s = Stage(16, outline=[(-2.0, -4.5), (2.0, -4.5), (3.6, -1.45), (3.6, 1.45), (2.0, 4.5),
                           (-2.0, 4.5), (-3.6, 1.45), (-3.6, -1.45)])
    s.vbar(0.9, -4.5, 1.4, "ShaftWall")
    s.vbar(0.9, 2.5, 4.5, "ShaftWallTop")
    s.hbar(-3.3, 0.9, 0.0, "MiddleFloor")
    s.hbar(0.9, 3.1, -2.9, "ShaftFloor")
    s.fan(2.1, -2.15, 6.0, 2.4, width=1.3)
    s.portals((-2.4, -0.75), (2.1, -0.9))
    s.goal(-2.0, 0.45)
    s.ball(-1.0, -1.0)
    s.star(0.2, -3.9)
    s.star(-2.5, 2.4)
    s.star(2.1, 1.2)
    return s


def stage17():
    """A swing and a spring: the spring on the low ledge throws the ball onto the seat; the
    seat carries it over the hole and up to the high ledge with the goal."""
    s = Stage(17, frame=(7.6, 7.0), holes={"bottom": [(-1.6, 1.0)]})
    s.hbar(-3.3, -1.8, -1.4, "LedgeLeft")
    s.spring(-2.55, -1.25, force=400)
    s.swing(-0.4, 3.0, 2.0, 40, 0.9)
    s.hbar(1.4, 3.3, 1.2, "LedgeRight")
    s.goal(2.6, 1.65)
    s.ball(-2.0, -0.8)
    s.star(-2.55, 1.6)
    s.star(-0.4, 0.6)
    s.star(2.7, -2.4)
    return s


def stage18():
    """A falling platform and a spring: the shelf drops the ball onto the spring, which throws
    it over the wall."""
    s = Stage(18)
    s.vbar(0.25, -3, 1.0, "Divider")
    s.crumble(-1.6, 0.6, delay=0.5, length=2.2)
    s.spring(-1.6, -2.85, force=450)
    s.hbar(1.25, 3, 0.5, "GoalShelf")
    s.goal(2.1, 0.95)
    s.ball(-1.6, 1.1)
    s.star(-1.6, -1.2)
    s.star(-0.3, 2.5)
    s.star(2.2, -2.4)
    return s


def stage19():
    """A lift and portals: the car rises into the portal; out of the other one the ball runs
    down to the goal."""
    s = Stage(19, frame=(7.0, 7.6))
    s.hbar(-3.3, -0.9, -3.05, "FloorLeft")
    s.hbar(0.9, 3.3, -3.05, "FloorRight")
    s.lift(0, -3.3, 0.35, 4.6, [1.0, 1.0])
    s.hbar(-1.0, 1.0, 3.3, "Cap")
    s.portals((0.0, 2.8), (-2.5, 2.6))
    s.hbar(-3.3, -1.2, 1.6, "LedgeLeft")
    s.vbar(1.2, -1.0, 3.3, "WallRight")
    s.goal(2.3, -2.6)
    s.ball(-2.5, -2.5)
    s.star(-2.4, 0.0)
    s.star(0.0, 1.6)
    s.star(2.4, 1.0)
    return s


def stage20():
    """A balloon and a moving platform: the balloon blocks the chimney until the hatch above
    it slides open and lets it go."""
    s = Stage(20)
    # The chimney in the middle, capped by a sliding hatch.
    s.vbar(-0.65, -1.5, 2.0, "ChimneyLeft")
    s.vbar(0.65, -3, 2.0, "ChimneyRight")
    s.mover("Hatch", [(0.0, 2.45), (-1.3, 2.45)], [1.2, 1.2], speed=0.06, length=1.2, order=1)
    s.balloon(0.0, 0.6)
    s.hbar(1.4, 3, -0.5, "RightShelf")
    s.goal(1.9, -2.8)
    s.ball(-2.4, 2.4)
    s.star(-2.4, -2.4)
    s.star(0.0, -2.4)
    s.star(2.3, 0.3)
    return s


STAGES = {11: stage11, 12: stage12, 13: stage13, 14: stage14, 15: stage15, 16: stage16,
          17: stage17, 18: stage18, 19: stage19, 20: stage20}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
