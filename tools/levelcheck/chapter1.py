"""Chapter 1: stages 1 to 10. Run it to rewrite content/Prefab_Level/Level_01_10/."""

import sys

from stagekit import Stage


def stage1():
    """Hold right: the ball runs once round a ring."""
    s = Stage(1)
    s.block(0, 0, 3, 3, "Island")
    s.hbar(-3, -1.5, 0, "Divider")
    s.goal(-2.25, 0.45)
    s.ball(-2.25, -1.2)
    s.star(0, -2.5)
    s.star(2.5, 0)
    s.star(0, 2.5)
    return s


def stage2():
    """Hold left: round the outside, in at the top, round the inside."""
    s = Stage(2)
    s.block(0, 0, 1, 1, "Core")
    # The inner ring, open at the top just left of the blocker.
    s.hbar(-2, 0, 1.75, "RingTop")
    s.hbar(1, 2, 1.75, "RingTopRight")
    s.vbar(1.75, -2, 2, "RingRight")
    s.hbar(-2, 2, -1.75, "RingBottom")
    s.vbar(-1.75, -2, 2, "RingLeft")
    s.vbar(1.25, 2, 3, "Blocker")
    s.goal(-0.8, 1.3, 180)
    s.ball(2.5, -2.5)
    s.star(-2.5, 0)
    s.star(-0.5, 2.5)
    s.star(0, -1.0)
    return s


STAGES = {1: stage1, 2: stage2}

if __name__ == "__main__":
    wanted = [int(a) for a in sys.argv[1:]] or sorted(STAGES)
    for n in wanted:
        print(STAGES[n]().write())
