"""Chapter 6: stages 51 to 60, platforms on longer routes. A platform that goes round a
circuit of several points, one that turns at its stops, and one that makes its journey only
once and stays where it ends. Run it to rewrite content/Prefab_Level/Level_51_60/."""

import sys

from stagekit import Stage, main


def stage51():
    """The circuit: a platform goes round the ring corridor in a loop of four stops and
    sweeps the ball along where it catches up; the goal sits on the block in the middle, and
    the way onto it is a drop off the stub under the ceiling."""
    s = Stage(51, frame=(7.6, 7.6))
    s.block(0.0, -0.4, 2.4, 2.4, "Core")
    s.mover("Ferry", [(-2.4, -2.6), (2.4, -2.6), (2.4, 1.9), (-2.4, 1.9)], [0.6, 0.6, 0.6, 0.6],
            speed=0.1, length=1.4, loop=1)
    s.hbar(-3.3, -1.6, 2.7, "DropStub")
    s.goal(0.0, 1.05)
    s.ball(-2.6, -3.0)
    s.star(2.6, -3.0)
    s.star(2.6, 2.6)
    s.star(-2.6, 1.0)
    return s


def stage52():
    """The hatch that leaves: the goal's room is shut until its hatch slides aside, once; it
    does not come back."""
    s = Stage(52)
    s.vbar(-0.5, -3.0, 0.0, "RoomWall")
    s.hbar(1.0, 3.0, 0.0, "RoomRoof")
    s.mover("Hatch", [(0.25, 0.0), (-1.6, 0.0)], [2.5, 0.0], speed=0.05, length=1.5, loop=0)
    s.goal(1.8, -2.8)
    s.ball(-2.4, 2.4)
    s.star(2.4, 2.4)
    s.star(-2.4, -2.4)
    s.star(2.4, -1.2)
    return s


def stage53():
    """One platform, two doors: on its L-shaped route it plugs the goal room's roof at one
    end and, turned upright, the mouth of the star's nook at the other; whichever door it
    leaves stands open."""
    s = Stage(53)
    s.vbar(0.4, -3.0, 0.0, "RoomWall")
    s.hbar(0.4, 1.0, 0.0, "RoofLeft")
    s.hbar(2.4, 3.0, 0.0, "RoofRight")
    s.hbar(-3.0, -1.2, 1.2, "NookFloor")
    s.mover("Door", [(1.7, 0.0), (1.7, 2.1), (-1.0, 2.1)], [2.0, 0.3, 2.0], speed=0.08,
            length=1.8, angles=[0, 0, 90], turn=0.4)
    s.goal(1.6, -2.8)
    s.ball(-2.4, -2.7)
    s.star(-2.4, 2.4)
    s.star(2.5, -2.5)
    s.star(2.5, 2.5)
    return s


def stage54():
    """A relief: the platform tips at its far stop and pours the ball into the goal's
    corner."""
    s = Stage(54, frame=(8.0, 7.0))
    s.hbar(-3.5, -1.6, -0.6, "Ledge")
    s.mover("Tipper", [(-0.6, -0.6), (2.0, -0.6)], [1.0, 1.6], speed=0.07, length=1.8,
            angles=[0, -35])
    s.goal(2.8, -2.8)
    s.ball(-2.8, -0.1)
    s.star(0.6, 0.2)
    s.star(-2.8, -2.6)
    s.star(2.8, 2.4)
    return s


def stage55():
    """The bridge that goes: the bridge over the open floor rises once and stays up as a
    shelf; cross it, and take the star over it, before it leaves."""
    s = Stage(55, frame=(8.4, 6.4), holes={"bottom": [(-1.4, 1.4)]})
    s.mover("Bridge", [(0.0, -2.45), (0.0, 1.0)], [4.5, 0.0], speed=0.04, length=2.6, loop=0)
    s.hbar(-3.7, -2.4, 0.6, "ShelfLeft")
    s.hbar(2.4, 3.7, 0.6, "ShelfRight")
    s.goal(3.0, -2.5)
    s.ball(-3.0, -2.2)
    s.star(0.0, -1.8)
    s.star(-3.0, 2.0)
    s.star(3.0, 1.2)
    return s


def stage56():
    """The paternoster: two cars on one circuit, half a round apart, round the ring past the
    pillars; the goal is a short roll from the start, but the stars ask for the whole round,
    behind the cars or pushed by them."""
    s = Stage(56, frame=(7.0, 7.6))
    s.vbar(-0.9, -2.0, 2.0, "ShaftLeft")
    s.vbar(0.9, -2.0, 2.0, "ShaftRight")
    route = [(-2.0, -2.6), (-2.0, 2.6), (2.0, 2.6), (2.0, -2.6)]
    s.mover("CarA", route, [0.4] * 4, speed=0.08, length=1.4, loop=1)
    s.mover("CarB", route[2:] + route[:2], [0.4] * 4, speed=0.08, length=1.4, loop=1)
    s.goal(0.0, -3.1)
    s.ball(-2.6, -3.0)
    s.star(-2.3, 1.0)
    s.star(0.0, 2.9)
    s.star(2.3, -1.0)
    return s


def stage57():
    """The sliding bar makes one journey: it starts under the goal room's door and ends
    under the star room's, so the star room has to be visited first, before it shuts."""
    s = Stage(57, frame=(8.0, 7.0))
    s.hbar(-3.5, -2.6, 0.0, "ShelfLeft")
    s.hbar(-1.2, 1.2, 0.0, "ShelfMiddle")
    s.hbar(2.6, 3.5, 0.0, "ShelfRight")
    s.vbar(0.0, -3.0, 0.0, "Divider")
    s.mover("Slider", [(1.9, 0.45), (-1.9, 0.45)], [4.0, 0.0], speed=0.03, length=1.8, loop=0)
    s.goal(2.8, -2.8)
    s.ball(-2.8, 2.5)
    s.star(-2.8, -2.5)
    s.star(3.0, 2.5)
    s.star(0.8, -2.5)
    return s


def stage58():
    """A relief: the platform goes round a triangle of three stops through the middle of the
    room, in the ball's way or under it; the stars sit in the floor's corners and under the
    ceiling, the goal on the right shelf."""
    s = Stage(58)
    s.mover("Ferry", [(-1.8, -2.3), (1.8, -2.3), (0.0, 1.2)], [0.8, 0.8, 0.8], speed=0.08,
            length=1.6, loop=1)
    s.hbar(-3.0, -1.2, 1.0, "ShelfLeft")
    s.hbar(1.2, 3.0, 1.0, "ShelfRight")
    s.goal(2.2, 1.45)
    s.ball(-2.2, 1.5)
    s.star(0.0, 2.4)
    s.star(-2.4, -2.5)
    s.star(2.4, -2.5)
    return s


def stage59():
    """The lock: two gates that turn at their stops, one shut while the other stands open;
    wait in the chamber between them, and go out along it for the stars at its ends."""
    s = Stage(59, frame=(8.0, 7.0))
    s.hbar(-3.5, -0.8, 1.0, "UpperLeft")
    s.hbar(0.8, 3.5, 1.0, "UpperRight")
    s.hbar(-3.5, -0.8, -1.0, "LowerLeft")
    s.hbar(0.8, 3.5, -1.0, "LowerRight")
    s.mover("GateTop", [(0.0, 1.0), (0.0, 1.0)], [2.5, 2.5], length=1.8, angles=[0, 90],
            turn=0.3)
    s.mover("GateBottom", [(0.0, -1.0), (0.0, -1.0)], [2.5, 2.5], length=1.8, rot=90,
            angles=[90, 0], turn=0.3)
    s.goal(2.8, -2.8)
    s.ball(-2.8, 2.5)
    s.star(3.0, 2.5)
    s.star(-3.0, 0.0)
    s.star(-2.8, -2.5)
    return s


def stage60():
    """The hardest of the routes, the chapter's three platforms in one frame: the ferry goes
    round its circuit over the open floor of the lower room, the bar on the shelf makes its
    one journey and shuts the way down to it, and the gate of the goal room turns open and
    shut at its stop. Akin to stage 57 in its shelf with two doors and the bar's one journey,
    and akin to stage 59 in its turning gate: the finale asks for both, in that order, with
    the ferry's room between them."""
    s = Stage(60, frame=(8.0, 7.0), holes={"bottom": [(-2.0, 0.0)]})
    s.hbar(-3.5, -2.6, 0.8, "ShelfLeft")
    s.hbar(-1.2, 1.2, 0.8, "ShelfMiddle")
    s.hbar(2.8, 3.5, 0.8, "ShelfRight")
    s.vbar(0.5, -3.0, 0.8, "Divider")
    s.mover("Ferry", [(-2.6, -2.2), (-0.3, -2.2), (-0.3, -0.6), (-2.6, -0.6)], [0.5] * 4,
            speed=0.08, length=1.4, loop=1)
    s.mover("Bar", [(0.0, 1.25), (-1.9, 1.25)], [8.0, 0.0], speed=0.03, length=1.8, loop=0)
    s.mover("Gate", [(2.0, 0.8), (2.0, 0.8)], [2.5, 2.5], length=1.8, angles=[0, 90],
            turn=0.3)
    s.goal(2.8, -2.8)
    s.ball(-3.0, 2.5)
    s.star(-1.0, -1.6)
    s.star(3.0, 2.5)
    s.star(1.1, -2.5)
    return s


STAGES = {51: stage51, 52: stage52, 53: stage53, 54: stage54, 55: stage55, 56: stage56,
          57: stage57, 58: stage58, 59: stage59, 60: stage60}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
