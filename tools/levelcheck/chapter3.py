"""Chapter 3: stages 21 to 30. Open frames (a careless turn drops the ball out), timing and
stars off the direct path. Run it to rewrite content/Prefab_Level/Level_21_30/."""

import sys

from stagekit import Stage, main


def stage21():
    """A paddle in the only doorway: slip through when it swings clear, or be knocked back."""
    s = Stage(21, frame=(7.6, 7.6), holes={"top": [(-1.2, 0.0)]})
    s.vbar(0.0, -3.3, 0.2, "WallLow")
    s.vbar(0.0, 2.6, 3.3, "WallHigh")
    s.spinner(0.0, 1.4, speed=1.1, arms=1, length=1.9)
    s.hbar(0.5, 2.0, -1.0, "RightShelf")
    s.goal(2.7, -2.85)
    s.ball(-2.4, -2.7)
    s.star(-2.6, 2.6)
    s.star(1.3, -0.5)
    s.star(2.8, 2.6)
    return s


def stage22():
    """Two ferries over a wide open floor, a star over each: ride them, or let the roof carry
    the ball round the hole."""
    s = Stage(22, frame=(8.6, 6.0), holes={"bottom": [(-2.6, 2.6)]})
    s.hbar(-3.8, -2.6, -1.0, "LedgeLeft")
    s.hbar(2.6, 3.8, -1.0, "LedgeRight")
    s.mover("FerryA", [(-2.0, -1.0), (-0.6, -1.0)], [0.6, 0.6], speed=0.04, length=1.2)
    s.mover("FerryB", [(0.6, -1.0), (2.0, -1.0)], [0.6, 0.6], speed=0.04, length=1.2)
    s.hbar(-0.3, 0.3, 1.2, "Post")
    s.goal(3.2, -0.55)
    s.ball(-3.2, -0.5)
    s.star(-1.3, -0.3)
    s.star(0.0, 1.8)
    s.star(1.3, -0.3)
    return s


def stage23():
    """Ride the lift over the open floor, and leave it at the top before it takes the ball
    back down."""
    s = Stage(23, frame=(7.0, 7.6), holes={"bottom": [(-0.7, 2.9)]})
    s.hbar(-3.3, -2.3, -3.05, "FloorLeft")
    s.lift(-1.4, -3.3, 0.35, 4.9, [0.8, 0.8])
    s.hbar(-0.2, 3.3, 1.6, "Ledge")
    s.goal(2.5, 2.05)
    s.ball(-2.8, -2.5)
    s.star(-2.6, 1.0)
    s.star(-1.4, 3.0)
    s.star(2.9, 0.6)
    return s


def stage24():
    """A swing, falling platforms and an open floor: ride the seat, then drop onto the
    platforms and run before they go."""
    s = Stage(24, frame=(8.0, 7.0), holes={"bottom": [(-1.8, 3.7)]})
    s.hbar(-3.7, -1.8, -0.4, "LedgeLeft")
    s.swing(-0.4, 3.0, 2.4, 36, 0.9)
    for x in (1.3, 2.8):
        s.crumble(x, -1.2, delay=0.6, length=1.4)
    s.hbar(2.2, 3.7, 1.4, "GoalShelf")
    s.goal(3.0, 1.85)
    s.ball(-3.0, 0.1)
    s.star(-3.0, 2.6)
    s.star(-0.4, 0.2)
    s.star(2.0, -0.6)
    return s


def stage25():
    """An open side: the zig-zag up to the goal runs past a gap in the frame, so the turn
    must stop before the ball rolls out."""
    s = Stage(25, frame=(7.6, 7.6), holes={"left": [(-0.7, 0.7)]})
    # Three floors in a zig-zag: the middle one runs past the gap.
    s.hbar(-3.3, 1.6, -1.3, "FloorLow")
    s.hbar(-1.6, 3.3, 1.3, "FloorHigh")
    s.goal(2.5, 1.75)
    s.ball(2.7, -2.7)
    s.star(-2.7, 2.7)
    s.star(-2.7, -2.6)
    s.star(0.0, 0.0)
    return s


def stage26():
    """Catch the swing: jump onto the seat as it comes by, and off before it swings back over
    the hole."""
    s = Stage(26, frame=(7.6, 7.2), holes={"bottom": [(-1.4, 1.4)]})
    s.hbar(-3.3, -1.6, -0.6, "LedgeLeft")
    s.hbar(1.6, 3.3, -0.6, "LedgeRight")
    s.swing(0.0, 3.1, 3.0, 42, 1.0)
    s.hbar(-3.3, -1.7, 1.6, "Nook")
    s.goal(2.6, -0.15)
    s.ball(-2.6, -0.1)
    s.star(-2.5, 2.1)
    s.star(0.0, -0.4)
    s.star(2.0, 0.1)
    return s


def stage27():
    """Falling floor over the open bottom: roll off before it drops, and turn back for the
    star on the far side."""
    s = Stage(27, frame=(7.0, 7.6), holes={"bottom": [(-3.0, 3.0)]})
    s.hbar(-3.3, -1.4, -0.8, "LedgeLeft")
    for x in (-0.45, 1.25):
        s.crumble(x, -0.8, delay=0.7, length=1.5)
    s.hbar(2.1, 3.3, -0.8, "LedgeRight")
    s.vbar(0.4, 0.6, 3.8, "Divider")
    s.goal(2.7, -0.35)
    s.ball(-2.5, -0.3)
    s.star(-2.4, 2.6)
    s.star(1.2, 0.3)
    s.star(2.6, 2.6)
    return s


def stage28():
    """A fan by an open side: the updraft lifts the ball to a star that the route never
    passes, and a turn too far throws it out."""
    s = Stage(28, frame=(6.8, 8.0), holes={"right": [(-1.0, 1.0)]})
    s.fan(-2.0, -3.0, 4.5, 2.0, width=1.2)
    s.vbar(-0.9, -3.5, 0.5, "FanWall")
    s.hbar(0.0, 3.2, -1.6, "MiddleShelf")
    s.hbar(-3.1, -1.9, 2.2, "StarShelf")
    s.goal(1.8, -3.3)
    s.ball(1.5, -1.1)
    s.star(-2.0, 0.8)
    s.star(-2.6, 2.8)
    s.star(2.6, 2.9)
    return s


def stage29():
    """A ferry over the hole: wait for the platform to come under the ball, and ride it
    across."""
    s = Stage(29, frame=(8.4, 6.4), holes={"bottom": [(-1.6, 1.6)]})
    s.hbar(-3.7, -1.6, -1.4, "LedgeLeft")
    s.hbar(1.6, 3.7, -1.4, "LedgeRight")
    s.mover("Ferry", [(-0.9, -1.4), (0.9, -1.4)], [0.8, 0.8], speed=0.05, length=1.4)
    s.vbar(-1.6, -2.9, -1.4, "PitLeft")
    s.vbar(1.6, -2.9, -1.4, "PitRight")
    s.hbar(1.8, 3.7, 1.2, "GoalShelf")
    s.goal(3.0, 1.65)
    s.ball(-3.0, -0.9)
    s.star(0.0, -0.6)
    s.star(-3.0, 2.4)
    s.star(3.0, -0.9)
    return s


def stage30():
    """Rooms and a corridor: one star waits in a dead-end room the straight way never
    passes."""
    s = Stage(30, frame=(8.4, 6.4))
    s.hbar(-2.6, 1.6, 0.9, "CorridorTop")
    s.hbar(-2.2, 3.7, -0.9, "CorridorBottom")
    s.vbar(1.6, 0.9, 2.9, "RoomWall")
    s.vbar(-1.0, -2.0, -0.9, "CellarWall")
    s.hbar(-3.7, -2.6, -2.0, "CellarShelf")
    s.goal(3.0, 1.35)
    s.ball(-3.0, 2.3)
    s.star(0.0, 2.2)
    s.star(-3.2, -1.5)
    s.star(2.4, -2.3)
    return s


STAGES = {21: stage21, 22: stage22, 23: stage23, 24: stage24, 25: stage25, 26: stage26,
          27: stage27, 28: stage28, 29: stage29, 30: stage30}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
