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


def stage63():
    """Park the balloon: shut in the top corridor by its narrow mouth, it floats along the
    ceiling and blocks the ball from the grate at the far end; turned upside down, the level
    lets it rise into the niche under the corridor's floor, out of the ball's way, and the
    ball must be at the far end before the level comes upright again."""
    s = Stage(63)
    s.vbar(-1.25, 2.56, 3.0, "Mouth")
    s.hbar(-3.0, -0.7, 1.75, "Floor")
    s.hbar(0.3, 2.44, 1.75, "FloorEnd")
    s.vbar(-0.95, 0.5, 2.0, "NicheLeft")
    s.vbar(0.55, 0.5, 2.0, "NicheRight")
    s.hbar(-1.2, 0.8, 0.75, "NicheBottom")
    s.balloon(-0.2, 2.3, 1.0)
    s.ball(-2.5, 2.3)
    s.goal(0.4, -2.8)
    s.star(-0.2, 1.25)
    s.star(-2.5, -2.5)
    s.star(2.5, -1.0)
    return s


def stage64():
    """The fan holds the plug: the fan under the hole blows the balloon up into it, so turning
    the level over does not free the hole; a tilt does, when the balloon's lift carries it
    sideways along the floor and out of the air, and the ball can drop through."""
    s = Stage(64)
    s.hbar(-3.0, -0.28, 0.2, "FloorLeft")
    s.hbar(0.28, 3.0, 0.2, "FloorRight")
    s.fan(0.0, -2.5, 1.6, 1.2, width=1.0)
    s.balloon(0.0, -0.6, 0.8)
    s.ball(2.4, 0.7)
    s.goal(-2.3, -2.8)
    s.star(-1.2, 1.2)
    s.star(2.5, -1.0)
    s.star(-1.2, -2.6)
    return s


def stage65():
    """Two doors: the balloon lifts the ball up the shaft in the middle to its cap, with a
    door on either side; over the cap to the upper star, down past the left shelf to the
    star in the left room, and back up and over to the goal's room under the right shelf."""
    s = Stage(65)
    s.vbar(-0.75, -3.0, 1.0, "ShaftLeft")
    s.vbar(0.75, -3.0, 1.0, "ShaftRight")
    s.hbar(-1.0, 1.0, 1.81, "ShaftCap")
    s.hbar(-2.2, -0.5, 0.75, "ShelfLeft")
    s.hbar(0.5, 2.2, 0.75, "ShelfRight")
    s.balloon(0.0, -2.6, CARRY)
    s.ball(0.0, -1.8)
    s.goal(1.6, -2.8)
    s.star(-2.5, -2.5)
    s.star(2.5, 2.5)
    s.star(2.5, -2.5)
    return s


def stage66():
    """Two plugs, a choice: a balloon sits in a cup under each hole of the long floor; the
    left hole drops the ball beside the goal, the right one into the room with the low star,
    and the way between the two rooms runs under their divider."""
    s = Stage(66, frame=(8.0, 7.0))
    s.hbar(-3.5, -1.78, 0.0, "FloorLeft")
    s.hbar(-1.22, 1.19, 0.0, "FloorMiddle")
    s.hbar(1.81, 3.5, 0.0, "FloorRight")
    # The right cup is wide, so its plug has room to float aside as the level leans.
    for name, x, half in (("Left", -1.5, 0.72), ("Right", 1.5, 0.95)):
        s.vbar(x - half, -0.9, -0.25, "Cup%sOut" % name)
        s.vbar(x + half, -0.9, -0.25, "Cup%sIn" % name)
        s.balloon(x, -0.75, 3.0)
    s.vbar(0.0, -1.8, -0.25, "Divider")
    s.ball(-2.8, 0.55)
    s.goal(-2.8, -2.8)
    s.star(0.0, 2.72)  # on the ceiling, where the ball rolls once the level is upside down
    s.star(3.0, -2.5)
    s.star(-3.0, -0.6)
    return s


def stage67():
    """The chimney: the balloon lifts the ball up the first leg; the turn rolls it on along
    the bends, where the legs meet wide enough for ball and balloon to pass each other, to the
    doors at the top: one to the pocket with a star, one to the way down to the goal. Akin to
    stage 61 in its first shaft, which starts the ball on the balloon the same way; here the
    shaft goes on round two bends."""
    s = Stage(67)
    s.vbar(-1.75, -3.0, -0.5, "LegOneWall")
    s.hbar(-2.0, 1.5, -0.25, "LegTwoFloor")
    s.hbar(-3.0, 0.5, 1.25, "LegTwoRoof")
    s.vbar(0.25, 1.0, 2.44, "LegThreeLeft")
    s.vbar(1.75, -0.5, 2.44, "LegThreeRight")
    s.balloon(-2.5, -2.6, CARRY)
    s.ball(-2.5, -1.8)
    s.goal(-0.8, -2.8)
    s.star(-0.5, 0.5)
    s.star(-2.5, 2.4)
    s.star(2.5, -2.5)
    return s


def stage68():
    """A balloon lift and a plug: the balloon in the right shaft lifts the ball to the upper room,
    whose floor has one hole, plugged from below by a second balloon in its cup; only a turn
    past the side lets the plug out, and the goal's room is under it. Akin to stage 67 in its
    start, the ball on the balloon at the foot of a shaft by a side wall (there the shaft
    bends on), and akin to stage 61 in the same shaft with its door at the top (there a shelf
    follows); here the plug below the upper room is the puzzle."""
    s = Stage(68, frame=(7.0, 7.6))
    s.vbar(1.75, -3.3, 1.1, "ShaftWall")
    s.hbar(1.5, 3.0, 1.91, "ShaftCap")
    s.hbar(-3.0, -1.78, 0.2, "FloorLeft")
    s.hbar(-1.22, 1.5, 0.2, "FloorRight")
    s.vbar(-2.22, -0.7, -0.05, "CupLeft")
    s.vbar(-0.78, -0.7, -0.05, "CupRight")
    s.balloon(-1.5, -0.55, 3.0)
    s.balloon(2.5, -2.9, CARRY)
    s.ball(2.5, -2.1)
    s.goal(0.6, -3.1)
    s.star(-2.5, 2.8)
    s.star(0.6, 0.8)
    s.star(-2.6, -2.9)
    return s


def stage69():
    """A relief: the balloon fills the pocket in the ceiling where the star is; turn the
    level over so that it floats out, and drop the ball in before it comes back."""
    s = Stage(69)
    s.vbar(-0.75, 1.4, 3.0, "PocketLeft")
    s.vbar(0.75, 1.4, 3.0, "PocketRight")
    s.vbar(1.2, -3.0, -1.0, "Step")
    s.balloon(0.0, 2.2, 1.0)
    s.ball(-2.2, -2.7)
    s.goal(2.2, -2.8)
    s.star(0.0, 2.55)
    s.star(-2.5, 2.5)
    s.star(1.2, -0.5)
    return s


def stage70():
    """The hardest of the balloons: the balloon lifts the ball up the left shaft to the door
    at its top, and holds it there until the level is turned on its side; out of the door,
    the ball falls along the corridor under the ceiling to the grate at its far end; below,
    the fan holds the second balloon up in the only hole to the goal's room, even with the
    level upside down, and only a tilt carries it sideways out of the air; the middle room's
    star waits in its far corner, the goal room's by the shaft."""
    s = Stage(70, frame=(7.6, 7.6))
    s.vbar(-2.05, -3.3, 2.3, "ShaftWall")
    s.hbar(-3.3, -2.3, 3.11, "ShaftCap")
    s.hbar(-1.8, 2.74, 2.05, "CorridorFloor")
    s.hbar(-1.8, 0.22, -0.2, "FloorLeft")
    s.hbar(0.78, 3.3, -0.2, "FloorRight")
    s.fan(0.5, -2.8, 1.6, 1.2, width=1.0)
    s.balloon(0.5, -0.95, 0.8)
    s.balloon(-2.8, -2.9, CARRY)
    s.ball(-2.8, -2.1)
    s.goal(2.5, -3.1)
    s.star(0.5, 2.8)
    s.star(-1.3, 1.3)
    s.star(-1.3, -3.0)
    return s


STAGES = {61: stage61, 62: stage62, 63: stage63, 64: stage64, 65: stage65, 66: stage66,
          67: stage67, 68: stage68, 69: stage69, 70: stage70}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
