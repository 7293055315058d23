"""Chapter 5: stages 41 to 50, fans fixed to the frame. A fan blows along its own axis in the
frame, so every turn re-aims it: a fan in the ceiling lifts once the frame stands on its head,
a fan in a side wall becomes an updraft a quarter turn later. Run it to rewrite
content/Prefab_Level/Level_41_50/."""

import sys

from stagekit import Stage, main


def stage41():
    """The updraft: the fan lifts the ball through two stars and over the wall it cannot
    roll over, to the goal's pocket under its roof. Akin to stage 5 in its walls (a divider
    with a step by it), but there a spring throws the ball over, here the air lifts it."""
    s = Stage(41)
    s.vbar(0.2, -3.0, 1.4, "Divider")
    s.hbar(1.2, 3.0, -1.2, "GoalRoof")
    s.fan(-1.6, -2.5, 4.8, 2.0, width=1.2)
    s.goal(2.0, -2.8)
    s.ball(-2.6, -2.7)
    s.star(-1.6, -0.6)
    s.star(-1.6, 1.5)
    s.star(2.4, 0.6)
    return s


def stage42():
    """The fan in the ceiling: upright it pins the ball down; stood on its head, it blows
    the ball out of the pocket between its side walls, where the top star waits."""
    s = Stage(42)
    s.fan(0.0, 2.5, 4.6, 2.0, width=1.2, rot=180)
    s.vbar(-0.95, 0.6, 3.0, "PocketLeft")
    s.vbar(0.95, 0.6, 3.0, "PocketRight")
    s.hbar(-3.0, -1.6, -0.8, "ShelfLeft")
    s.hbar(1.6, 3.0, -0.8, "ShelfRight")
    s.goal(2.3, -0.35)
    s.ball(-2.4, -0.3)
    s.star(0.0, -0.2)
    s.star(0.0, 2.6)
    s.star(-2.5, -2.5)
    return s


def stage43():
    """A fan in the side wall: it blows across the floor, and a quarter turn makes it an
    updraft up the tall room to the star on the high ledge."""
    s = Stage(43, frame=(6.8, 8.0))
    s.fan(-2.4, -1.8, 4.4, 2.1, width=1.2, rot=-90)
    s.hbar(-2.9, -1.6, -2.6, "FanShelf")
    s.vbar(0.9, -3.5, 0.4, "Divider")
    s.hbar(1.6, 2.9, 1.2, "GoalLedge")
    s.goal(2.0, -3.3)
    s.ball(-1.6, 3.0)
    s.star(-0.2, -1.8)
    s.star(-2.3, 2.9)
    s.star(2.25, 1.7)
    return s


def stage44():
    """Two fans at right angles, one in the floor and one in the right wall: each turn hands
    the ball from one updraft to the other. Akin to stage 46 in its floor fan by a divider;
    here a second fan takes the ball on, there the open top is the danger."""
    s = Stage(44, frame=(7.6, 7.6))
    s.fan(-1.8, -2.8, 4.0, 2.1, width=1.2)
    s.fan(2.8, 1.4, 4.2, 2.1, width=1.2, rot=90)
    s.vbar(0.0, -3.3, 0.0, "Divider")
    s.hbar(1.2, 3.3, 0.0, "Shelf")
    s.goal(2.2, -3.1)
    s.ball(-2.8, -3.0)
    s.star(-1.8, 0.4)
    s.star(0.2, 1.4)
    s.star(-2.4, 2.6)
    return s


def stage45():
    """A relief: a fan set at 45 degrees in the corner blows the ball across the room along
    the diagonal, past the stars, to the far shelf."""
    s = Stage(45)
    s.fan(-2.15, -2.15, 5.2, 1.9, width=1.2, rot=-45)
    s.hbar(1.0, 3.0, 0.8, "FarShelf")
    s.vbar(1.0, 0.8, 1.8, "ShelfLip")
    s.goal(2.2, 1.25)
    s.ball(-0.4, -2.7)
    s.star(-0.6, -0.6)
    s.star(0.6, 0.6)
    s.star(2.5, -2.5)
    return s


def stage46():
    """A fan by the open top: the updraft holds the ball just under the gap, and a turn the
    wrong way lets the air throw it out; the right one carries it over the wall. Akin to stage 44 in its floor fan by a divider;
    here the open top is the danger, there a second fan takes the ball on."""
    s = Stage(46, frame=(7.0, 7.6), holes={"top": [(-2.9, -0.6)]})
    s.fan(-1.8, -2.8, 5.0, 1.8, width=1.2)
    s.vbar(-0.4, -3.3, 1.4, "Divider")
    s.hbar(0.6, 3.0, -0.2, "Shelf")
    s.goal(1.8, 0.25)
    s.ball(-2.6, -3.0)
    s.star(-1.8, 0.2)
    s.star(0.6, 2.4)
    s.star(2.5, -2.9)
    return s


def stage47():
    """The fan under the open roof: it holds the ball in mid-air below the hole, so the turn
    has to carry the ball sideways out of the column, never up through it."""
    s = Stage(47, frame=(8.4, 6.4), holes={"top": [(-1.0, 1.0)]})
    s.fan(0.0, -2.2, 4.0, 1.3, width=1.4)
    s.vbar(-1.9, 1.6, 2.7, "StubLeft")
    s.vbar(1.9, 1.6, 2.7, "StubRight")
    s.goal(3.0, -2.5)
    s.ball(-3.0, -2.2)
    s.star(0.0, 0.6)
    s.star(-3.0, 2.2)
    s.star(3.0, 2.2)
    return s


def stage48():
    """Three fans round the frame like a pinwheel, each blowing along a side, round a hollow
    core: the ball is carried round the ring past the stars, and the core's one door has to
    face down for the ball to drop in."""
    s = Stage(48, frame=(7.6, 7.6))
    s.hbar(-1.4, 1.4, -1.4, "CoreFloor")
    s.vbar(-1.4, -1.4, 1.4, "CoreLeft")
    s.vbar(1.4, -1.4, 1.4, "CoreRight")
    s.hbar(-1.4, 0.4, 1.4, "CoreRoof")
    s.fan(-2.8, -1.0, 3.6, 2.0, width=1.0, rot=-90)
    s.fan(1.0, -2.8, 3.6, 2.0, width=1.0, rot=0)
    s.fan(2.8, 1.0, 3.6, 2.0, width=1.0, rot=90)
    s.goal(-0.4, -0.95)
    s.ball(-2.6, -3.0)
    s.star(0.0, -2.5)
    s.star(2.5, -0.4)
    s.star(-2.5, 2.5)
    return s


def stage49():
    """A relief: the fan blows into the dead-end room with a star; the turn that takes the
    ball in against the air must be held until it is there."""
    s = Stage(49, frame=(8.0, 7.0))
    s.hbar(-3.5, 1.2, 0.6, "RoomFloor")
    s.vbar(1.2, 0.6, 1.8, "RoomLip")
    s.fan(-3.0, 2.0, 3.8, 1.6, width=1.0, rot=-90)
    s.vbar(-0.8, -3.0, -0.9, "FloorWall")
    s.goal(2.6, -2.8)
    s.ball(-2.6, -2.7)
    s.star(-0.4, 2.0)
    s.star(0.6, -2.7)
    s.star(3.0, 2.5)
    return s


def stage50():
    """The hardest of the fans: two fans face each other over the open floor, a third in the
    ceiling; the stars sit where only the crossing winds carry the ball."""
    s = Stage(50, frame=(8.4, 6.4), holes={"bottom": [(-1.2, 1.2)], "right": [(0.6, 2.2)]})
    s.fan(-3.2, -2.0, 2.8, 1.8, width=1.0, rot=-90)
    s.fan(3.2, -2.0, 2.8, 1.8, width=1.0, rot=90)
    s.fan(0.0, 2.2, 3.8, 2.1, width=1.2, rot=180)
    s.hbar(-3.7, -1.2, -1.2, "LedgeLeft")
    s.hbar(1.2, 3.7, -1.2, "LedgeRight")
    s.vbar(-1.9, 0.8, 2.7, "PillarLeft")
    s.goal(-2.8, 2.5, 180)
    s.ball(-3.0, -0.7)
    s.star(0.0, -0.6)
    s.star(2.9, 1.4)
    s.star(-1.0, 1.8)
    return s


STAGES = {41: stage41, 42: stage42, 43: stage43, 44: stage44, 45: stage45, 46: stage46,
          47: stage47, 48: stage48, 49: stage49, 50: stage50}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
