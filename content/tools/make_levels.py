#!/usr/bin/env python3
"""Writes the ten level scenes (content/scenes/Level1.json ... Level10.json).

Level1 and Level2 are laid out by hand below (their blocks, props and enemies are listed one by
one); the levels built around the city's missions come from levels_missions.py; the others are
escalations made from a seed: larger districts, more soldiers, more gunmen and brutes, and a time
limit that grows with them. Edit this script, not its output, then
run it from anywhere:

    python3 content/tools/make_levels.py

A district is a grid of square blocks between streets. With a period of 48 m and streets 16 m wide
the blocks are 32 m square; the giant (radius 2.5 m) fits every street; a block's buildings
stand wall to wall, so no enemy can hide where the giant cannot follow. The ground (layer HumanGround, tag Floor, walkable)
covers the district; buildings are obstacles for path-finding and tagged Floor (the descent of
flight stops on roofs); parked cars, kiosks and lamp posts are breakable props (ForceImpact); invisible walls stand on the edges and a
floor 30 m below removes whatever falls out.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402
from streetkit import lamp_parts, r2  # noqa: E402

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PERIOD = 48.0
STREET = 16.0
BLOCK = PERIOD - STREET
ALLEY = 0.0   # a block's buildings stand wall to wall: enemies keep to the streets, where the giant reaches them

FACADES = [(0.72, 0.66, 0.58), (0.58, 0.62, 0.68), (0.78, 0.72, 0.62), (0.5, 0.52, 0.55), (0.66, 0.55, 0.48),
           (0.82, 0.8, 0.76), (0.45, 0.5, 0.6), (0.7, 0.6, 0.52)]
# Each level's look: its district's facades, street, pavements and open country, the sky, and
# the sun (its angle and colour) with the ambient light it leaves in the shade. "time" (hours,
# 0..24; noon when left out) is the time of day the renderer adds to that: at night the city's
# windows are lit, stars come out and the sun is drawn as the moon (the look still gives the
# night's dark sky, moonlight and ambient colours).
LOOKS = {
    "downtown": {"facades": FACADES, "asphalt": (0.27, 0.28, 0.3), "pavement": (0.6, 0.58, 0.55), "country": (0.32, 0.4, 0.27),
                 "sky": (0.45, 0.62, 0.85), "sun": (52, 35), "sunColor": (1, 0.97, 0.9), "skyAmbient": (0.6, 0.67, 0.79),
                 "groundAmbient": (0.36, 0.34, 0.3)},
    "harbour": {"facades": [(0.86, 0.88, 0.9), (0.55, 0.66, 0.78), (0.4, 0.5, 0.62), (0.92, 0.9, 0.84), (0.62, 0.72, 0.74)],
                "asphalt": (0.27, 0.32, 0.4), "pavement": (0.7, 0.74, 0.8), "country": (0.3, 0.45, 0.5),
                "sky": (0.55, 0.75, 0.92), "sun": (58, 120), "sunColor": (0.95, 0.98, 1.0), "skyAmbient": (0.66, 0.74, 0.86),
                "groundAmbient": (0.36, 0.38, 0.41)},
    "old town": {"facades": [(0.72, 0.36, 0.28), (0.8, 0.52, 0.36), (0.62, 0.3, 0.24), (0.86, 0.7, 0.5), (0.7, 0.45, 0.32)],
                 "asphalt": (0.33, 0.3, 0.28), "pavement": (0.66, 0.58, 0.48), "country": (0.4, 0.46, 0.26),
                 "sky": (0.5, 0.68, 0.88), "sun": (45, 300), "sunColor": (1, 0.93, 0.8), "skyAmbient": (0.65, 0.65, 0.72),
                 "groundAmbient": (0.41, 0.34, 0.29)},
    "sunset": {"facades": [(0.52, 0.5, 0.7), (0.62, 0.56, 0.78), (0.44, 0.44, 0.62), (0.7, 0.64, 0.8), (0.5, 0.54, 0.66)],
               "asphalt": (0.24, 0.22, 0.3), "pavement": (0.56, 0.52, 0.62), "country": (0.36, 0.34, 0.3),
               "sky": (0.95, 0.6, 0.42), "sun": (16, 250), "sunColor": (1, 0.68, 0.42), "skyAmbient": (0.7, 0.55, 0.62),
               "groundAmbient": (0.36, 0.26, 0.26), "time": 18.5},
    "industrial": {"facades": [(0.42, 0.56, 0.5), (0.55, 0.62, 0.44), (0.36, 0.48, 0.46), (0.62, 0.64, 0.4), (0.46, 0.54, 0.42)],
                   "asphalt": (0.25, 0.27, 0.2), "pavement": (0.5, 0.54, 0.4), "country": (0.36, 0.38, 0.26),
                   "sky": (0.62, 0.68, 0.72), "sun": (40, 80), "sunColor": (0.95, 0.92, 0.85), "skyAmbient": (0.65, 0.67, 0.7),
                   "groundAmbient": (0.36, 0.36, 0.32)},
    "pastel": {"facades": [(0.95, 0.72, 0.76), (0.7, 0.9, 0.8), (0.96, 0.9, 0.6), (0.72, 0.8, 0.95), (0.95, 0.82, 0.66)],
               "asphalt": (0.34, 0.3, 0.32), "pavement": (0.86, 0.7, 0.68), "country": (0.42, 0.6, 0.34),
               "sky": (0.5, 0.75, 0.95), "sun": (60, 200), "sunColor": (1, 0.98, 0.92), "skyAmbient": (0.72, 0.74, 0.84),
               "groundAmbient": (0.41, 0.41, 0.36)},
    "morning": {"facades": [(0.78, 0.8, 0.84), (0.6, 0.66, 0.76), (0.84, 0.8, 0.72), (0.5, 0.56, 0.66), (0.7, 0.74, 0.7)],
                "asphalt": (0.28, 0.3, 0.34), "pavement": (0.64, 0.66, 0.7), "country": (0.34, 0.46, 0.36),
                "sky": (0.7, 0.8, 0.9), "sun": (24, 100), "sunColor": (1, 0.88, 0.72), "skyAmbient": (0.67, 0.72, 0.84),
                "groundAmbient": (0.36, 0.36, 0.38)},
    "desert": {"facades": [(0.9, 0.78, 0.56), (0.84, 0.66, 0.44), (0.95, 0.88, 0.7), (0.76, 0.6, 0.42), (0.88, 0.72, 0.6)],
               "asphalt": (0.36, 0.32, 0.28), "pavement": (0.8, 0.7, 0.54), "country": (0.78, 0.66, 0.46),
               "sky": (0.52, 0.7, 0.9), "sun": (68, 160), "sunColor": (1, 0.95, 0.82), "skyAmbient": (0.72, 0.7, 0.67),
               "groundAmbient": (0.48, 0.41, 0.31)},
    "storm": {"facades": [(0.36, 0.42, 0.58), (0.3, 0.36, 0.5), (0.46, 0.5, 0.64), (0.34, 0.44, 0.52), (0.42, 0.44, 0.6)],
              "asphalt": (0.17, 0.18, 0.22), "pavement": (0.36, 0.4, 0.5), "country": (0.22, 0.3, 0.26),
              "sky": (0.3, 0.34, 0.44), "sun": (35, 330), "sunColor": (0.75, 0.78, 0.85), "skyAmbient": (0.6, 0.62, 0.7),
              "groundAmbient": (0.31, 0.31, 0.34)},
    "emerald": {"facades": [(0.4, 0.62, 0.52), (0.78, 0.84, 0.74), (0.3, 0.5, 0.46), (0.6, 0.72, 0.58), (0.86, 0.86, 0.8)],
                "asphalt": (0.2, 0.29, 0.27), "pavement": (0.52, 0.7, 0.6), "country": (0.3, 0.5, 0.3),
                "sky": (0.48, 0.72, 0.8), "sun": (50, 20), "sunColor": (1, 0.97, 0.88), "skyAmbient": (0.6, 0.72, 0.74),
                "groundAmbient": (0.34, 0.38, 0.34)},
}
LEVEL_LOOKS = ["downtown", "harbour", "old town", "sunset", "industrial", "pastel", "morning", "desert", "storm", "emerald"]
CARS = [(0.75, 0.12, 0.1), (0.1, 0.3, 0.7), (0.9, 0.85, 0.8), (0.15, 0.15, 0.17), (0.85, 0.65, 0.1), (0.3, 0.55, 0.35)]


# ------------------------------------------------------------------ the district

def street_lines(n):
    """Centre lines of the streets of an n-block-wide district, centred on 0."""
    return [(i - n / 2.0) * PERIOD for i in range(n + 1)]


def block_centres(n):
    return [(i + 0.5 - n / 2.0) * PERIOD for i in range(n)]


def building(name, x, z, w, d, h, color):
    return {"name": name, "tag": "Floor", "transform": {"position": [r2(x), r2(h / 2), r2(z)], "scale": [r2(w), r2(h), r2(d)]},
            "components": {"MeshRenderer": {"color": list(color) + [1], "look": "building"}, "BoxCollider": {},
                           "NavMeshSource": {"obstacle": True, "useCollider": True}}}


def breakable(name, x, y, z, yaw, size, parts, burst="explo", mass=0.12, upright=False):
    """A street prop that the giant's blows and the disc fling (ForceImpact): a light body with a
    solid box and a slightly larger volume for blows, its burst, and the part that burns black.
    An upright prop (a lamp post) cannot tip over, so it stands until something flings it."""
    body = {"mass": mass, "drag": 0.3, "angularDrag": 0.5}
    if upright:
        body.update(freezeRotationX=True, freezeRotationZ=True)
    return {"name": name, "layer": "Props", "transform": {"position": [r2(x), r2(y), r2(z)], "rotation": [0, yaw, 0]},
            "components": {"RigidBody": body,
                           "BoxCollider": [{"size": list(size)}, {"isTrigger": True, "size": [r2(v + 0.6) for v in size]}],
                           "ParticleEffect": {"effect": burst, "duration": 1.2, "playOnAwake": False},
                           "ForceImpact": {"mat": f"{PROPS_PATH}/{name}/Body"},
                           "NavMeshSource": {"obstacle": True, "useCollider": True}},
            "children": parts}


PROPS_PATH = "District"


def car(name, x, z, yaw, color):
    return breakable(name, x, 0.75, z, yaw, (2, 1.5, 4.4), [
        # The body's box is dressed as the whole car (wheels, cabin, lights); the cabin's box is the
        # band of side windows in it.
        {"name": "Body", "transform": {"scale": [2, 1.5, 4.4]},
         "components": {"MeshRenderer": {"color": list(color) + [1], "look": "car"}}},
        {"name": "Cabin", "transform": {"position": [0, 0.35, -0.26], "scale": [1.84, 0.3, 2.1]},
         "components": {"MeshRenderer": {"color": [0.12, 0.14, 0.18, 1]}}}])


def kiosk(name, x, z, yaw, color):
    return breakable(name, x, 1.4, z, yaw, (2.6, 2.8, 2.6), [
        {"name": "Body", "transform": {"scale": [2.6, 2.8, 2.6]}, "components": {"MeshRenderer": {"color": list(color) + [1]}}},
        {"name": "Roof", "transform": {"position": [0, 1.55, 0], "scale": [3.2, 0.3, 3.2]},
         "components": {"MeshRenderer": {"color": [0.85, 0.85, 0.8, 1]}}}], mass=0.15)


def lamp_post(name, x, z, reach=0):
    """A street lamp: a pole with an arm reaching out over the street (towards `reach`, degrees
    about the vertical) and its lamp under the arm's end. Only the pole collides."""
    arm = math.radians(reach)
    out = (math.sin(arm), math.cos(arm))
    return breakable(name, x, 3.0, z, 0, (0.5, 6.0, 0.5), lamp_parts(out, reach, pole="Body", head="Lamp"),
                     burst="spark", mass=0.1, upright=True)


def paving(n, open_blocks, look):
    """To look at only: a pavement round every block (its kerb 1.5 m into the street; the window
    client dresses it with street furniture) and the streets' centre lines between the crossings
    (dressed with the lane lines and the crossings at their ends). Nothing here collides."""
    out = []
    for bx_i, cx in enumerate(block_centres(n)):
        for bz_i, cz in enumerate(block_centres(n)):
            pv = look["pavement"]
            colour = list(pv) + [1] if (bx_i, bz_i) not in open_blocks else [r2(pv[0] * 1.08), r2(pv[1] * 1.02), r2(pv[2] * 0.92), 1]
            out.append({"name": f"Pavement{bx_i}_{bz_i}", "transform": {"position": [r2(cx), 0.05, r2(cz)],
                                                                        "scale": [BLOCK + 3, 0.1, BLOCK + 3]},
                        "components": {"MeshRenderer": {"color": colour, "castShadows": False,
                                                        "look": "pavement" if (bx_i, bz_i) not in open_blocks else "plaza"}}})
    k = 0
    for line in street_lines(n):
        for seg in block_centres(n):
            for (x, z, sx, sz) in ((line, seg, 0.3, BLOCK - 12), (seg, line, BLOCK - 12, 0.3)):
                k += 1
                out.append({"name": f"Lane{k}", "transform": {"position": [r2(x), 0.02, r2(z)], "scale": [sx, 0.04, sz]},
                            "components": {"MeshRenderer": {"color": [0.92, 0.85, 0.45, 1], "castShadows": False, "look": "lane"}}})
    return out


def prop(name, shape, x, z, size, color, height=None, collider=True):
    h = size[1] if height is None else height
    c = {"MeshRenderer": {"shape": shape, "color": list(color) + [1]}}
    if collider:
        c["BoxCollider"] = {"size": [0.75, 1, 0.75] if shape == "cylinder" else [1, 1, 1]}
        c["NavMeshSource"] = {"obstacle": True, "useCollider": True}
    o = {"name": name, "transform": {"position": [r2(x), r2(h / 2), r2(z)], "scale": [r2(s) for s in size]}, "components": c}
    if collider:
        o["layer"] = "Props"
    return o


def lots(cx, cz, plan):
    """Buildings of one block: plan is a list of (x0, z0, x1, z1, height) in block units (0..1)."""
    out = []
    for (x0, z0, x1, z1, h) in plan:
        ax, az = cx - BLOCK / 2 + x0 * BLOCK, cz - BLOCK / 2 + z0 * BLOCK
        bx, bz = cx - BLOCK / 2 + x1 * BLOCK, cz - BLOCK / 2 + z1 * BLOCK
        # Neighbouring lots keep an alley between them; the block's edges stay on the kerb.
        ax += ALLEY / 2 if x0 > 0 else 0
        az += ALLEY / 2 if z0 > 0 else 0
        bx -= ALLEY / 2 if x1 < 1 else 0
        bz -= ALLEY / 2 if z1 < 1 else 0
        out.append(((ax + bx) / 2, (az + bz) / 2, bx - ax, bz - az, h))
    return out


LOT_PLANS = [
    [(0, 0, 1, 1, None)],
    [(0, 0, 0.5, 1, None), (0.5, 0, 1, 1, None)],
    [(0, 0, 1, 0.5, None), (0, 0.5, 1, 1, None)],
    [(0, 0, 0.5, 0.5, None), (0.5, 0, 1, 0.5, None), (0, 0.5, 0.5, 1, None), (0.5, 0.5, 1, 1, None)],
    [(0, 0, 0.6, 1, None), (0.6, 0, 1, 0.5, None), (0.6, 0.5, 1, 1, None)],
    [(0, 0, 1, 0.35, None), (0, 0.35, 0.5, 1, None), (0.5, 0.35, 1, 1, None)],
]


def district(n, blocks, rng, open_blocks=(), car_chance=0.5, look=LOOKS["downtown"]):
    """The ground, the buildings of every block not open, parked cars and the edge walls, in the
    colours of the level's look."""
    half = n * PERIOD / 2 + STREET / 2
    facades = look["facades"]
    objects = [{"name": "Ground", "layer": "HumanGround", "tag": "Floor",
                "transform": {"position": [0, -0.5, 0], "scale": [r2(2 * half), 1, r2(2 * half)]},
                "components": {"MeshRenderer": {"color": list(look["asphalt"]) + [1], "castShadows": False}, "BoxCollider": {},
                               "NavMeshSource": {"useCollider": True}}}]
    k = 0
    for bx_i, cx in enumerate(block_centres(n)):
        for bz_i, cz in enumerate(block_centres(n)):
            if (bx_i, bz_i) in open_blocks:
                continue
            plan = blocks.get((bx_i, bz_i)) if blocks else None
            if plan is None:
                plan = [(x0, z0, x1, z1, rng.choice([14, 18, 22, 26, 30, 36, 44])) for (x0, z0, x1, z1, _) in rng.choice(LOT_PLANS)]
            for (x, z, w, d, h) in lots(cx, cz, plan):
                k += 1
                objects.append(building(f"Building{k}", x, z, w, d, h, facades[(k * 5 + bx_i) % len(facades)]))
    # Parked cars along the kerbs, between the crossings.
    lines = street_lines(n)
    c = 0
    for line in lines:
        for seg in block_centres(n):
            for side in (-1, 1):
                for along in (-9.0, 3.0):
                    if rng.random() > car_chance:
                        continue
                    c += 1
                    off = side * (STREET / 2 - 1.6)
                    pos = seg + along + rng.uniform(-2, 2)
                    color = CARS[rng.randrange(len(CARS))]
                    if rng.random() < 0.5:
                        objects.append(car(f"CarNS{c}", line + off, pos, 0, color))
                    else:
                        objects.append(car(f"CarEW{c}", pos, line + off, 90, color))
    # Lamp posts and kiosks on the corners of the crossings.
    kiosks = [(0.85, 0.3, 0.2), (0.2, 0.5, 0.75), (0.95, 0.75, 0.2)]
    street_rng = random.Random(n * 31 + 7)  # its own draws: the enemies' placement stays as it was
    for i, cx in enumerate(lines[1:-1]):
        for j, cz in enumerate(lines[1:-1]):
            corner = STREET / 2 - 1.2
            c += 1
            if (i + j) % 2 == 0:
                # The district's street lamps: two on the corners of every other crossing, their
                # arms reaching out over it.
                objects.append(lamp_post(f"Lamp{c}", cx + corner, cz + corner, 225))
                objects.append(lamp_post(f"Lamp{c}b", cx - corner, cz - corner, 45))
            elif street_rng.random() < 0.6:
                objects.append(kiosk(f"Kiosk{c}", cx - corner + 0.4, cz + corner - 0.4, street_rng.choice([0, 90]),
                                     kiosks[street_rng.randrange(len(kiosks))]))
    # The edge: walls the player and everything else stay inside.
    wall_h, t = 120.0, 4.0
    for name, pos, size in [("WallNorth", (0, half + t / 2), (2 * half + 2 * t, t)), ("WallSouth", (0, -half - t / 2), (2 * half + 2 * t, t)),
                            ("WallEast", (half + t / 2, 0), (t, 2 * half)), ("WallWest", (-half - t / 2, 0), (t, 2 * half))]:
        objects.append({"name": name, "layer": "Bounds", "transform": {"position": [r2(pos[0]), wall_h / 2 - 1, r2(pos[1])],
                                                                      "scale": [r2(size[0]), wall_h, r2(size[1])]},
                        "components": {"BoxCollider": {}}})
    objects += paving(n, open_blocks, look)
    objects += outskirts(half, random.Random(int(half * 100)), look)
    return {"name": "District", "children": objects}, half


def outskirts(half, rng, look):
    """What lies beyond the edge walls, to look at only: open ground to the horizon and a ring of
    far buildings, so the city does not end in empty sky. Nothing here collides or is walked on."""
    objects = [{"name": "Outskirts", "transform": {"position": [0, -0.6, 0], "scale": [r2(12 * half), 1, r2(12 * half)]},
                "components": {"MeshRenderer": {"color": list(look["country"]) + [1], "castShadows": False}}}]
    k = 0
    for side in range(4):
        along = -half - 30.0
        while along < half + 30.0:
            w = rng.uniform(16, 30)
            h = rng.choice([18, 24, 30, 40, 52, 64])
            out = half + 26 + rng.uniform(0, 20)
            depth = rng.uniform(16, 28)
            x, z = (along + w / 2, out + depth / 2) if side < 2 else (out + depth / 2, along + w / 2)
            if side % 2:
                x, z = -x, -z
            k += 1
            sx, sz = (w, depth) if side < 2 else (depth, w)
            objects.append({"name": f"Far{k}", "transform": {"position": [r2(x), r2(h / 2), r2(z)], "scale": [r2(sx), r2(h), r2(sz)]},
                            "components": {"MeshRenderer": {"color": list(look["facades"][k % len(look["facades"])]) + [1],
                                                            "look": "building"}}})
            along += w + rng.uniform(2, 10)
    # Fields between the edge and the far buildings, in the country's colour a shade lighter or
    # darker each, so the ground beyond the walls is not one flat colour (their own draws: the
    # far buildings stay where they were).
    fields = random.Random(int(half * 10) + 3)
    for side in range(4):
        along = -half - 24.0
        while along < half + 24.0:
            w = fields.uniform(18, 36)
            shade = fields.uniform(0.82, 1.14)
            colour = [r2(min(1.0, c * shade)) for c in look["country"]] + [1]
            x, z = (along + w / 2, half + 14) if side < 2 else (half + 14, along + w / 2)
            if side % 2:
                x, z = -x, -z
            k += 1
            sx, sz = (w - 1.5, 22) if side < 2 else (22, w - 1.5)
            objects.append({"name": f"Field{k}", "transform": {"position": [r2(x), -0.08, r2(z)], "scale": [r2(sx), 0.04, r2(sz)]},
                            "components": {"MeshRenderer": {"color": colour, "castShadows": False}}})
            along += w
    return objects


# ------------------------------------------------------------------ enemies

def enemy(kind, name, x, z, yaw, dual):
    """An enemy placed from its template, linked to the level's giant, camera and chase target."""
    giant, cam, anchor = "Level/Giant", "Level/MainCamera", "Level/PlayerAnchor"
    pose = {"position": [r2(x), 0, r2(z)], "rotation": [0, r2(yaw), 0]}
    if kind == "Brute":
        links = {"character": giant}
        if dual:
            links["humanCharacter"] = "Level/Human"
        return {"instance": "Brute", "name": name, "transform": pose, "overrides": {"": {"BruteEnemyScript": links}}}
    links = {"character": giant, "MainCam": cam}
    if dual:
        links["humanCharacter"] = "Level/Human"
    detect = "DetectPlayer" if kind == "Brawler" else "EnemyShoot"
    det = {"captain": anchor}
    if detect == "EnemyShoot":
        det["mainCam"] = cam
    overrides = {"": {"EnemyScript": links}, "Detection": {detect: det}}
    if kind == "RayGunman":
        # A disc that comes near a ray gunman cuts to the lock-on camera in slow motion.
        overrides["DiscZone"] = {"SpinnerDetection": {"mainCam": cam}}
    return {"instance": kind, "name": name, "transform": pose, "overrides": overrides}


def on_street(n, x, z, open_blocks=()):
    """Whether a point of an n-block district lies in a street or an open block."""
    lines = street_lines(n)
    if any(abs(x - l) <= STREET / 2 - 1 for l in lines) or any(abs(z - l) <= STREET / 2 - 1 for l in lines):
        return abs(x) <= n * PERIOD / 2 + STREET / 2 - 1 and abs(z) <= n * PERIOD / 2 + STREET / 2 - 1
    centres = block_centres(n)
    for (i, j) in open_blocks:
        if abs(x - centres[i]) <= BLOCK / 2 and abs(z - centres[j]) <= BLOCK / 2:
            return True
    return False


def enemies(placed, dual, rng, n, open_blocks=()):
    out, counts = [], {}
    for kind, x, z in placed:
        assert on_street(n, x, z, open_blocks), f"{kind} at {x}, {z} stands inside a block"
        counts[kind] = counts.get(kind, 0) + 1
        out.append(enemy(kind, f"{kind}{counts[kind]}", x, z, rng.choice([0, 90, 180, 270]) + rng.uniform(-20, 20), dual))
    return {"name": "Enemies", "children": out}


# ------------------------------------------------------------------ a level

def level_look(number):
    return LOOKS[LEVEL_LOOKS[number - 1]]


def level(number, kit, time_limit, district_obj, half, enemy_obj, start, decor=(), look=None):
    name = f"Level{number}"
    following = f"Level{number + 1}" if number < 10 else name  # the last level's button stores itself
    kit_obj = {"instance": kit, "name": "Level", "overrides": {
        "GameManager": {"GameManager": {"time": time_limit}},
        "Giant": {"transform": {"position": [start[0], 0, start[1]], "rotation": [0, start[2], 0]}},
        "Canvas/WinPanel/Box/Next": {"resume": {"levelname": following}}}}
    look = look or level_look(number)
    kit_obj["overrides"]["MainCamera"] = {"Camera": {"background": list(look["sky"]) + [1]}}
    kit_obj["overrides"]["Sun"] = {"transform": {"rotation": [look["sun"][0], look["sun"][1], 0]},
                                   "Light": {"color": list(look["sunColor"])},
                                   "RenderEnvironment": {"skyAmbient": list(look["skyAmbient"]) + [1],
                                                         "groundAmbient": list(look["groundAmbient"]) + [1]}}
    if "time" in look:
        kit_obj["overrides"]["Sun"]["RenderEnvironment"]["timeOfDay"] = look["time"]
    bounds = {"name": "Bounds", "transform": {"position": [start[0], 1, start[1]]},
              "components": {"WorldBounds": {"floorHeight": -30}}}
    children = list(district_obj["children"]) + list(decor)
    return {"name": name, "objects": [kit_obj, dict(district_obj, children=children), bounds, enemy_obj]}


def level1():
    """A 3 x 3 district around an open square where the giant starts, facing north."""
    rng = random.Random(101)
    blocks = {
        (0, 0): [(0, 0, 0.55, 1, 38), (0.55, 0, 1, 0.45, 22), (0.55, 0.45, 1, 1, 26)],
        (1, 0): [(0, 0, 1, 0.5, 18), (0, 0.5, 0.5, 1, 30), (0.5, 0.5, 1, 1, 24)],
        (2, 0): [(0, 0, 1, 1, 46)],
        (0, 1): [(0, 0, 1, 0.35, 20), (0, 0.35, 0.5, 1, 28), (0.5, 0.35, 1, 1, 16)],
        (2, 1): [(0, 0, 0.5, 1, 34), (0.5, 0, 1, 1, 40)],
        (0, 2): [(0, 0, 0.5, 0.5, 24), (0.5, 0, 1, 0.5, 18), (0, 0.5, 0.5, 1, 30), (0.5, 0.5, 1, 1, 52)],
        (1, 2): [(0, 0, 1, 0.6, 28), (0, 0.6, 1, 1, 20)],
        (2, 2): [(0, 0, 0.6, 1, 26), (0.6, 0, 1, 0.5, 36), (0.6, 0.5, 1, 1, 22)],
    }
    dist, half = district(3, blocks, rng, open_blocks={(1, 1)}, car_chance=0.45, look=level_look(1))
    square = [prop("Fountain", "cylinder", 0, 6, (8, 1.2, 8), (0.62, 0.64, 0.7)),
              prop("Water", "cylinder", 0, 6, (6.6, 0.1, 6.6), (0.3, 0.5, 0.8), height=2.5, collider=False)]
    # A disc thrower on a plinth by the fountain: every 8 s it sends a disc up the north avenue.
    square.append({"name": "Thrower", "transform": {"position": [-4, 0, 14]}, "children": [
        {"name": "Plinth", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
         "components": {"MeshRenderer": {"color": [0.6, 0.6, 0.64, 1]}}},
        {"name": "Figure", "transform": {"position": [0, 2, 0]}, "components": {
            "MeshRenderer": {"rig": "human", "color": [0.85, 0.75, 0.3]},
            "Animator": {"controller": "animation/thrower.json"},
            "SpinnerThrow": {"spinner": {"template": "Disc1"}, "shootSpeed": 50,
                             "Captain": "District/Thrower/Figure/Hand", "anim": "District/Thrower/Figure"}},
         "children": [{"name": "Hand", "transform": {"position": [0.4, 1.4, 1.0]}}]}]})
    for i, (x, z) in enumerate([(-11, -11), (11, -11), (-11, 13), (11, 13)]):
        square.append(prop(f"Tree{i + 1}Trunk", "cylinder", x, z, (0.8, 3, 0.8), (0.4, 0.28, 0.18)))
        square.append(prop(f"Tree{i + 1}Crown", "sphere", x, z, (5, 5, 5), (0.25, 0.5, 0.22), height=9, collider=False))
    placed = [("Brawler", -24, 30), ("Brawler", 24, -36), ("Brawler", 0, 72), ("Brawler", -72, -10),
              ("Brawler", 50, 24), ("Brawler", -50, -24), ("Brawler", 72, 60),
              ("Gunman", 24, 50), ("Gunman", -24, -60), ("Gunman", 60, -72),
              ("RayGunman", -72, 60), ("RayGunman", 72, -30)]
    return level(1, "GiantLevel", 180, dist, half, enemies(placed, False, rng, 3, {(1, 1)}), (0, -12, 0), square)


def level2():
    """A 4 x 4 district with two brutes among the soldiers, and the human form."""
    rng = random.Random(202)
    open_blocks = {(1, 1), (2, 2)}
    dist, half = district(4, None, rng, open_blocks=open_blocks, car_chance=0.5, look=level_look(2))
    placed = [("Brawler", -72, 44), ("Brawler", 24, 50), ("Brawler", 0, -72), ("Brawler", 72, 0),
              ("Brawler", -48, -20), ("Brawler", 48, 72), ("Brawler", -96, -80), ("Brawler", 96, -48),
              ("Gunman", -24, 96), ("Gunman", 72, -48), ("Gunman", -92, 24), ("Gunman", 44, 24),
              ("RayGunman", 96, 80), ("RayGunman", -30, -96),
              ("Brute", 70, 48), ("Brute", -60, -48)]
    # The giant starts in the open block south-west of the centre.
    return level(2, "DualFormLevel", 270, dist, half, enemies(placed, True, rng, 4, open_blocks), (-24, -24, 45))


def escalation(number):
    """Level 3 to 10: the district grows every other level; soldiers, gunmen and brutes grow with
    the level; the time limit allows for every enemy and for the district's size."""
    rng = random.Random(1000 + number)
    n = 4 + (number - 2) // 3          # 4, 4, 5, 5, 5, 6, 6, 6 blocks a side
    open_blocks = {(n // 2, n // 2)}
    dist, half = district(n, None, rng, open_blocks=open_blocks, car_chance=0.5, look=level_look(number))
    brawlers = 8 + number
    gunmen = 2 + number // 2
    rays = 1 + number // 3
    brutes = max(0, (number - 2) // 2)
    lines = street_lines(n)
    spots = []
    for line in lines:
        for t in range(-int(half) + 10, int(half) - 9, 12):
            spots.append((line, t))
            spots.append((t, line))
    centre = block_centres(n)[n // 2]
    start = (centre, centre)
    spots = sorted({s for s in spots if math.hypot(s[0] - start[0], s[1] - start[1]) > 40})
    rng.shuffle(spots)
    kinds = ["Brawler"] * brawlers + ["Gunman"] * gunmen + ["RayGunman"] * rays + ["Brute"] * brutes
    placed = [(k, x + rng.uniform(-3, 3), z + rng.uniform(-3, 3)) for k, (x, z) in zip(kinds, spots)]
    # About 9 s for each soldier and 20 s for each brute, plus the runs across the district: about
    # twice what the tests' plain bot needs.
    limit = int(round((40 + 9 * (brawlers + gunmen + rays) + 20 * brutes + 0.5 * half) / 10.0)) * 10
    return level(number, "DualFormLevel", limit, dist, half, enemies(placed, True, rng, n, open_blocks),
                 (start[0], start[1], 0))


def main():
    # The mission levels and the combat levels have their own files; they take the district pieces
    # from this one.
    import levels_combat
    import levels_missions
    combat = {int(s["name"][5:]): s for s in levels_combat.scenes()}
    scenes = [level1(), level2(), levels_missions.level3(), levels_missions.level4(), levels_missions.level5()] + [
        combat[n] for n in (6, 7, 8)] + [levels_missions.level9(), combat[10]]
    for s in scenes:
        jsonfmt.write(os.path.join(CONTENT, "scenes", s["name"] + ".json"), s)


if __name__ == "__main__":
    main()
