"""The levels built around the city's missions, for make_levels.py: Level3 (a chain of mission
points), Level4 (the bus run), Level5 (shellfire over open country) and Level9 (the last
mission). Run make_levels.py, not this file.

A mission chain is a row of stages along a route. Each stage has a mission point, guards who are
awake (the first stage's from the start, the others' appear when the stage before is won), a
squad asleep until the point is walked into, and a civilian shown on the minimap. A point is won
once no enemy of the whole level stands (its guards and its squad down, and nothing of the next
stages is out yet); then it shows its banner and brings out the next stage's point and guards.
The points come first in the scene: they look at the count before the level controller does in
every frame, so the next guards stand before the controller could see an empty street and end
the level between two stages.
"""
import math
import random

from make_levels import (LOOKS, PERIOD, STREET, block_centres, district, enemies, enemy, level, level_look, on_street, prop, r2,
                         street_lines)
from make_missions import civilian, look
from uikit import label, rect


# ------------------------------------------------------------------ mission chains

def stage_canvas(s):
    """A stage's overlay (shown with its camera cut: the mission under way) and its win banner,
    on a canvas of the stage's point, so that both go with the point 4 s after its win and the
    next stage's line never stands over an older one at the same height. Neither takes taps:
    the win panel's buttons must still work under a banner."""
    name = s["name"]
    return {"name": "MissionCanvas", "layer": "UI",
            "components": {"Canvas": {"referenceResolution": [1280, 720], "sortingOrder": 2}},
            "children": [
                {"name": name + "Overlay", "active": False, "trace": True,
                 "components": {"RectTransform": rect((0.5, 0.835), (0, 0), (720, 56)),
                                "Image": {"sprite": "panel", "color": list(s.get("overlayColor", (0.55, 0.08, 0.06))) + [1],
                                          "raycastTarget": False}},
                 "children": [label("Label", s["title"], 25)]},
                {"name": name + "Won", "active": False, "trace": True,
                 "components": {"RectTransform": rect((0.5, 0.62), (0, 0), (640, 110)),
                                "Image": {"sprite": "panel", "color": [0.12, 0.5, 0.22, 0.92], "raycastTarget": False}},
                 "children": [label("Label", s.get("wonText", "MISSION COMPLETE"), 44)]}]}


def chain_point(kind, s, follow_ups):
    """A stage's mission point: its volume, ring and beacon, and its camera looking at the squad."""
    at, cam_at, looks_at = s["at"], s["camera"], s["looksAt"]
    name = s["name"]
    comps = {"BoxCollider": {"isTrigger": True, "size": [9, 6, 9], "center": [0, 3, 0]},
             kind: {"mainCam": "Level/MainCamera", "npcCam": f"{name}/MissionCamera",
                    "enemies": [f"{name}Squad/{e['name']}" for e in s["squadObjects"]],
                    "Image": f"{name}/MissionCanvas/{name}Overlay", "youWin": f"{name}/MissionCanvas/{name}Won",
                    "Civi": s["civi"]}}
    if follow_ups:
        comps[kind]["Civi2"], comps[kind]["Capsule"] = follow_ups
    ring = s.get("ringColor", (1.0, 0.75, 0.1))
    point = {"name": name, "layer": "Ignore Raycast", "transform": {"position": [r2(at[0]), 0, r2(at[1])]},
             "components": comps,
             "children": [
                 {"name": "Ring", "transform": {"position": [0, 0.05, 0], "scale": [9, 0.1, 9]},
                  "components": {"MeshRenderer": {"shape": "cylinder", "color": list(ring) + [1], "castShadows": False}}},
                 {"name": "Beacon", "transform": {"position": [0, 9, 0], "scale": [0.7, 18, 0.7]},
                  "components": {"MeshRenderer": {"shape": "cylinder", "color": [min(1, ring[0] + 0.1), min(1, ring[1] + 0.1),
                                                                                  min(1, ring[2] + 0.2), 1],
                                                  "castShadows": False},
                                 "Light": {"kind": "Point", "color": list(ring) + [1], "intensity": 2, "range": 14}}},
                 {"name": "MissionCamera", "active": False,
                  "transform": {"position": [r2(cam_at[0] - at[0]), r2(cam_at[1]), r2(cam_at[2] - at[1])],
                                "rotation": look(cam_at, looks_at)},
                  "components": {"Camera": {"fieldOfView": 55, "farClip": 600}}},
                 stage_canvas(s)]}
    if s.get("hidden"):
        point.update(active=False, trace=True)
    return point


def mission_chain(stages, n, open_blocks, last_kind="MissionPointScript", finale=None):
    """The objects of a chain of stages: points (to go first in the scene, each with its own
    canvas), the guards of each stage and the sleeping squads. `stages` are dicts with name, title, at, camera,
    looksAt, guards and squad ([(kind, x, z)]), civi (a civilian's path). `finale` is what the
    last point brings out (a pair of paths) or None."""
    points, groups = [], []
    for k, s in enumerate(stages):
        for kind, x, z in s["guards"] + s["squad"]:
            assert on_street(n, x, z, open_blocks), f"{s['name']}: {kind} at {x}, {z} stands inside a block"
        rng = random.Random(7919 * (k + 1) + number_seed(s["name"]))
        counts = {}

        def placed(kind, x, z, facing):
            counts[kind] = counts.get(kind, 0) + 1
            return enemy(kind, f"{kind}{counts[kind]}", x, z, facing + rng.uniform(-25, 25), True)

        guards = {"name": f"{s['name']}Guards", "children": [placed(kind, x, z, rng.choice([0, 90, 180, 270]))
                                                              for kind, x, z in s["guards"]]}
        if k > 0:
            guards.update(active=False, trace=True)  # out when the stage before is won
        squad_objects = [dict(placed(kind, x, z, s.get("squadFacing", 180)), active=False) for kind, x, z in s["squad"]]
        s = dict(s, squadObjects=squad_objects, hidden=k > 0)
        last = k == len(stages) - 1
        follow_ups = finale if last else (stages[k + 1]["name"], f"{stages[k + 1]['name']}Guards")
        points.append(chain_point(last_kind if last else "MissionPointScript", s, follow_ups))
        groups += [guards, {"name": f"{s['name']}Squad", "children": squad_objects}]
    return points, groups


def number_seed(text):
    return sum((i + 1) * ord(ch) for i, ch in enumerate(text))


def civilians(spots, n, open_blocks, marked=()):
    out = []
    for k, (x, z) in enumerate(spots):
        assert on_street(n, x, z, open_blocks), f"civilian at {x}, {z} is not on a street"
        c = civilian(f"Civilian{k + 1}", x, z, k)
        if k in marked:
            c["components"] = {"MinimapMarker": {"icon": "dot", "color": [0.2, 0.9, 0.4, 1]}}
        out.append(c)
    return {"name": "Civilians", "children": out}


def chain_level(number, kit, time_limit, dist, half, start, stages, n, open_blocks, civ, last_kind, finale, decor=(),
                extra=(), look=None):
    points, groups = mission_chain(stages, n, open_blocks, last_kind, finale)
    scene = level(number, kit, time_limit, dist, half, {"name": "Enemies", "children": []}, start, decor, look=look)
    # The points before the level kit: see the note at the top.
    scene["objects"] = points + scene["objects"] + groups + [civ] + list(extra)
    return scene


def level3():
    """Mission points, in the old town: three stages from the square in the south-west corner,
    up the west avenue, across the middle and into the plaza in the north-east."""
    rng = random.Random(303)
    n, open_blocks = 4, {(0, 0), (3, 3)}
    dist, half = district(n, None, rng, open_blocks=open_blocks, car_chance=0.4, look=level_look(3))
    start = (-72, -86, 0)
    # Each stage: its point on the way, its squad asleep 25-40 m beyond, its guards 50-80 m
    # beyond, where the next stage's point will come out. A player walks into the point before
    # the guards see it, so they cannot all be down while its squad still sleeps.
    stages = [
        {"name": "Mission1", "title": "MISSION 1: CLEAR THE WEST AVENUE",
         "at": (-48, -40), "camera": (-39, 11, -36), "looksAt": (-48, 1, -8),
         "squad": [("Brawler", -52, -14), ("Brawler", -44, -10), ("Brawler", -48, -4)],
         "guards": [("Brawler", -48, 16), ("Brawler", -44, 24), ("Gunman", -52, 30), ("Brawler", -48, 36)],
         "civi": "Civilians/Civilian1"},
        {"name": "Mission2", "title": "MISSION 2: THE GANG AT THE CROSSING",
         "at": (-28, 48), "camera": (-22, 11, 40), "looksAt": (2, 1, 50), "ringColor": (1.0, 0.5, 0.1),
         "squad": [("Brawler", -6, 52), ("Brawler", 0, 44), ("Gunman", 6, 50), ("Brawler", 0, 60)],
         "guards": [("Brawler", 40, 48), ("Gunman", 48, 56), ("RayGunman", 48, 40), ("Gunman", 56, 48)],
         "civi": "Civilians/Civilian2"},
        {"name": "Mission3", "title": "MISSION 3: TAKE BACK THE PLAZA",
         "at": (48, 30), "camera": (40, 12, 26), "looksAt": (72, 1, 70), "ringColor": (1.0, 0.3, 0.15),
         "squad": [("Brute", 66, 66), ("Brawler", 78, 68), ("Gunman", 72, 80), ("Brawler", 62, 78)],
         "guards": [("Brawler", 96, 72), ("Gunman", 96, 88), ("RayGunman", 86, 96), ("Brawler", 72, 96)],
         "civi": "Civilians/Civilian3"},
    ]
    civ = civilians([(-44, -30), (-34, 52), (44, 24), (-72, -60), (-84, -80), (-30, 0), (0, -10), (24, -48), (48, 20),
                     (0, 40), (-96, 20), (96, -30), (48, -80)], n, open_blocks, marked=(0, 1, 2))
    # The reward the last point brings out in the plaza: a medic and a glowing capsule.
    rewards = {"name": "Rewards", "children": [
        {"name": "Medic", "active": False, "transform": {"position": [68, 0.05, 74]},
         "components": {"MeshRenderer": {"rig": "civilian", "color": [0.9, 0.9, 0.95]}}},
        {"name": "Capsule", "active": False, "transform": {"position": [76, 1.2, 74], "scale": [1.2, 1.2, 1.2]},
         "components": {"MeshRenderer": {"shape": "capsule", "color": [0.3, 0.95, 0.5, 1]},
                        "Light": {"kind": "Point", "color": [0.3, 1, 0.5, 1], "intensity": 1.5, "range": 8}}}]}
    square = fountain_square("West", (-72, -72), (0.7, 0.5, 0.35)) + fountain_square("Plaza", (72, 72), (0.75, 0.6, 0.4))
    return chain_level(3, "DualFormLevel", 150, dist, half, start, stages, n, open_blocks, civ, "MissionPointScript",
                       ("Rewards/Medic", "Rewards/Capsule"), decor=square, extra=[rewards])


def fountain_square(name, centre, stone):
    """An open block dressed as a square: a fountain and four trees."""
    x0, z0 = centre
    out = [prop(f"{name}Fountain", "cylinder", x0, z0, (7, 1.2, 7), stone),
           prop(f"{name}Water", "cylinder", x0, z0, (5.8, 0.1, 5.8), (0.3, 0.5, 0.8), height=2.5, collider=False)]
    for i, (dx, dz) in enumerate([(-11, -11), (11, -11), (-11, 11), (11, 11)]):
        out.append(prop(f"{name}Tree{i + 1}Trunk", "cylinder", x0 + dx, z0 + dz, (0.8, 3, 0.8), (0.4, 0.28, 0.18)))
        out.append(prop(f"{name}Tree{i + 1}Crown", "sphere", x0 + dx, z0 + dz, (5, 5, 5), (0.3, 0.48, 0.22), height=9,
                        collider=False))
    return out


# The last mission's storm: slate facades under a low, dark sky, a cold and weak sun.
STORM = {"facades": [(0.3, 0.34, 0.44), (0.26, 0.3, 0.38), (0.4, 0.42, 0.5), (0.3, 0.36, 0.4), (0.36, 0.36, 0.44)],
         "asphalt": (0.15, 0.16, 0.19), "pavement": (0.32, 0.34, 0.4), "country": (0.2, 0.26, 0.22),
         "sky": (0.22, 0.25, 0.32), "sun": (28, 330), "sunColor": (0.62, 0.66, 0.76), "skyAmbient": (0.5, 0.53, 0.62),
         "groundAmbient": (0.25, 0.25, 0.29), "time": 21.5}


def level9():
    """The last mission, in the storm: four stages from the square in the south, round the east
    of the district and back west to the gang's yard in the north, where the last mission point
    wakes its brutes and ray gunmen."""
    rng = random.Random(909)
    n, open_blocks = 5, {(2, 0), (2, 4)}
    dist, half = district(n, None, rng, open_blocks=open_blocks, car_chance=0.45, look=STORM)
    start = (0, -104, 0)
    stages = [
        {"name": "Mission1", "title": "MISSION 1: BREAK THROUGH TO THE EAST AVENUE",
         "at": (10, -72), "camera": (4, 11, -80), "looksAt": (24, 1, -44),
         "squad": [("Brawler", 24, -50), ("Gunman", 20, -44), ("Brawler", 28, -40), ("Brawler", 24, -34)],
         "guards": [("Brawler", 24, -6), ("Gunman", 20, 2), ("Brawler", 28, 8), ("RayGunman", 24, 16), ("Brawler", 30, -16)],
         "civi": "Civilians/Civilian1"},
        {"name": "Mission2", "title": "MISSION 2: THE DOCK ROAD",
         "at": (42, 24), "camera": (36, 11, 16), "looksAt": (72, 1, 26), "ringColor": (1.0, 0.5, 0.1),
         "squad": [("Brawler", 62, 24), ("Gunman", 72, 30), ("Brawler", 72, 18), ("RayGunman", 80, 24), ("Brawler", 68, 20)],
         "guards": [("Gunman", 72, 62), ("Brawler", 68, 72), ("Brawler", 76, 80), ("Gunman", 72, 92), ("Brute", 96, 72)],
         "civi": "Civilians/Civilian2"},
        {"name": "Mission3", "title": "MISSION 3: THE NORTH ROAD",
         "at": (52, 72), "camera": (58, 12, 64), "looksAt": (24, 1, 76), "ringColor": (1.0, 0.35, 0.1),
         "squad": [("Brawler", 28, 72), ("Gunman", 22, 66), ("Brawler", 26, 80), ("RayGunman", 24, 92), ("Brawler", 18, 74)],
         "guards": [("Gunman", -24, 60), ("Brawler", -28, 72), ("Brawler", -20, 48), ("RayGunman", -24, 36),
                    ("Brawler", -48, 72)],
         "civi": "Civilians/Civilian3"},
        {"name": "LastMission", "title": "LAST MISSION: THE GANG'S YARD", "overlayColor": (0.45, 0.05, 0.3),
         "wonText": "THE CITY IS FREE",
         "at": (-24, 90), "camera": (-22, 16, 74), "looksAt": (2, 1, 98), "ringColor": (0.95, 0.15, 0.35),
         "squad": [("Brute", 4, 100), ("RayGunman", 8, 86), ("Gunman", -4, 106), ("Brawler", 0, 92), ("Brawler", -8, 96)],
         "guards": [("Gunman", 24, 120), ("Brawler", 0, 120), ("Brawler", -30, 120)],
         "civi": "Civilians/Civilian4"},
    ]
    civ = civilians([(14, -66), (40, 30), (56, 74), (-24, 80), (-8, -96), (8, -88), (-24, -60), (-72, -24), (-96, 24),
                     (72, -48), (96, 24), (-72, 72), (0, 24), (-48, -72), (120, -72)], n, open_blocks, marked=(0, 1, 2, 3))
    # The gang's yard: a watchtower with a red lamp and two shipping containers.
    yard = [prop("YardTower", "box", 0, 106, (3, 22, 3), (0.3, 0.3, 0.34)),
            {"name": "YardLamp", "transform": {"position": [0, 23, 106], "scale": [2, 2, 2]},
             "components": {"MeshRenderer": {"shape": "sphere", "color": [1, 0.2, 0.2, 1]},
                            "Light": {"kind": "Point", "color": [1, 0.25, 0.2, 1], "intensity": 3, "range": 40}}},
            prop("Container1", "box", -10, 108, (6, 5, 3), (0.62, 0.2, 0.16)),
            prop("Container2", "box", 11, 84, (3, 5, 6), (0.2, 0.36, 0.56))]
    return chain_level(9, "DualFormLevel", 240, dist, half, start, stages, n, open_blocks, civ, "LastMissionScript", None,
                       decor=yard, look=STORM)


# ------------------------------------------------------------------ the bus run

def bus_run_canvas(stops):
    """The hint, and for each stop the banner that comes up while its passenger boards (the
    stop's fade) and the line that names the next stop (its panel's sign)."""
    children = [label("Hint", "LEAD THE BUS TO ITS STOPS: FOLLOW THE GREEN ARROW", 22, rect((0.5, 0.9), (0, 0), (900, 36)))]
    for k, s in enumerate(stops):
        text = f"PASSENGER {k + 1} OF {len(stops)} ABOARD" + ("" if k + 1 == len(stops) else f": ON TO {stops[k + 1]['title']}")
        children.append({"name": f"Boarding{k + 1}", "active": False, "trace": True,
                         "components": {"RectTransform": rect((0.5, 0.78), (0, 0), (760, 70)),
                                        "Image": {"sprite": "panel", "color": [0.1, 0.3, 0.55, 0.88], "raycastTarget": False}},
                         "children": [label("Label", text, 26)]})
    return {"name": "BusCanvas", "layer": "UI", "components": {"Canvas": {"referenceResolution": [1280, 720], "sortingOrder": 2}},
            "children": children}


def run_bus(at, yaw):
    """The bus: it follows the form that is out on the giant's streets and keeps 9 m behind; it
    is what a stop's volume waits for (tag "Target"); the green arrow on its roof faces the next
    stop."""
    return {"name": "Bus", "tag": "Target", "transform": {"position": [at[0], 0, at[1]], "rotation": [0, yaw, 0]},
            "components": {
                "RigidBody": {"isKinematic": True, "useGravity": False},
                "BoxCollider": {"isTrigger": True, "size": [3.4, 3.4, 10.6], "center": [0, 1.9, 0]},
                "NavMeshAgent": {"speed": 9, "acceleration": 10, "angularSpeed": 120, "radius": 2.5, "height": 4,
                                 "stoppingDistance": 9, "agentType": "Giant"},
                "CubeFollow": {"cube": "Level/PlayerAnchor"},
                "MinimapMarker": {"icon": "dot", "color": [0.95, 0.75, 0.1, 1]}},
            "children": [
                {"name": "Body", "transform": {"position": [0, 1.9, 0], "scale": [3.2, 3.0, 10.5]},
                 "components": {"MeshRenderer": {"color": [0.95, 0.62, 0.1, 1]}}},
                {"name": "Windows", "transform": {"position": [0, 2.5, 0], "scale": [3.3, 1.0, 9.6]},
                 "components": {"MeshRenderer": {"color": [0.25, 0.35, 0.45, 1]}}},
                {"name": "Stripe", "transform": {"position": [0, 1.2, 0], "scale": [3.25, 0.3, 10.55]},
                 "components": {"MeshRenderer": {"color": [0.9, 0.9, 0.92, 1]}}},
                {"name": "Arrow", "transform": {"position": [0, 6.5, 0]},
                 "components": {"Waypoint": {}},
                 "children": [{"name": "Shaft", "transform": {"position": [0, 0, 0.8], "scale": [0.6, 0.6, 3.2]},
                               "components": {"MeshRenderer": {"color": [0.2, 0.95, 0.3, 1], "castShadows": False}}},
                              {"name": "Head", "transform": {"position": [0, 0, 3.0], "rotation": [90, 0, 0], "scale": [1.6, 1.3, 1.6]},
                               "components": {"MeshRenderer": {"color": [0.2, 0.95, 0.3, 1], "castShadows": False}}}]}]}


def bus_stop(k, s, count):
    """A stop: post, sign and bay (to look at), its passenger waiting on the kerb, and the volume
    the bus pulls into, with the stop's own mission (busparking). Only the next stop's volume is
    out: reaching a stop brings out the one after it (its panel), so the stops go in order, and
    the arrow follows the one stop still waiting. A waiting passenger carries a marker the level
    counts: the level is won once every passenger is aboard and every enemy down."""
    name = f"Stop{k + 1}"
    cx, cz = s["at"]
    along_x = s["along"] == "x"   # the street runs along x (else along z)
    side = s["kerb"]              # which side of the lane the kerb is: +1 or -1 across the street
    across = (0, side) if along_x else (side, 0)
    kerb = (cx + across[0] * 7.0, cz + across[1] * 7.0)
    nxt = f"Stops/Stop{k + 2}/Volume" if k + 1 < count else "BusCanvas/Hint"
    # On the Enemy layer, the volume meets the bus but not the enemies (a gunman's lock-on volume
    # is a "Target" too), the civilians, the passengers or the player.
    volume = {"name": "Volume", "layer": "Enemy", "transform": {"position": [0, 0, 0]},
              "components": {
                  "BoxCollider": {"isTrigger": True, "size": [20, 6, 12] if along_x else [12, 6, 20], "center": [0, 3, 0]},
                  "busparking": {"otherobj": "Bus/Arrow", "Passenger": {"object": f"Stops/{name}/Passenger", "component": "PassengerWalk"},
                                 "points": [f"Stops/{name}"], "target": "Bus", "fade": f"BusCanvas/Boarding{k + 1}",
                                 "door": f"Stops/{name}/Waiting", "door1": f"Stops/{name}/Served",
                                 "mainCamera": "Level/MainCamera", "panel": nxt}}}
    if k > 0:
        volume.update(active=False, trace=True)
    post = (kerb[0] - across[0] * 0.5, kerb[1] - across[1] * 0.5)
    bay_scale = [18, 0.05, 5] if along_x else [5, 0.05, 18]
    return {"name": name, "transform": {"position": [r2(cx), 0, r2(cz)]}, "children": [
        volume,
        {"name": "Bay", "transform": {"position": [0, 0.03, 0], "scale": bay_scale},
         "components": {"MeshRenderer": {"color": [0.95, 0.8, 0.15, 1], "castShadows": False}}},
        {"name": "Post", "transform": {"position": [r2(post[0] - cx), 2, r2(post[1] - cz)], "scale": [0.4, 4, 0.4]},
         "components": {"MeshRenderer": {"shape": "cylinder", "color": [0.95, 0.8, 0.15, 1]}}},
        {"name": "Sign", "transform": {"position": [r2(post[0] - cx), 4.4, r2(post[1] - cz)],
                                       "scale": [1.8, 1.2, 0.15] if along_x else [0.15, 1.2, 1.8]},
         "components": {"MeshRenderer": {"color": [0.1, 0.45, 0.85, 1]}}},
        # Shown while the passenger waits, then the stop's served light.
        {"name": "Waiting", "trace": True, "transform": {"position": [r2(post[0] - cx), 5.5, r2(post[1] - cz)], "scale": [0.9, 0.9, 0.9]},
         "components": {"MeshRenderer": {"shape": "sphere", "color": [1, 0.35, 0.2, 1]},
                        "Light": {"kind": "Point", "color": [1, 0.4, 0.2, 1], "intensity": 1.5, "range": 10}}},
        {"name": "Served", "active": False, "trace": True,
         "transform": {"position": [r2(post[0] - cx), 5.5, r2(post[1] - cz)], "scale": [0.9, 0.9, 0.9]},
         "components": {"MeshRenderer": {"shape": "sphere", "color": [0.3, 1, 0.4, 1]},
                        "Light": {"kind": "Point", "color": [0.3, 1, 0.4, 1], "intensity": 1.5, "range": 10}}},
        {"instance": "Passenger", "name": "Passenger",
         "transform": {"position": [r2(kerb[0] - cx + (1.5 if along_x else 0)), 0, r2(kerb[1] - cz + (0 if along_x else 1.5))],
                       "rotation": [0, r2(math.degrees(math.atan2(-across[0], -across[1]))), 0]},
         "overrides": {"Model": {"MeshRenderer": {"color": list(s["coat"])}}},
         "components": {"MinimapMarker": {"icon": "dot", "color": [0.3, 0.6, 1.0, 1]}},
         "children": [{"name": "Waiting", "tag": "Surrender"}]}]}


def level4():
    """The bus run, at sunset: the bus waits in the depot square in the south-west; its route goes
    up the west avenue, along the north road, down the east avenue and into the terminal square
    in the south-east. A gang waits by every stop."""
    rng = random.Random(404)
    n, open_blocks = 4, {(0, 0), (3, 0)}
    dist, half = district(n, None, rng, open_blocks=open_blocks, car_chance=0.25, look=level_look(4))
    start = (-72, -62, 0)
    stops = [
        {"title": "THE WEST AVENUE", "at": (-50, -24), "along": "z", "kerb": 1, "coat": (0.85, 0.6, 0.2)},
        {"title": "THE NORTH ROAD", "at": (-24, 46), "along": "x", "kerb": 1, "coat": (0.3, 0.6, 0.85)},
        {"title": "THE EAST AVENUE", "at": (46, 24), "along": "z", "kerb": -1, "coat": (0.7, 0.3, 0.6)},
        {"title": "THE TERMINAL", "at": (72, -66), "along": "x", "kerb": -1, "coat": (0.4, 0.75, 0.4)},
    ]
    placed = [("Brawler", -48, -4), ("Brawler", -52, 2), ("Gunman", -44, 12), ("Brawler", -48, 20),
              ("Brawler", -48, 40), ("Brawler", -60, 48),
              ("Brawler", -6, 48), ("Brawler", 0, 54), ("Gunman", 2, 40), ("RayGunman", 0, 64), ("Brawler", 10, 46),
              ("Brawler", 28, 48), ("Gunman", 48, 62), ("Brawler", 52, 46),
              ("Brute", 48, 0), ("Brawler", 44, 8), ("Gunman", 52, -8), ("Brawler", 48, -24),
              ("Brawler", 60, -72), ("Gunman", 72, -58), ("Brawler", 84, -80), ("RayGunman", 72, -84), ("Brute", 80, -62)]
    foes = enemies(placed, True, rng, n, open_blocks)
    depot = [prop("DepotShed", "box", -82, -80, (10, 6, 14), (0.55, 0.5, 0.48))]
    terminal = [prop("TerminalRoof", "box", 84, -72, (6, 7, 20), (0.5, 0.46, 0.5))]
    scene = level(4, "DualFormLevel", 210, dist, half, foes, start, depot + terminal)
    scene["objects"] += [{"name": "Stops", "children": [bus_stop(k, s, len(stops)) for k, s in enumerate(stops)]},
                         run_bus((-72, -78), 0), bus_run_canvas(stops)]
    return scene



# ------------------------------------------------------------------ shellfire

FARMLAND = {"facades": [(0.92, 0.9, 0.84), (0.7, 0.26, 0.2), (0.84, 0.78, 0.64), (0.6, 0.56, 0.5), (0.88, 0.84, 0.74)],
            "asphalt": (0.3, 0.3, 0.28), "pavement": (0.6, 0.58, 0.52), "country": (0.4, 0.44, 0.26),
            "sky": (0.66, 0.62, 0.58), "sun": (30, 240), "sunColor": (1, 0.86, 0.66), "skyAmbient": (0.66, 0.62, 0.6),
            "groundAmbient": (0.4, 0.36, 0.28)}
FIELD = 240.0   # the field is this wide and deep, centred on 0


def solid(name, x, z, w, d, h, color, look="building"):
    """A farm building: an obstacle to walk round, a roof to land on."""
    b = {"name": name, "tag": "Floor", "transform": {"position": [r2(x), r2(h / 2), r2(z)], "scale": [r2(w), r2(h), r2(d)]},
         "components": {"MeshRenderer": {"color": list(color) + [1]}, "BoxCollider": {},
                        "NavMeshSource": {"obstacle": True, "useCollider": True}}}
    if look:
        b["components"]["MeshRenderer"]["look"] = look
    return b


def level5():
    """Shellfire, over farmland: open country the size of a district, shelled all the while; each
    shell that lands on the field digs a crater, so the ground the fight is on changes as it goes.
    A hamlet in the west, a farm in the east, hedgerows, and the gang spread over the field up to
    the ridge in the north."""
    from make_levels import outskirts
    rng = random.Random(505)
    half = FIELD / 2
    field = {"name": "Field", "layer": "HumanGround", "tag": "Floor", "transform": {"position": [-half, -10, -half]},
             "components": {
                 "Terrain": {"size": [FIELD, 20, FIELD], "heightmapWidth": 241, "heightmapHeight": 241,
                             "alphamapWidth": 240, "alphamapHeight": 240, "alphamapLayers": 6,
                             "flatHeight": 0.5, "reliefHeight": 0.06, "reliefWavelength": 70},
                 "TerrainDeformer": {"terrainDeformationTextureNum": 5},
                 "NavMeshSource": {"useCollider": True}}}
    c = FARMLAND["facades"]
    farm = [
        # The hamlet round its square in the west, and its church.
        solid("House1", -74, -10, 12, 10, 9, c[0]), solid("House2", -46, -14, 10, 10, 8, c[2]),
        solid("House3", -74, 14, 10, 12, 10, c[4]), solid("House4", -46, 14, 8, 8, 7, c[0]),
        solid("Church", -60, 30, 10, 16, 12, c[3]), solid("ChurchTower", -60, 40, 6, 6, 24, c[3]),
        # The farm in the east: a red barn, a silo and the farmhouse.
        solid("Barn", 66, -8, 14, 22, 12, c[1]), solid("Farmhouse", 50, 18, 10, 10, 9, c[0]),
        dict(prop("Silo", "cylinder", 80, 12, (8, 18, 8), (0.7, 0.72, 0.74)), tag="Floor"),
        # A ruined mill on the ridge.
        solid("MillWall1", -4, 104, 12, 2, 6, (0.55, 0.52, 0.48), look=None),
        solid("MillWall2", 4, 110, 2, 10, 8, (0.55, 0.52, 0.48), look=None),
    ]
    hedges = []
    for k, (x, z, w, d) in enumerate([(-62, -40, 76, 1.4), (62, -40, 76, 1.4), (30, 52, 1.4, 40), (-30, 62, 1.4, 30),
                                      (-92, 40, 36, 1.4), (92, 44, 36, 1.4)]):
        hedges.append(solid(f"Hedge{k + 1}", x, z, w, d, 1.5, (0.24, 0.38, 0.18), look=None))
    trees = []
    for k, (x, z) in enumerate([(-100, -90), (-86, -70), (96, -84), (84, -96), (-20, 50), (20, 60), (-96, 90), (100, 96),
                                (-40, -90), (44, -76), (0, 60), (-84, 20), (96, 20)]):
        trees.append(prop(f"Tree{k + 1}Trunk", "cylinder", x, z, (1, 4, 1), (0.4, 0.28, 0.18)))
        trees.append(prop(f"Tree{k + 1}Crown", "sphere", x, z, (6, 6, 6), (0.3, 0.46, 0.2), height=10, collider=False))
    hay = [prop(f"Hay{k + 1}", "cylinder", x, z, (3, 2.2, 3), (0.86, 0.74, 0.36)) for k, (x, z) in
           enumerate([(30, -20), (36, -26), (-24, -20), (90, 70), (-90, -20)])]
    walls = []
    t, wall_h = 4.0, 120.0
    for name, pos, size in [("WallNorth", (0, half + t / 2), (FIELD + 2 * t, t)), ("WallSouth", (0, -half - t / 2), (FIELD + 2 * t, t)),
                            ("WallEast", (half + t / 2, 0), (t, FIELD)), ("WallWest", (-half - t / 2, 0), (t, FIELD))]:
        walls.append({"name": name, "layer": "Bounds", "transform": {"position": [r2(pos[0]), wall_h / 2 - 1, r2(pos[1])],
                                                                    "scale": [r2(size[0]), wall_h, r2(size[1])]},
                      "components": {"BoxCollider": {}}})
    country = {"name": "District", "children": [field] + farm + hedges + trees + hay + walls +
               outskirts(half, random.Random(5050), FARMLAND)}
    placed = [("Brawler", -8, -70), ("Brawler", 10, -64), ("Gunman", 0, -52),
              ("Brawler", -62, -2), ("Brawler", -56, 4), ("Gunman", -60, 8), ("RayGunman", -64, -30), ("Brawler", -36, 0),
              ("Brawler", 50, -6), ("Brawler", 52, 4), ("Gunman", 82, -26), ("Brute", 60, 26), ("Brawler", 44, -24),
              ("Gunman", -10, 24), ("Gunman", 14, 30), ("Brawler", 0, 16), ("Brawler", 6, 40),
              ("Brawler", -20, 80), ("Brawler", 20, 84), ("Gunman", 0, 94), ("RayGunman", -36, 96), ("Brute", 10, 70),
              ("Brawler", 40, 92), ("Brawler", -90, 60), ("Gunman", 90, 60)]
    blocked = [(o["transform"]["position"], o["transform"]["scale"]) for o in farm + hedges + hay]
    for kind, x, z in placed:
        assert abs(x) < half - 4 and abs(z) < half - 4, f"{kind} at {x}, {z} is off the field"
        for (p, s) in blocked:
            assert abs(x - p[0]) > s[0] / 2 + 1.5 or abs(z - p[2]) > s[2] / 2 + 1.5, f"{kind} at {x}, {z} stands in {p}"
    # No blocks on the field: as a district of 5 x 5 blocks, every one of them open.
    foes = enemies(placed, True, rng, 5, {(i, j) for i in range(5) for j in range(5)})
    # The shells fall over the whole field (not quite to its walls), from 70 m up.
    barrage = {"name": "Barrage", "transform": {"position": [0, 70, 0]},
               "components": {"Bombardment": {"shell": {"template": "Shell"}, "width": FIELD - 20, "depth": FIELD - 20,
                                              "rate": 0.5}}}
    start = (0, -104, 0)
    scene = level(5, "DualFormLevel", 300, country, half, foes, start, look=FARMLAND)
    scene["objects"].append(barrage)
    return scene
