"""Chapter 1: stages 1 to 10. Run it to rewrite content/Prefab_Level/Level_01_10/."""

import sys

from stagekit import Stage, main


def stage1():
    """Hold right: the ball runs once round a ring; two stars wait behind gates in the
    corners, so the turn must pause to let the ball in and out."""
    s = Stage(1)
    s.block(0, 0, 2.4, 2.4, "Island")
    s.hbar(-3, -1.2, 0, "Divider")
    # A gate hangs from the ceiling: the star behind it waits in the corner, off the ring.
    s.vbar(0.9, 1.9, 3, "Gate")
    s.hbar(1.9, 3, -0.9, "GateRight")
    s.goal(-2.1, 0.45)
    s.ball(-2.1, -1.2)
    s.star(0, -2.5)
    s.star(2.5, -2.2)
    s.star(1.9, 2.5)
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


def stage3():
    """A moving platform: the vault's hatch slides open and shut; drop in while it is open."""
    s = Stage(3)
    s.hbar(-3, -0.5, 0.5, "Shelf")
    # The vault in the bottom-right corner, with a hole in its roof under a sliding hatch.
    s.vbar(0, -3, -0.5, "VaultWall")
    s.hbar(-0.25, 1.75, -0.75, "VaultRoof")
    s.hbar(2.75, 3, -0.75, "VaultRoofRight")
    s.mover("Hatch", [(2.25, -0.75), (1.0, -0.75)], [1.5, 1.5], speed=0.07, length=1.2, order=1)
    s.goal(2.25, -2.8)
    s.ball(-2.5, 1.0)
    s.star(0.0, 2.5)
    s.star(2.5, 0.5)
    s.star(-1.75, -2.5)
    return s


def stage4():
    """Falling platforms: the floor gives way a moment after the ball has touched it."""
    s = Stage(4)
    s.hbar(-3, -1.5, 1.5, "Shelf")
    for x in (-2, 0, 2):
        s.crumble(x, 0, delay=0.6)
    s.goal(2.8, -2.0, 90)
    s.ball(-2.5, 2.0)
    s.star(0.5, 0.5)
    s.star(2.5, 2.5)
    s.star(-2.5, -2.5)
    return s


def stage5():
    """A spring: over the wall in one bound, onto a shelf with a star; the last star waits
    under the shelf, on the far side from the goal."""
    s = Stage(5)
    s.vbar(0, -3, 1.5, "Divider")
    s.spring(-1.5, -2.85, force=450)
    s.goal(1.8, -2.8)
    s.ball(-2.5, -2.7)
    s.hbar(1.2, 3, 0.8, "Shelf")
    s.star(-1.5, 1.0)
    s.star(2.6, -1.5)
    s.star(2.5, 1.3)
    return s


def stage6():
    """A rotating platform: a turnstile in the doorway lets the ball through between its arms."""
    s = Stage(6)
    s.vbar(0, -3, -1.3, "WallLow")
    s.vbar(0, 1.3, 3, "WallHigh")
    s.spinner(0, 0, speed=0.9, arms=2)
    s.hbar(-3, -1.5, -1.0, "LeftShelf")
    s.goal(2.8, 2.0, 90)
    s.ball(-2.4, 2.5)
    s.star(-2.4, -0.5)
    s.star(-1.5, -2.5)
    s.star(1.8, -2.5)
    return s


def stage7():
    """A lift: ride the car up to the ledge."""
    s = Stage(7)
    s.hbar(-3, -0.8, -2.75, "FloorLeft")
    s.hbar(0.8, 3, -2.75, "FloorRight")
    s.hbar(1.2, 3, 1.0, "Ledge")
    s.lift(0, -3, 0.35, 4.1, [1.2, 1.2])
    s.goal(2.4, 1.45)
    s.ball(-2.4, -2.2)
    s.star(0, -0.5)
    s.star(-2.5, 2.5)
    s.star(2.4, -2.0)
    return s


def stage8():
    """A swing: ride the seat over the hole in the floor."""
    s = Stage(8, holes={"bottom": [(-1.2, 1.2)]})
    s.hbar(-3, -1.6, 0, "LedgeLeft")
    s.hbar(1.6, 3, 0, "LedgeRight")
    s.swing(0, 2.85, 2.5, 35, 0.8)
    s.goal(2.5, 0.45)
    s.ball(-2.5, 0.5)
    s.star(0, 1.0)
    s.star(-2.5, 2.5)
    s.star(2.5, -2.0)
    return s


def stage9():
    """A fan and a balloon: ride the updraft through the stars, then let the balloon out of
    the bell before the ball goes in."""
    s = Stage(9)
    # The bell hangs from the ceiling at the top right; its mouth opens downwards.
    s.vbar(0.75, 0.5, 3, "BellWall")
    s.hbar(2.0, 3, 0.75, "BellLip")
    s.goal(2.0, 2.8, 180)
    s.balloon(2.3, 1.9)
    s.fan(-2.0, -2.5, 5.0, 2.0)
    s.ball(-0.3, -2.7)
    s.star(-2.0, -0.6)
    s.star(-2.0, 1.6)
    s.star(1.8, -2.5)
    return s


def stage10():
    """Portals: the vault with the goal has no door; the way in is through the floor of the
    pocket below, and out of the portal inside. The spring in the middle throws the ball up
    to the star under the ceiling."""
    s = Stage(10)
    s.hbar(-3, -1.5, 1.0, "Shelf")
    # The sealed vault, top right.
    s.vbar(0.75, 0.75, 3, "VaultWall")
    s.hbar(0.5, 3, 0.75, "VaultFloor")
    # The pocket, bottom right: its roof gives way under the ball.
    s.vbar(0.25, -3, -0.6, "PocketWall")
    s.hbar(0.0, 1.0, -0.8, "PocketRoof")
    s.crumble(2.0, -0.8, delay=0.5)
    s.portals((1.9, -2.3), (2.45, 2.5))
    s.spring(-0.8, -2.85, force=420)
    s.goal(1.7, 1.2)
    s.ball(-1.9, 1.5)
    s.star(-0.8, 2.5)
    s.star(-2.6, -2.5)
    s.star(1.1, 2.5)
    return s


STAGES = {1: stage1, 2: stage2, 3: stage3, 4: stage4, 5: stage5, 6: stage6, 7: stage7,
          8: stage8, 9: stage9, 10: stage10}

if __name__ == "__main__":
    main(STAGES, sys.argv[1:])
