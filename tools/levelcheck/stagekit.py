"""Building blocks for the stage templates of content/Prefab_Level.

Each chapter script (chapter1.py) describes its stages with these helpers and writes one JSON
template per stage. Positions are in world units in the wall's frame (the wall's pivot is the
world origin), angles in degrees counter-clockwise. Walls are 0.5 thick: one ball diameter, so
the ball cannot be pinched through them.
"""

import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

with open(os.path.join(CONTENT, "Config", "SkinColorConfig.json")) as f:
    _COLORS = json.load(f)


def theme0(name):
    """Theme 0's entry of a colour list: the authored colour of sprites the game does not tint."""
    return _COLORS[name][0]


WALL = theme0("staticThemeColor")
# One colour per portal pair in a stage, each with its own mark (Sprites/Portal/mark_N).
PORTAL_COLORS = ["#4D9DFF", "#FF8A3D", "#3CC47C", "#C56BFF"]
# Drawn faintly: a moving platform's track, a fan's column of air, the way out of an open side.
TRACK_ALPHA, AIR_COLOR, WAY_OUT_ALPHA = "70", "#FFFFFF", "99"
THICK = 0.5
BALL_R = 0.25

# Layers (content/Settings/Layers.json).
L_BALL, L_WALL, L_ELEMENT, L_FREE = 8, 9, 10, 11
L_SPRING_OUT, L_SPRING, L_LIFT, L_SWING_ROPE, L_SWING, L_FAN = 12, 13, 14, 15, 16, 17
L_STAR, L_GOAL, L_PORTAL = 18, 19, 20


def r(v):
    """Numbers as authored: short, without float noise."""
    if isinstance(v, float):
        v = round(v, 4)
        if v == int(v):
            return int(v)
    return v


def vec(*xs):
    return [r(x) for x in xs]


def obj(name, pos=(0, 0), rot=0, layer=None, components=None, children=None, scale=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if pos != (0, 0):
        o["position"] = vec(pos[0], pos[1], 0)
    if rot:
        o["rotation"] = r(rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(path, color=None, order=0, size=None):
    c = {"type": "SpriteRenderer", "sprite": path}
    if color:
        c["color"] = color
    if order:
        c["sortingOrder"] = order
    if size:
        c["drawSize"] = vec(*size)
    return c


def box(w, h, offset=None, trigger=False, material=None):
    c = {"type": "BoxCollider2D", "size": vec(w, h)}
    if offset:
        c["offset"] = vec(*offset)
    if trigger:
        c["isTrigger"] = True
    if material:
        c["sharedMaterial"] = material
    return c


def circle(radius, trigger=False):
    c = {"type": "CircleCollider2D", "radius": r(radius)}
    if trigger:
        c["isTrigger"] = True
    return c


def body(kind=None, **fields):
    """kind: None dynamic, 1 kinematic."""
    c = {"type": "Rigidbody2D"}
    if kind is not None:
        c["bodyType"] = kind
    for k, v in fields.items():
        c[k] = r(v) if not isinstance(v, (list, tuple)) else vec(*v)
    return c


def dumps(value, indent=0):
    """JSON with anything short kept on one line, so a template reads like its design."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 96 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def bar_sprite(length):
    """The wall bar closest in length, stretched along its length only."""
    n = min([1, 2, 3, 4, 5, 6, 8], key=lambda k: abs(k - length))
    return "Sprites/Wall/bar_%d" % n


class Stage:
    def __init__(self, number, frame=7, holes=None, outline=None, gaps=None):
        """`frame` is the outer width of a square frame drawn as one sprite (6, 7 or 8), or
        (width, height) of a frame of bars; `holes` opens gaps in a frame of bars (see
        `open_frame`); `outline` instead makes the frame a polygon of bars through these
        corners, with `gaps` in its sides (see `outline_frame`)."""
        self.number = number
        self.name = "Level_%02d" % number
        self.parts = []  # children of the wall
        self.ball_at = None
        self.frame_size = frame
        self.stars = 0
        self._names = {}
        if outline:
            self.outline_frame(outline, gaps)
        elif holes or isinstance(frame, tuple):
            self.open_frame(frame, holes or {})
        else:
            self.frame(frame)

    # --- naming -------------------------------------------------------------------------
    def unique(self, base):
        n = self._names.get(base, 0) + 1
        self._names[base] = n
        return base if n == 1 else "%s%d" % (base, n)

    def add(self, o):
        self.parts.append(o)
        return "Wall/" + o["name"]

    # --- the frame and walls --------------------------------------------------------------
    def open_frame(self, size, holes):
        """A frame built of bars, `size` wide (or (width, height)), with gaps: `holes` maps a
        side ("bottom", "top", "left", "right") to a list of (from, to) spans left open. A
        ball that falls through is out of the stage."""
        hx, hy = (size[0] / 2.0, size[1] / 2.0) if isinstance(size, tuple) else (size / 2.0,) * 2
        self.inner_x, self.inner_y = hx - THICK, hy - THICK
        for side in ("left", "right", "bottom", "top"):
            vertical = side in ("left", "right")
            c = (hx if vertical else hy) - THICK / 2
            at = -c if side in ("left", "bottom") else c
            lo, hi = (-hy, hy) if vertical else (-hx + 0.1, hx - 0.1)  # under the sides
            spans = sorted(holes.get(side, []))
            pieces, start = [], lo
            for a, b in spans:
                pieces.append((start, a))
                start = b
            pieces.append((start, hi))
            for i, (a, b) in enumerate(spans):
                self.way_out(side, at, a, b, i)
            for i, (a, b) in enumerate(pieces):
                if b - a < 1e-6:
                    continue
                name = "Frame" + side.capitalize() + ("" if len(pieces) == 1 else str(i + 1))
                mid, length = (a + b) / 2, b - a
                pos = (at, mid) if vertical else (mid, at)
                self.add(obj(name, pos, 90 if vertical else 0, L_WALL, [
                    box(length, THICK),
                    sprite(bar_sprite(length), WALL, 1 if vertical else 0, (length, THICK))]))

    def way_out(self, side, at, a, b, i):
        """Arrows across a gap in the frame, pointing out: an open side reads as a way out,
        not as a missing bar. On the wall layer, so they take the chapter's bar colour."""
        vertical = side in ("left", "right")
        mid, length = (a + b) / 2, b - a
        pos = (at, mid) if vertical else (mid, at)
        # The arrows point down in the picture.
        rot = {"bottom": 0, "top": 180, "left": -90, "right": 90}[side]
        self.add(obj("FrameWayOut%s%d" % (side.capitalize(), i + 1), pos, rot, L_WALL, [
            sprite("Sprites/Wall/way_out", WALL + WAY_OUT_ALPHA, -1, (length, THICK))]))

    def frame(self, size):
        """A square frame of `size` outer width, drawn as one sprite, held by four boxes."""
        h = size / 2.0
        c = h - THICK / 2
        sides = [
            obj("Top", (0, c), layer=L_WALL, components=[box(size, THICK)]),
            obj("Bottom", (0, -c), layer=L_WALL, components=[box(size, THICK)]),
            obj("Left", (-c, 0), layer=L_WALL, components=[box(THICK, size)]),
            obj("Right", (c, 0), layer=L_WALL, components=[box(THICK, size)]),
        ]
        self.add(
            obj("Frame", layer=L_WALL,
                components=[sprite("Sprites/Wall/frame_%d" % size, WALL, order=1)],
                children=sides))
        self.inner_x = self.inner_y = h - THICK  # the interior spans -inner .. inner

    def outline_frame(self, corners, gaps=None):
        """A frame of bars whose centre lines run through `corners` in turn; inner walls that
        meet it must reach into its bars themselves. `gaps` maps a side's index (from corner
        i to i + 1) to the (from, to) fractions of it left open, marked like `way_out`; with
        the corners counter-clockwise, the outside is on the right of each side."""
        self.inner_x = self.inner_y = None
        gaps = gaps or {}
        for i, a in enumerate(corners):
            b = corners[(i + 1) % len(corners)]
            if i not in gaps:
                self.bar(a, b, "Frame")
                continue
            lo, hi = gaps[i]
            pad = THICK / 2 / math.dist(a, b)  # a bar reaches half its thickness past its ends

            def at(f):
                return (a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]))
            self.bar(a, at(lo - pad), "Frame")
            self.bar(at(hi + pad), b, "Frame")
            (x1, y1), (x2, y2) = at(lo), at(hi)
            self.add(obj(self.unique("FrameWayOut"), ((x1 + x2) / 2, (y1 + y2) / 2),
                         math.degrees(math.atan2(y2 - y1, x2 - x1)), L_WALL, [
                             sprite("Sprites/Wall/way_out", WALL + WAY_OUT_ALPHA, -1,
                                    (math.dist((x1, y1), (x2, y2)), THICK))]))

    def bar(self, a, b, name="Bar"):
        """A wall 0.5 thick from point a to point b (its centre line), ends included."""
        (x1, y1), (x2, y2) = a, b
        length = math.hypot(x2 - x1, y2 - y1) + THICK
        ang = math.degrees(math.atan2(y2 - y1, x2 - x1))
        mid = ((x1 + x2) / 2, (y1 + y2) / 2)
        return self.add(
            obj(self.unique(name), mid, ang, L_WALL,
                [box(length, THICK), sprite(bar_sprite(length), WALL, size=(length, THICK))]))

    @staticmethod
    def _into_frame(v, inner):
        """An end on the frame's inner face reaches under the frame, so the joint is hidden."""
        if inner is not None and abs(abs(v) - inner) < 1e-6:
            return v + (0.2 if v > 0 else -0.2)
        return v

    def hbar(self, x1, x2, y, name="Bar"):
        """A horizontal wall spanning x1 .. x2 (outer edges) at height y."""
        x1, x2 = self._into_frame(x1, self.inner_x), self._into_frame(x2, self.inner_x)
        return self.bar((x1 + THICK / 2, y), (x2 - THICK / 2, y), name)

    def vbar(self, x, y1, y2, name="Bar"):
        """A vertical wall spanning y1 .. y2 (outer edges)."""
        y1, y2 = self._into_frame(y1, self.inner_y), self._into_frame(y2, self.inner_y)
        return self.bar((x, y1 + THICK / 2), (x, y2 - THICK / 2), name)

    def block(self, x, y, w, h, name="Block", rot=0):
        """A solid block, drawn as the wall block stretched to its size."""
        return self.add(obj(self.unique(name), (x, y), rot, L_WALL,
                            [box(w, h), sprite("Sprites/Wall/block", WALL, size=(w, h))]))

    # --- the ball, the stars and the goal -----------------------------------------------------
    def ball(self, x, y):
        self.ball_at = (x, y)

    def star(self, x, y):
        self.stars += 1
        name = "Star%d" % self.stars
        path = "Wall/" + name
        collect = {"name": "Collect", "tracks": [{
            "path": "",
            "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.15, "value": [1.5, 1.5, 1]},
                      {"time": 0.45, "value": [0, 0, 1]}],
            "color": [{"time": 0, "value": "#FFFFFFFF"}, {"time": 0.45, "value": "#FFFFFF00"}]}]}
        return self.add(obj(name, (x, y), layer=L_STAR, components=[
            circle(0.3, trigger=True),
            {"type": "ParticleEffect", "burst": 14, "rate": 0, "duration": 0.5, "lifetime": 0.5,
             "speed": 2.2, "startSize": 0.16, "endSize": 0.02, "startColor": "#FFE27AFF",
             "endColor": "#FFB23000", "sortingOrder": 3, "seed": self.stars},
            {"type": "Element_Star", "_particleSystem": path, "_animation": path + "/Shine"},
        ], children=[obj("Shine", components=[
            {"type": "SpriteRenderer", "sortingOrder": 1},
            {"type": "AnimationPlayer", "clips": [collect]}])]))

    def goal(self, x, y, rot=0):
        """The goal button: (x, y) is the centre of its base, the cap points along `rot` + 90°.
        The base's bottom edge is 0.2 below its centre: mount it 0.2 off a wall's face."""
        path = "Wall/Goal"
        press = {"name": "Press", "tracks": [{"path": "Top", "position": [
            {"time": 0, "value": [0, 0.29, 0]}, {"time": 0.08, "value": [0, 0.15, 0]},
            {"time": 0.3, "value": [0, 0.2, 0]}]}]}
        return self.add(obj("Goal", (x, y), rot, L_GOAL, [
            box(1.1, 0.66, offset=(0, 0.12)),
            {"type": "ParticleEffect", "burst": 36, "rate": 0, "duration": 0.8, "lifetime": 0.9,
             "speed": 3.5, "spreadAngle": 120, "gravity": 6, "startSize": 0.14, "endSize": 0.06,
             "startColor": "#FFD166FF", "endColor": "#EF476F00", "sortingOrder": 3, "seed": 7},
            {"type": "AnimationPlayer", "clips": [press]},
            {"type": "Element_VictoryButton", "_particleSystem": path, "_animation": path,
             "buttonSkin_top": path + "/Top", "buttonSkin_botton": path + "/Bottom"},
        ], [obj("Top", (0, 0.29), components=[{"type": "SpriteRenderer", "sortingOrder": 0}]),
            obj("Bottom", components=[{"type": "SpriteRenderer", "sortingOrder": 1}])]))

    # --- platforms ----------------------------------------------------------------------
    def waypoints(self, name, points):
        """Empty objects marking the places a platform travels between."""
        kids = [obj("P%d" % i, p) for i, p in enumerate(points)]
        self.add(obj(name, children=kids))
        return ["Wall/%s/P%d" % (name, i) for i in range(len(points))]

    def mover(self, name, points, stays, speed=0.1, length=2.0, rot=0, angles=None, loop=2,
              smooth=False, turn=0.2, art="Sprites/Platform/moving", color="NormalMoveColor",
              order=0):
        """A platform travelling between `points` (Element_NormalMoveChunk): `loop` 0 once, 1
        round, 2 back and forth; constant speed is `speed` × 15 units a second. It turns, while
        it waits at a point, to that point's angle (`angles`, by default its own `rot`)."""
        paths = self.waypoints(name + "Path", points)
        self.track(name, points, loop == 1, theme0(color))
        angles = angles if angles is not None else [rot] * len(points)
        return self.add(obj(name, points[0], rot, L_ELEMENT, [
            body(1),
            box(length, 0.4),
            sprite(art, theme0(color), order, size=(length, 0.4)),
            {"type": "Element_NormalMoveChunk", "moveSpeed": r(speed), "rotationSpeed": r(turn),
             "wayPoints": paths, "stayTimes": [r(t) for t in stays],
             "rotationAngles": [r(a) for a in angles], "loopType": loop, "isLerp": smooth},
        ]))

    def track(self, name, points, closed, color):
        """The way a platform travels, drawn faintly behind it from point to point."""
        legs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
        for i, ((x1, y1), (x2, y2)) in enumerate(legs):
            length = math.hypot(x2 - x1, y2 - y1)
            if length < 1e-6:
                continue
            self.add(obj("%sTrack%d" % (name, i + 1), ((x1 + x2) / 2, (y1 + y2) / 2),
                         math.degrees(math.atan2(y2 - y1, x2 - x1)), components=[
                             sprite("Sprites/Platform/track", color + TRACK_ALPHA, -2,
                                    (length + 0.12, 0.12))]))

    def crumble(self, x, y, delay=0.6, length=2.0, rot=0, name="Crumble"):
        """A platform that holds until the ball has touched it, then drops after `delay`
        (Element_TriggerFallChunk)."""
        return self.add(obj(self.unique(name), (x, y), rot, L_ELEMENT, [
            body(None, sleepMode=0),
            box(length, 0.4),
            sprite("Sprites/Platform/trigger_fall", theme0("TriggerFallColor"), size=(length, 0.4)),
            {"type": "Element_TriggerFallChunk", "delayFallTime": r(delay)},
        ]))

    def loose(self, x, y, length=2.0, rot=0, name="Plank"):
        """A loose plank that tumbles with the turns (Element_NormalFallChunk)."""
        return self.add(obj(self.unique(name), (x, y), rot, L_FREE, [
            body(None, sleepMode=0),
            box(length, 0.4),
            sprite("Sprites/Platform/falling", theme0("NormalFallColor"), size=(length, 0.4)),
            {"type": "Element_NormalFallChunk"},
        ]))

    def spring(self, x, y, rot=0, force=250, name="Spring"):
        """A spring standing on a surface: (x, y) is the centre of its base, which is 0.15
        above the surface; it launches the ball along its up axis (rot + 90°)."""
        press = {"name": "Press", "tracks": [
            {"path": "Pad", "position": [{"time": 0, "value": [0, 0.4, 0]},
                                         {"time": 0.08, "value": [0, 0.72, 0]},
                                         {"time": 0.2, "value": [0, 0.62, 0]}]},
            {"path": "Coil", "scale": [{"time": 0, "value": [1, 0.45, 1]},
                                       {"time": 0.08, "value": [1, 1.25, 1]},
                                       {"time": 0.2, "value": [1, 1, 1]}]}]}
        return self.add(obj(self.unique(name), (x, y), rot, L_SPRING, [
            box(0.9, 0.86, offset=(0, 0.28)),
            {"type": "AnimationPlayer", "clips": [press]},
            {"type": "Element_Spring", "springForce": r(force)},
        ], [
            obj("Base", layer=L_SPRING, components=[sprite("Sprites/Spring/base", order=1)]),
            obj("Coil", (0, 0.33), layer=L_ELEMENT, components=[sprite("Sprites/Spring/coil")]),
            obj("Pad", (0, 0.62), layer=L_SPRING_OUT,
                components=[sprite("Sprites/Spring/pad", order=1)]),
            obj("Burst", (0, 0.7), components=[
                {"type": "ParticleEffect", "burst": 10, "rate": 0, "duration": 0.3,
                 "lifetime": 0.35, "speed": 1.8, "spreadAngle": 100, "startSize": 0.12,
                 "endSize": 0.02, "startColor": "#FFF3C4FF", "endColor": "#FFD16600",
                 "sortingOrder": 3, "seed": 3}]),
        ]))

    def spinner(self, x, y, speed=1.0, arms=1, length=2.4, name="Spinner"):
        """A platform spinning about its centre at `speed` hundred degrees a second
        (Element_NormalRotationChunk); with `arms` 2 it is a cross."""
        kids = []
        for i in range(arms):
            kids.append(obj("Arm%d" % (i + 1), rot=180.0 * i / arms, layer=L_ELEMENT, components=[
                box(length, 0.4),
                sprite("Sprites/Platform/rotating", theme0("NormalRotationColor"), i,
                       size=(length, 0.4))]))
        return self.add(obj(self.unique(name), (x, y), layer=L_ELEMENT, components=[
            body(1),
            {"type": "Element_NormalRotationChunk", "rotationSpeed": r(speed)},
        ], children=kids))

    def lift(self, x, y, bottom, top, stays, speed=0.08, name="Lift"):
        """A lift standing on the surface at (x, y): its car travels between the heights
        `bottom` and `top` above it (car centres), back and forth, and its two rails follow the
        car up (Element_Lift)."""
        path = "Wall/" + name
        rails = []
        tracks = []
        for side, sx in (("Left", -0.68), ("Right", 0.68)):
            # The rail's collider spans 7 × h (h = car height / 7) from the lift's foot.
            rails.append(obj(side + "Rail", (sx, 3.5), layer=L_LIFT, scale=(0.2, 7, 1),
                             components=[box(1, 0.1)]))
            tracks.append(obj(side + "Track", (sx, (top + 0.15) / 2), layer=L_LIFT, components=[
                sprite("Sprites/Lift/rail", theme0("LiftSideColor"), -1, (0.2, top + 0.15))]))
        car = obj("Car", (0, bottom), layer=L_LIFT, components=[
            body(1),
            box(1.6, 0.3),
            sprite("Sprites/Lift/stand", theme0("LiftSideColor"), 1),
            {"type": "Element_NormalMoveChunk", "moveSpeed": r(speed),
             "wayPoints": [path + "/Bottom", path + "/Top"], "stayTimes": [r(t) for t in stays],
             "rotationAngles": [0, 0], "loopType": 2},
        ])
        return self.add(obj(name, (x, y), layer=L_LIFT, components=[
            {"type": "Element_Lift", "targetGO": path + "/Car",
             "leftCollider": path + "/LeftRail", "rightCollider": path + "/RightRail"},
        ], children=[obj("Bottom", (0, bottom)), obj("Top", (0, top)), car] + rails + tracks))

    def swing(self, x, y, length, angle, speed, name="Swing"):
        """A swing hanging from the pivot at (x, y): a seat on two ropes, `length` below the
        pivot, swinging between −angle and +angle at `speed` degrees a frame (Element_Swing).
        The ropes' lower ends keep the ball on the seat."""
        path = "Wall/%s/Pole" % name
        kids = [obj("Seat", (0, -length), layer=L_SWING, components=[
            box(1.4, 0.28), sprite("Sprites/Swing/seat", theme0("SwingStandColor"), 1)])]
        for side, sx in (("Left", -0.6), ("Right", 0.6)):
            rope_len = math.hypot(sx, length)
            tilt = math.degrees(math.atan2(sx, length))
            kids.append(obj(side + "Rope", (sx / 2, -length / 2), tilt, L_SWING_ROPE, components=[
                sprite("Sprites/Swing/rope", theme0("SwingRoupeColor"), 0, (0.08, rope_len))]))
            kids.append(obj(side + "Rim", (sx * 0.97, -length + 0.3), layer=L_SWING,
                            components=[box(0.1, 0.34)]))
        pole = obj("Pole", layer=L_SWING, components=[body(1)], children=kids)
        return self.add(obj(name, (x, y), layer=L_SWING, components=[
            sprite("Sprites/Swing/pivot", theme0("SwingStandColor"), 2),
            {"type": "Element_Swing", "angle": r(angle), "rotateSpeed": r(speed),
             "swingPole": path},
        ], children=[pole]))

    def fan(self, x, y, reach, power, width=1.0, rot=0, name="Fan"):
        """A fan whose body centre (its pivot) is at (x, y), 0.5 above the surface it stands
        on; it blows along its up axis inside a box `width` wide reaching `reach` beyond its
        top (Element_Fan)."""
        spin = {"name": "Spin", "loop": True, "tracks": [{"path": "", "rotation": [
            {"time": 0, "value": 0}, {"time": 0.4, "value": -360}]}]}
        air = self._inside(x, y, rot, 0.5, reach)
        return self.add(obj(self.unique(name), (x, y), rot, L_FAN, [
            box(width, reach, offset=(0, 0.5 + reach / 2), trigger=True),
            sprite("Sprites/Fan/body", theme0("FanGanColor"), 0),
            {"type": "Element_Fan", "windPower": r(power)},
        ], [
            obj("fans", (0, 0.03), layer=L_ELEMENT, components=[
                {"type": "SpriteRenderer", "sortingOrder": 1},
                {"type": "AnimationPlayer", "clips": [spin], "playOnActivate": True}]),
            # The reach as a column of air, cut where the frame ends.
            obj("Air", (0, 0.5 + air / 2), components=[
                sprite("Sprites/Fan/air", AIR_COLOR + "B0", -3, (width, air))]),
            obj("Wind", (0, 0.55), components=[
                {"type": "ParticleEffect", "looping": True, "playOnActivate": True,
                 "duration": 1, "rate": 7, "lifetime": r(min(1.2, reach / 2.5)), "speed": 2.5,
                 "spreadAngle": 14, "startSize": 0.07, "endSize": 0.03,
                 "startColor": "#FFFFFFCC", "endColor": "#FFFFFF00", "sortingOrder": -1,
                 "seed": 5}]),
        ]))

    def _inside(self, x, y, rot, start, reach):
        """How much of the `reach` from `start` along a fan's up axis stays inside a frame of
        bars (all of it where the frame's interior is not known)."""
        if self.inner_x is None:
            return reach
        ux, uy = -math.sin(math.radians(rot)), math.cos(math.radians(rot))
        t = reach
        for u, p, inner in ((ux, x, self.inner_x), (uy, y, self.inner_y)):
            if abs(u) > 1e-9:
                t = min(t, (math.copysign(inner, u) - p) / u - start)
        return max(0.1, t)

    def balloon(self, x, y, lift=0.6, name="Balloon"):
        """A balloon: a free body that always rises (Element_Balloon); it stays upright."""
        return self.add(obj(self.unique(name), (x, y), layer=L_FREE, components=[
            body(None, sleepMode=0, constraints=4, angularDrag=1),
            {"type": "CircleCollider2D", "radius": 0.36, "offset": [0, 0.06], "density": 1},
            sprite("Sprites/Balloon/balloon", order=1),
            {"type": "Element_Balloon", "buoyantForce": r(lift)},
        ], children=[obj("String", (0, -0.92), components=[sprite("Sprites/Balloon/string")])]))

    def portals(self, entry, exit, name="Portal"):
        """A pair of portals: the ball entering the first comes out of the second. Each pair
        of a stage has its own colour and mark on both ends, so the player can tell which
        entrance leads where."""
        self.portal_pairs = getattr(self, "portal_pairs", 0) + 1
        assert self.portal_pairs <= len(PORTAL_COLORS), self.name + ": too many portal pairs"
        color = PORTAL_COLORS[self.portal_pairs - 1]
        mark = "Sprites/Portal/mark_%d" % self.portal_pairs

        def part(suffix, at, kind, art, spin):
            clip = {"name": "Spin", "loop": True, "tracks": [{"path": "Swirl", "rotation": [
                {"time": 0, "value": 0}, {"time": 2.0, "value": spin}]}]}
            return obj(name + suffix, at, layer=L_PORTAL, components=[
                circle(0.4, trigger=True),
                {"type": kind} if kind == "Element_Portal_Exit" else
                {"type": kind, "_exit": "Wall/%sExit" % name},
                {"type": "AnimationPlayer", "clips": [clip], "playOnActivate": True},
            ], children=[obj("Swirl", components=[sprite(art, color, -1)]),
                         obj("Mark", components=[sprite(mark, order=0)])])
        self.add(part("Exit", exit, "Element_Portal_Exit", "Sprites/Portal/exit_pair", -360))
        return self.add(part("Enter", entry, "Element_Portal_Enter", "Sprites/Portal/enter_pair",
                             360))

    # --- output -------------------------------------------------------------------------
    def template(self):
        assert self.ball_at is not None, self.name + ": no ball"
        assert self.stars == 3, self.name + ": a stage has three stars"
        wall = obj("Wall", layer=L_WALL, components=[
            body(1),
            {"type": "DontGoThroughThings"},
            {"type": "MainWallController", "wallConfig": "Config/WallConfig"},
        ], children=self.parts)
        ball = obj("Ball", self.ball_at, layer=L_BALL, components=[
            body(None, collisionDetection=1, sleepMode=0),
            circle(BALL_R),
            {"type": "SpriteRenderer", "sortingOrder": 2},
            {"type": "MainBallController", "ballConfig": "Config/BallConfig"},
        ])
        return {"name": self.name, "children": [wall, ball]}

    def write(self):
        chapter = (self.number - 1) // 10
        folder = os.path.join(CONTENT, "Prefab_Level",
                              "Level_%02d_%d" % (10 * chapter + 1, 10 * chapter + 10))
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, self.name + ".json")
        with open(path, "w") as f:
            f.write(dumps(self.template()) + "\n")
        return path


def main(stages, argv):
    """Writes the templates of the stages named in `argv` (all of `stages` when none)."""
    wanted = [int(a) for a in argv] or sorted(stages)
    for n in wanted:
        print(stages[n]().write())
