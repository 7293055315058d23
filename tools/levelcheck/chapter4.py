"""Chapter 4: stages 31 to 40, the hardest. Longer routes, portals chained with fans and
springs, and stars the obvious route misses. Run it to rewrite
content/Prefab_Level/Level_31_40/."""

import sys

from stagekit import Stage, main


def stage31():
    """Fan, portal, fan: both updrafts rise past gaps in the sides; the first lifts the ball
    into the portal under the goal, the second carries it back up from the exit."""
    s = Stage(31, frame=(6.8, 8.0), holes={"left": [(-1.2, 1.6)], "right": [(-1.6, 0.8)]})
    s.vbar(0.0, -3.5, 1.8, "Divider")
    s.fan(-1.7, -3.0, 4.0, 2.2, width=1.2)
    s.portals((-1.7, 2.2), (1.7, -1.3))
    s.fan(1.7, -3.0, 5.8, 2.4, width=1.2)
    s.hbar(0.0, 1.0, 2.4, "ShelfStub")
    s.hbar(2.2, 2.9, 2.4, "GoalShelfEnd")
    s.goal(-1.7, 3.3, 180)
    s.ball(-2.5, -2.9)
    s.star(-1.7, 0.2)
    s.star(1.7, 0.6)
    s.star(2.5, 3.0)
    return s


def stage32():
    """Portal, spring, portal: the first portal drops the ball onto the spring, which throws
    it into the second; gaps by the portal and the spring, and the last room has no floor."""
    s = Stage(32, frame=(8.4, 6.4),
              holes={"bottom": [(-1.05, -0.5), (1.6, 3.7)], "left": [(0.4, 2.2)]})
    s.vbar(-1.3, -2.9, 2.9, "WallLeft")
    s.vbar(1.3, -2.9, 2.9, "WallRight")
    s.portals((-2.0, 2.2), (0.0, 2.2), "PortalA")
    s.spring(0.0, -2.55, force=420)
    s.portals((0.6, -0.6), (2.5, 2.2), "PortalB")
    s.goal(3.5, -0.8, 90)
    s.ball(-3.2, -2.4)
    s.star(-2.5, 0.0)
    s.star(-0.8, 1.0)
    s.star(2.5, 0.5)
    return s


def stage33():
    """The obvious route misses a star: drop through the falling floor and the goal is right
    there; the third star needs the fan first."""
    s = Stage(33, frame=(6.8, 8.0), holes={"left": [(-1.0, 3.2)], "right": [(-3.5, 0.4)]})
    s.hbar(-2.9, -0.6, 0.8, "ShelfLeft")
    s.crumble(0.7, 0.8, delay=0.5, length=2.0)
    s.hbar(2.0, 2.9, 0.8, "ShelfRight")
    s.vbar(-0.8, -3.5, -1.2, "FanWall")
    s.fan(-1.85, -3.0, 5.0, 2.1, width=1.2)
    s.goal(1.2, -3.3)
    s.ball(-2.2, 1.3)
    s.star(0.7, 2.4)
    s.star(1.2, -1.0)
    s.star(-1.85, -1.2)
    return s


def stage34():
    """A spring into a swing over the open floor: the throw must meet the seat, not the
    hole."""
    s = Stage(34, frame=(8.0, 7.2), holes={"bottom": [(-1.0, 2.4)], "left": [(-3.6, -1.6)]})
    s.hbar(-3.5, -1.2, -1.0, "LedgeLeft")
    s.spring(-2.2, -0.85, force=360)
    s.swing(0.8, 3.1, 2.6, 40, 1.0)
    s.hbar(2.6, 3.5, 0.2, "LedgeRight")
    s.goal(3.05, 0.65)
    s.ball(-3.0, -0.5)
    s.star(-2.2, 2.4)
    s.star(0.8, 0.0)
    s.star(2.9, -2.6)
    return s


def stage35():
    """Two portals in a chain through sealed rooms: the first up under the ceiling of the
    room with the open side, the second at the far end of the room below the goal's; its
    star sits on a step off the way, and the goal's room hides its star in the corner."""
    s = Stage(35, frame=(8.4, 6.4), holes={"left": [(-1.8, 1.4)]})
    s.vbar(-0.6, -2.9, 2.9, "WallA")
    s.hbar(-0.6, 3.9, 0.2, "RoomFloor")
    s.portals((-2.4, 2.2), (0.4, -0.5), "PortalA")
    s.portals((3.2, -2.2), (0.2, 2.3), "PortalB")
    s.goal(3.2, 0.65)
    s.hbar(1.6, 2.4, -1.6, "Step")
    s.ball(-2.4, -2.4)
    s.star(-2.4, 0.0)
    s.star(2.0, -1.1)
    s.star(3.3, 2.3)
    return s


def stage36():
    """A long spiral route with two open corners: every quarter turn must stop in time.

    Akin to stage 2: the spiral the second stage teaches comes back in the hardest chapter,
    with two of its corners open, so the route the player knows now punishes a late stop."""
    s = Stage(36, frame=(7.6, 7.6), holes={"top": [(2.2, 3.3)], "bottom": [(-3.3, -2.2)]})
    s.hbar(-3.3, 2.1, 2.0, "RingTop")
    s.vbar(2.1, -2.1, 2.25, "RingRight")
    s.hbar(-2.1, 2.35, -2.1, "RingBottom")
    s.vbar(-2.1, -2.1, 0.8, "RingLeft")
    s.hbar(-2.1, 0.9, 0.0, "Core")
    s.goal(-0.6, -1.65)
    s.ball(-2.7, 2.7)
    s.star(2.7, 0.0)
    s.star(-2.7, -1.0)
    s.star(0.5, 1.2)
    return s


def stage37():
    """A turnstile, a lift and a portal: through the turnstile, up on the car to the portal,
    and out into the goal's sealed room."""
    s = Stage(37, frame=(7.6, 7.6), holes={"right": [(-2.0, 2.0)]})
    s.vbar(-1.3, -3.3, -1.0, "WallLow")
    s.vbar(-1.3, 1.2, 3.3, "WallHigh")
    s.spinner(-1.3, 0.1, speed=0.9, arms=2, length=2.0)
    s.hbar(-1.1, 0.9, -3.05, "FloorMiddle")
    s.lift(1.9, -3.3, 0.35, 4.4, [1.0, 1.0])
    s.hbar(-1.1, 0.6, 1.4, "Ledge")
    s.hbar(-3.3, -1.3, 1.2, "GoalRoomFloor")
    s.portals((0.0, 1.9), (-2.7, 2.6))
    s.goal(-2.0, 1.65)
    s.ball(-2.6, -1.0)
    s.star(-2.6, 0.4)
    s.star(0.0, -2.4)
    s.star(1.9, 2.9)
    return s


def stage38():
    """The obvious route misses a star: the lift by the open right side takes the ball up to
    the goal's ledge; the last star waits on the crumbling shelf below it, between the open
    left side and the lift."""
    s = Stage(38, frame=(7.0, 7.6), holes={"left": [(-2.0, 0.2)], "right": [(-2.2, 0.6)]})
    s.hbar(-3.3, 0.7, -3.05, "FloorLeft")
    s.hbar(2.5, 3.3, -3.05, "FloorRight")
    s.lift(1.6, -3.3, 0.35, 5.0, [1.0, 1.0])
    s.hbar(-3.3, 0.7, 1.3, "GoalLedge")
    s.crumble(-1.2, -0.6, delay=0.8, length=1.8)
    s.goal(-2.4, 1.75)
    s.ball(-2.5, -2.5)
    s.star(1.6, -0.5)
    s.star(-1.2, -0.1)
    s.star(-0.6, 2.4)
    return s


def stage39():
    """The obvious route misses a star: over the wall and down the far side to the goal, while
    the last star waits in the corner by the open edges."""
    s = Stage(39, frame=(7.6, 7.6), holes={"top": [(0.4, 3.8)], "right": [(0.2, 3.8)]})
    s.vbar(-1.2, -3.3, 1.4, "StartWall")
    s.hbar(-3.3, -2.0, -0.6, "PocketRoof")
    s.hbar(-0.9, 3.3, -1.2, "Floor")
    s.goal(-2.65, -3.1)
    s.ball(-0.6, -0.7)
    s.star(0.8, -0.6)
    s.star(-2.7, 2.6)
    s.star(2.3, 2.3)
    return s


def stage40():
    """The finale, every trick of the game in one tour: the start room's floor gives way by
    the open side; below, the spring stands in the corner, so the ball must be rolled onto
    it; its throw reaches the first portal; the second room's shelf crumbles over the open
    floor, and only a ball rolled off its left end drops into the second portal; the fan
    lifts it, and the goal waits on the right wall, off the updraft."""
    s = Stage(40, frame=(8.4, 6.4), holes={"bottom": [(-1.1, 1.1)], "left": [(0.2, 1.4)]})
    s.vbar(-1.2, -2.7, 2.7, "WallLeft")
    s.vbar(1.2, -2.7, 2.7, "WallRight")
    s.hbar(-3.7, -2.4, 0.15, "StartFloor")
    s.crumble(-1.8, 0.15, delay=0.5, length=1.2)
    s.spring(-3.1, -2.55, force=330)
    s.portals((-3.1, -0.75), (0.0, 2.2), "PortalA")
    s.crumble(0.1, 0.4, delay=0.6, length=1.6)
    s.portals((-0.6, -1.5), (2.5, -0.9), "PortalB")
    s.fan(2.5, -2.2, 4.4, 2.3, width=1.2)
    s.goal(3.5, 1.6, 90)
    s.ball(-3.2, 0.6)
    s.star(-1.6, 2.3)
    s.star(0.8, 1.4)
    s.star(1.7, 2.3)
    return s


STAGES = {31: stage31, 32: stage32, 33: stage33, 34: stage34, 35: stage35, 36: stage36,
          37: stage37, 38: stage38, 39: stage39, 40: stage40}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
