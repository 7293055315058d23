"""Chapter 7: stages 61 to 70, balloons. A balloon rises in world-up whatever the frame does,
so a turn of the level walks it round its room: a balloon in a shaft lifts the ball it carries
to whichever end is up, one under a hole plugs it until a turn lets it out of its cup, and a
fan or a lift can push it where its lift alone would not take it. A gap of 0.56 lets the ball
through but not a balloon (0.72 across: pressed into a wider gap by its lift, it squeezes
through). Run it to rewrite content/Prefab_Level/Level_61_70/."""

import sys

from stagekit import Stage, main

# Enough lift to carry the ball (mass 1) on a balloon (mass 0.41): more than 2.5 g.
CARRY = 4.0


def stage61():
    """The balloon lift: the balloon under the ball rises up the shaft and holds it at the
    top, by the door; tilt the level to roll out onto the high shelf."""
    s = Stage(61)
    s.vbar(-1.75, -3.0, 1.0, "ShaftWall")
    s.hbar(-3.0, -1.5, 1.81, "ShaftCap")
    s.hbar(-1.5, 0.8, 0.75, "Shelf")
    s.balloon(-2.5, -2.6, CARRY)
    s.ball(-2.5, -1.8)
    s.goal(2.2, -2.8)
    s.star(0.2, 1.3)
    s.star(2.5, 2.5)
    s.star(-1.0, -2.6)
    return s


def stage62():
    """The plug: the balloon in its cup under the floor closes the hole the ball must drop
    through; turn the level until the cup faces up and the balloon floats out of it."""
    s = Stage(62)
    s.hbar(-3.0, 0.9, -0.8, "FloorLeft")
    s.hbar(1.46, 3.0, -0.8, "FloorRight")
    s.vbar(0.5, -1.7, -1.05, "CupLeft")
    s.vbar(1.95, -1.7, -1.05, "CupRight")
    s.balloon(1.18, -1.5, 3.0)
    s.ball(-2.4, -0.3)
    s.goal(-2.2, -2.8)
    s.star(-2.5, 2.5)
    s.star(2.5, 1.0)
    s.star(2.5, -2.6)
    return s


STAGES = {61: stage61, 62: stage62}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
