"""Chapter 9: stages 81 to 90, things that fall and tumble. A loose plank is a free body: it
lies where it was put until a turn tips it out of its seat, then it tumbles with the frame. A
tilted falling platform holds its slant until the ball has touched it, then drops. Both are
used as bridges, ramps and doors. Run it to rewrite content/Prefab_Level/Level_81_90/."""

import sys

from stagekit import Stage, main


def stage81():
    """The bridge in its slot: a loose plank lies in a notch of the floor over the hole; it
    holds while the frame leans, and tumbles out once the frame is turned over. The only way
from the start room to the goal's runs under the divider, over the bridge."""
    s = Stage(81, frame=(7.0, 7.0), holes={"bottom": [(-0.8, 0.8)]})
    s.block(-2.15, -2.8, 1.7, 0.4, "FloorLeft")
    s.block(2.15, -2.8, 1.7, 0.4, "FloorRight")
    s.loose(0.0, -2.8, length=2.5)
    s.vbar(0.0, -1.8, 3.0, "Divider")
    s.goal(2.3, -2.4)
    s.ball(-2.4, -2.35)
    s.star(0.0, -2.2)
    s.star(-2.6, 0.6)
    s.star(2.5, 2.5)
    return s


def stage82():
    """A ramp of falling slats: three tilted platforms lead down over the open floor to the
    goal; each drops a moment after the ball has rolled onto it, so the ball must keep going."""
    s = Stage(82, frame=(7.0, 7.0), holes={"bottom": [(-1.2, 1.6)]})
    s.hbar(-3.0, -1.6, 1.4, "StartLedge")
    for i, (x, y) in enumerate(((-0.9, 0.9), (0.4, 0.3), (1.7, -0.3))):
        s.crumble(x, y, delay=0.6, length=1.4, rot=-20)
    s.hbar(1.6, 3.0, -1.2, "GoalShelf")
    s.goal(2.4, -0.8)
    s.ball(-2.5, 1.9)
    s.star(0.4, 0.9)
    s.star(-2.4, -2.6)
    s.star(2.5, 2.5)
    return s


def stage83():
    """The plank lid: the goal's pit is shut by a loose plank lying in the notch over it; the
    frame must be turned over to tip the lid out, and back before it falls in again."""
    s = Stage(83)
    s.vbar(0.6, -3.0, -1.0, "PitLeft")
    s.block(1.0, -1.2, 0.3, 0.4, "LipLeft")
    s.hbar(2.4, 3.0, -1.2, "PitRoof")
    s.loose(1.75, -1.2, length=1.5)
    s.goal(1.8, -2.8)
    s.ball(-2.4, -2.7)
    s.star(-2.5, 2.5)
    s.star(2.5, 2.5)
    s.star(-0.6, -1.0)
    return s


def stage84():
    """The hatch: the goal's room has no door but the falling platform in its roof; the ball
    waits on it until it gives way, and the star in the room's far corner is off the way to
    the goal on the wall."""
    s = Stage(84)
    s.vbar(0.4, -3.0, -0.6, "RoomLeft")
    s.hbar(0.4, 1.2, -0.6, "RoofLeft")
    s.crumble(1.9, -0.6, delay=0.8, length=1.5, name="Hatch")
    s.hbar(2.6, 3.0, -0.6, "RoofRight")
    s.goal(2.8, -2.0, 90)
    s.ball(-2.4, -2.7)
    s.star(1.9, -0.1)
    s.star(-2.5, 2.5)
    s.star(0.9, -2.6)
    return s


def stage85():
    """A relief: stepping slats. Falling platforms hang one under the other down the tall
    room; each holds for a second, long enough to roll to the next, and the stars sit by the
    far ends."""
    s = Stage(85, frame=(6.4, 8.0), holes={"bottom": [(-2.7, 0.4)]})
    s.hbar(-2.7, -1.4, 2.6, "StartLedge")
    for x, y, rot in ((-0.4, 1.6, -12), (0.9, 0.2, 12), (-0.2, -1.2, -12)):
        s.crumble(x, y, delay=1.0, length=1.8, rot=rot)
    s.hbar(0.6, 2.7, -2.4, "GoalShelf")
    s.goal(1.8, -3.3)
    s.ball(-2.2, 3.0)
    s.star(0.2, 0.9)
    s.star(-2.3, -0.6)
    s.star(2.3, -1.9)
    return s


def stage86():
    """The launch ramp: a falling platform set steep over the open floor throws the ball to
    the far ledge and drops behind it, so the star on the near side must be taken first."""
    s = Stage(86, frame=(8.0, 7.0), holes={"bottom": [(-1.0, 2.0)]})
    s.hbar(-3.5, -1.0, -1.6, "NearLedge")
    s.crumble(-0.4, -1.2, delay=0.5, length=1.6, rot=30, name="Ramp")
    s.hbar(2.0, 3.5, -1.0, "FarLedge")
    s.goal(2.9, -0.6)
    s.ball(-2.6, -1.1)
    s.star(-3.0, -2.6)
    s.star(0.3, -0.2)
    s.star(-2.6, 2.6)
    return s


def stage87():
    """The door that falls away: a falling platform leans across the mouth of the goal's
    room like a shut door; the ball's knock starts it, it drops out through the gap in the
    floor under the doorway, and the way in is open."""
    s = Stage(87, frame=(7.0, 7.0), holes={"bottom": [(-0.2, 0.8)]})
    s.hbar(0.8, 3.0, -0.4, "RoomRoof")
    s.block(2.0, -2.8, 2.0, 0.4, "RoomFloor")
    s.crumble(0.35, -1.7, delay=0.6, length=2.3, rot=75, name="Door")
    s.goal(2.1, -2.4)
    s.ball(-2.4, -2.7)
    s.star(-2.5, 2.5)
    s.star(2.5, 0.1)
    s.star(1.2, -2.3)
    return s


def stage88():
    """A relief: the bridge of slats over the open floor holds for a second under the ball;
    the star past the far end means turning back over slats that are already falling."""
    s = Stage(88, frame=(8.0, 7.0), holes={"bottom": [(-2.2, 2.2)]})
    s.hbar(-3.5, -2.2, -1.4, "LeftLedge")
    s.hbar(2.2, 3.5, -1.4, "RightLedge")
    for x in (-1.65, -0.55, 0.55, 1.65):
        s.crumble(x, -1.4, delay=1.2, length=1.1)
    s.goal(-2.9, -1.0)
    s.ball(-2.9, 1.0)
    s.star(0.0, -0.9)
    s.star(3.0, -0.9)
    s.star(3.0, 2.6)
    return s


def stage89():
    """Two lids: a loose plank shuts each of the two pits; the star's pit and the goal's must
    be opened in turn, and each lid tumbles back as the frame comes round. Akin to stage 83 in
    its lid over a pit; here there are two, and the first must be shut again on the way."""
    s = Stage(89, frame=(8.0, 7.0))
    s.vbar(-1.0, -3.0, -1.0, "PitLeftWall")
    s.block(-3.2, -1.2, 0.6, 0.4, "PitLeftLip")
    s.loose(-2.25, -1.2, length=1.5)
    s.vbar(1.0, -3.0, -1.0, "PitRightWall")
    s.block(3.2, -1.2, 0.6, 0.4, "PitRightLip")
    s.loose(2.25, -1.2, length=1.5)
    s.goal(2.3, -2.8)
    s.ball(0.0, -2.7)
    s.star(-2.3, -2.6)
    s.star(0.0, 2.6)
    s.star(3.1, 2.6)
    return s


def stage90():
    """The hardest: the launch ramp throws the ball from the start ledge over the open floor
    to the plank lying in its notch, the bridge to the goal's side; the goal waits under a
    falling hatch, and two stars lie off the way, one on each side of the gap."""
    s = Stage(90, frame=(7.6, 7.4), holes={"bottom": [(-1.3, -0.1)], "left": [(0.6, 1.9)]})
    s.hbar(-3.3, -1.3, -1.7, "StartLedge")
    s.crumble(-2.1, -1.3, delay=0.5, length=1.4, rot=20, name="Ramp")
    s.block(-2.8, -3.0, 1.0, 0.4, "Sill")
    s.block(1.5, -3.0, 3.6, 0.4, "FloorRight")
    s.loose(-0.7, -3.0, length=1.8)
    s.vbar(0.9, -2.8, -0.8, "RoomLeft")
    s.hbar(0.9, 1.5, -0.8, "RoofLeft")
    s.crumble(2.25, -0.8, delay=0.7, length=1.3, name="Hatch")
    s.hbar(2.9, 3.3, -0.8, "RoofRight")
    s.goal(3.1, -2.2, 90)
    s.ball(-2.8, -1.2)
    s.star(-0.7, -2.3)
    s.star(-2.8, 2.8)
    s.star(1.4, -2.4)
    return s


STAGES = {81: stage81, 82: stage82, 83: stage83, 84: stage84, 85: stage85, 86: stage86,
          87: stage87, 88: stage88, 89: stage89, 90: stage90}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
