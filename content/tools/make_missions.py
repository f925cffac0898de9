#!/usr/bin/env python3
"""Writes the city's life and missions: the shared templates of civilians, the bus, its stops and
passenger, shells and explosions (content/templates/missions.json), and three playable scenes
that show them (content/scenes/Missions.json, BusMission.json, Bombardment.json). Which level
carries which mission is the levels' business; these scenes are where each can be played and
tested alone. Edit this script, not its output, then run it from anywhere:

    python3 content/tools/make_missions.py

Missions: a 3 x 3 district around an open square. Walking into the glowing ring ahead of the
start cuts to the mission camera for four seconds; three brawlers that slept on the street north
of the square wake up; when every enemy of the district is down the mission banner shows and a
reward appears. A last mission waits on the western street. Civilians wander the streets and
fall when the human form punches or kicks them.

BusMission: the bus follows the giant (CubeFollow); lead it along the green arrow onto the yellow
bays of the three stops in turn. At the first stop the passenger gets off and walks to the shop.

Bombardment: a field of open country (a terrain) beside a plaza. Shells fall over the field at a
random cadence, burst, and dig craters into it; crates on the plaza vanish when a disc hits them.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402
from make_levels import building, district, enemy, prop, r2  # noqa: E402
from uikit import bind, button, label, rect, stretch  # noqa: E402

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NEXT = "Level2"   # the win panel's next-level button of these scenes leads on to the second level

CIVILIAN_COLOURS = [(0.75, 0.3, 0.3), (0.3, 0.55, 0.75), (0.8, 0.7, 0.3), (0.45, 0.65, 0.4), (0.6, 0.4, 0.7),
                    (0.85, 0.55, 0.35)]


def look(frm, at):
    """Euler angles (pitch, yaw, 0) that turn the forward axis from `frm` towards `at`."""
    dx, dy, dz = at[0] - frm[0], at[1] - frm[1], at[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [r2(pitch), r2(yaw), 0]


# ------------------------------------------------------------------ templates

def templates():
    civilian = {
        "name": "Civilian", "layer": "Enemy",
        "components": {
            "CharacterController": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.35},
            "RigidBody": {"mass": 70, "useGravity": False, "drag": 3},
            "BoxCollider": {"isTrigger": True, "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0]},
            "Animator": {"controller": "animation/civilian.json"},
            "CivilianScript": {"speed": 2.2, "directionChangeInterval": 1.5, "maxHeadingChange": 30},
            "CivilianForceImpact": {"force": 40000, "anim": "."}},
        "children": [{"name": "Model", "components": {"MeshRenderer": {"rig": "civilian", "color": [0.75, 0.3, 0.3]}}}]}
    passenger = {
        "name": "Passenger", "tag": "Passenger", "layer": "Enemy",
        "components": {
            "RigidBody": {"isKinematic": True, "useGravity": False},
            "CapsuleCollider": {"radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
            "NavMeshAgent": {"speed": 2.5, "radius": 0.4, "height": 1.7, "agentType": "Humanoid"},
            "Animator": {"controller": "animation/passenger.json"},
            "PassengerWalk": {}},
        "children": [{"name": "Model", "components": {"MeshRenderer": {"rig": "passenger", "color": [0.85, 0.6, 0.2]}}}]}
    stop = {
        "name": "BusStop",
        "children": [
            {"name": "Post", "transform": {"position": [0, 1.5, 0], "scale": [0.5, 3, 0.5]},
             "components": {"MeshRenderer": {"shape": "cylinder", "color": [0.95, 0.8, 0.15, 1]}}},
            {"name": "Sign", "transform": {"position": [0, 3.4, 0], "scale": [1.6, 1.0, 0.15]},
             "components": {"MeshRenderer": {"color": [0.1, 0.45, 0.85, 1]}}},
            # The painted bay beside the post: what the bus's volume notices as the stop reached.
            {"name": "Bay", "tag": "Target", "layer": "Props", "transform": {"position": [-3.5, 0.03, 0], "scale": [6, 0.06, 14]},
             "components": {"MeshRenderer": {"color": [0.95, 0.8, 0.15, 1], "castShadows": False}, "BoxCollider": {"size": [1, 8, 1]}}}]}
    shell = {
        "name": "Shell",
        "components": {
            "RigidBody": {"mass": 10, "drag": 0.05},
            "SphereCollider": {"isTrigger": True, "radius": 0.6},
            "MeshRenderer": {"shape": "sphere", "color": [0.15, 0.15, 0.16, 1]},
            "Bomb": {"additionalDownwardForce": 1000, "explosion": {"template": "Explosion"}}},
        "transform": {"scale": [1.2, 1.2, 1.2]}}
    explosion = {
        "name": "Explosion",
        "components": {
            "ParticleEffect": {"duration": 1.6, "effect": "explosion", "color": [1.0, 0.55, 0.15, 1]},
            "Light": {"kind": "Point", "color": [1, 0.6, 0.25, 1], "intensity": 3, "range": 18},
            "Explosion": {}},
        "children": [{"name": "Smoke", "components": {
            "ParticleEffect": {"duration": 2.4, "effect": "smoke", "color": [0.35, 0.33, 0.3, 1]}}}]}
    return {"templates": [civilian, passenger, stop, shell, explosion]}


def civilian(name, x, z, k):
    return {"instance": "Civilian", "name": name, "transform": {"position": [r2(x), 0.05, r2(z)]},
            "overrides": {"Model": {"MeshRenderer": {"color": list(CIVILIAN_COLOURS[k % len(CIVILIAN_COLOURS)])}}}}


def kit(kind, start, time_limit=600):
    return {"instance": kind, "name": "Level", "overrides": {
        "GameManager": {"GameManager": {"time": time_limit}},
        "Giant": {"transform": {"position": [start[0], 0, start[1]], "rotation": [0, start[2], 0]}},
        "Canvas/WinPanel/Box/Next": {"resume": {"levelname": NEXT}}}}


def bounds(start):
    return {"name": "Bounds", "transform": {"position": [start[0], 1, start[1]]},
            "components": {"WorldBounds": {"floorHeight": -30}}}


def mission_canvas(points):
    """The overlays and win banners of the scene's mission points. They take no taps: the win
    banner stays up over the win panel, whose buttons must still work."""
    children = []
    for p in points:
        children.append({"name": p + "Overlay", "active": False, "trace": True,
                         "components": {"RectTransform": rect((0.5, 0.82), (0, 0), (760, 110)),
                                        "Image": {"sprite": "panel", "color": [0.55, 0.08, 0.06, 0.88], "raycastTarget": False}},
                         "children": [label("Label", "MISSION: STOP THE GANG ON THE STREET", 34)]})
        children.append({"name": p + "Won", "active": False, "trace": True,
                         "components": {"RectTransform": rect((0.5, 0.62), (0, 0), (620, 120)),
                                        "Image": {"sprite": "panel", "color": [0.12, 0.5, 0.22, 0.92], "raycastTarget": False}},
                         "children": [label("Label", "MISSION COMPLETE", 50)]})
    return {"name": "MissionCanvas", "layer": "UI",
            "components": {"Canvas": {"referenceResolution": [1280, 720], "sortingOrder": 2}}, "children": children}


def mission_point(kind, name, at, camera_at, looks_at, sleepers, civi, rewards):
    """A mission point: its volume, its mission camera and the enemies it wakes."""
    enemies = [{**enemy("Brawler", f"{name}Brawler{k + 1}", x, z, 180, True), "active": False}
               for k, (x, z) in enumerate(sleepers)]
    comps = {"BoxCollider": {"isTrigger": True, "size": [8, 6, 8], "center": [0, 3, 0]},
             kind: {"mainCam": "Level/MainCamera", "npcCam": f"{name}/MissionCamera",
                    "enemies": [f"{name}Enemies/{e['name']}" for e in enemies],
                    "Image": f"MissionCanvas/{name}Overlay", "youWin": f"MissionCanvas/{name}Won", "Civi": civi}}
    if rewards:
        comps[kind]["Civi2"], comps[kind]["Capsule"] = rewards
    point = {"name": name, "layer": "Ignore Raycast", "transform": {"position": [r2(at[0]), 0, r2(at[1])]},
             "components": comps,
             "children": [
                 {"name": "Ring", "transform": {"position": [0, 0.05, 0], "scale": [8, 0.1, 8]},
                  "components": {"MeshRenderer": {"shape": "cylinder", "color": [1.0, 0.75, 0.1, 1], "castShadows": False}}},
                 {"name": "Beacon", "transform": {"position": [0, 6, 0], "scale": [0.6, 12, 0.6]},
                  "components": {"MeshRenderer": {"shape": "cylinder", "color": [1.0, 0.85, 0.3, 1], "castShadows": False}}},
                 {"name": "MissionCamera", "active": False,
                  "transform": {"position": [r2(camera_at[0] - at[0]), r2(camera_at[1]), r2(camera_at[2] - at[1])],
                                "rotation": look(camera_at, looks_at)},
                  "components": {"Camera": {"fieldOfView": 55, "farClip": 600}}}]}
    return point, {"name": f"{name}Enemies", "children": enemies}


def missions_scene():
    rng = random.Random(1301)
    dist, half = district(3, None, rng, open_blocks={(1, 1)}, car_chance=0.35)
    start = (0, -10, 0)
    p1, e1 = mission_point("MissionPointScript", "MissionPoint", (0, 6), (10, 9, 4), (0, 1, 24),
                           [(-6, 26), (0, 28), (6, 26)], "Civilians/Civilian1",
                           ("Rewards/Medic", "Rewards/Capsule"))
    p2, e2 = mission_point("LastMissionScript", "LastMission", (-24, -40), (-16, 10, -44), (-24, 1, -66),
                           [(-28, -64), (-20, -66)], "Civilians/Civilian2", None)
    rewards = {"name": "Rewards", "children": [
        {"name": "Medic", "active": False, "transform": {"position": [4, 0.05, 10]},
         "components": {"MeshRenderer": {"rig": "civilian", "color": [0.9, 0.9, 0.95]}}},
        {"name": "Capsule", "active": False, "transform": {"position": [-4, 1.2, 10], "scale": [1.2, 1.2, 1.2]},
         "components": {"MeshRenderer": {"shape": "capsule", "color": [0.3, 0.95, 0.5, 1]},
                        "Light": {"kind": "Point", "color": [0.3, 1, 0.5, 1], "intensity": 1.5, "range": 8}}}]}
    spots = [(8, -2), (-8, 2), (24, 10), (-24, 20), (24, -30), (-24, -10), (40, 24), (-40, -24), (10, 24),
             (-10, -24), (56, -24), (-56, 24)]
    civilians = {"name": "Civilians", "children": [civilian(f"Civilian{k + 1}", x, z, k) for k, (x, z) in enumerate(spots)]}
    civilians["children"][0]["components"] = {"MinimapMarker": {"icon": "dot", "color": [0.2, 0.9, 0.4, 1]}}
    civilians["children"][1]["components"] = {"MinimapMarker": {"icon": "dot", "color": [0.2, 0.9, 0.4, 1]}}
    # The district's own enemies: the level goes on until they are down too.
    guards = {"name": "Enemies", "children": [enemy("Brawler", "Brawler1", 72, 60, 200, True),
                                              enemy("Gunman", "Gunman1", 60, -72, 300, True)]}
    return {"name": "Missions", "objects": [kit("DualFormLevel", start), dist, bounds(start), guards, e1, e2, p1, p2,
                                            rewards, civilians, mission_canvas(["MissionPoint", "LastMission"])]}


# ------------------------------------------------------------------ the bus mission

def bus_canvas():
    panel = {"name": "DropPanel", "active": False, "trace": True,
             "components": {"RectTransform": rect((0.5, 0.78), (0, 0), (640, 150)),
                            "Image": {"sprite": "panel", "color": [0.1, 0.3, 0.55, 0.92]},
                            "TaskCloseScript": {"image": "BusCanvas/DropPanel"}},
             "children": [label("Label", "PASSENGER DROPPED OFF: ON TO THE NEXT STOP", 28, rect((0.5, 0.66), (0, 0), (600, 60))),
                          button("Ok", "OK", rect((0.5, 0.22), (0, 0), (160, 52)), color=(0.2, 0.6, 0.32, 0.95),
                                 onClick=[bind("BusCanvas/DropPanel", "close", "TaskCloseScript")])]}
    fade = {"name": "Fade", "active": False, "trace": True,
            "components": {"RectTransform": stretch(), "Image": {"color": [0, 0, 0, 0.45], "raycastTarget": False}}}
    hint = label("Hint", "LEAD THE BUS TO THE STOPS (FOLLOW THE GREEN ARROW)", 24, rect((0.5, 0.86), (0, 0), (900, 40)))
    return {"name": "BusCanvas", "layer": "UI", "components": {"Canvas": {"referenceResolution": [1280, 720], "sortingOrder": 2}},
            "children": [fade, panel, hint]}


def bus(start):
    """The bus: follows the giant on the giant's navigation mesh; its box is the volume a stop's
    post enters; the arrow above it faces the next stop."""
    x, z = start
    body = {"name": "Bus", "transform": {"position": [x, 0, z]},
            "components": {
                "RigidBody": {"isKinematic": True, "useGravity": False},
                "BoxCollider": {"isTrigger": True, "size": [6, 4, 11], "center": [0, 1.5, 0]},
                "NavMeshAgent": {"speed": 9, "acceleration": 10, "angularSpeed": 90, "radius": 2.5, "height": 4,
                                 "stoppingDistance": 9, "agentType": "Giant"},
                "CubeFollow": {"cube": "Level/PlayerAnchor"},
                "busparking": {"otherobj": "Bus/Arrow", "Passenger": {"object": "Passenger", "component": "PassengerWalk"},
                               "points": ["Stops/Stop1", "Stops/Stop2", "Stops/Stop3"], "target": "Shop/Door",
                               "fade": "BusCanvas/Fade", "door1": "Bus/DoorOpen", "door": "Bus/DoorClosed",
                               "mainCamera": "Level/MainCamera", "panel": "BusCanvas/DropPanel"}},
            "children": [
                {"name": "Body", "transform": {"position": [0, 1.9, 0], "scale": [3.2, 3.0, 10.5]},
                 "components": {"MeshRenderer": {"color": [0.95, 0.75, 0.1, 1]}}},
                {"name": "Windows", "transform": {"position": [0, 2.5, 0], "scale": [3.3, 1.0, 9.6]},
                 "components": {"MeshRenderer": {"color": [0.25, 0.35, 0.45, 1]}}},
                {"name": "DoorClosed", "trace": True, "transform": {"position": [1.62, 1.6, 3.2], "scale": [0.1, 2.4, 1.6]},
                 "components": {"MeshRenderer": {"color": [0.3, 0.3, 0.32, 1]}}},
                {"name": "DoorOpen", "active": False, "trace": True, "transform": {"position": [1.62, 1.6, 4.4], "scale": [0.1, 2.4, 0.4]},
                 "components": {"MeshRenderer": {"color": [0.3, 0.3, 0.32, 1]}}},
                {"name": "InsideCamera", "active": False, "transform": {"position": [0, 2.6, 4.5]},
                 "components": {"Camera": {"fieldOfView": 70}, "Camerainsidebus": {"target": "Stops/Stop1"}}},
                {"name": "Arrow", "transform": {"position": [0, 6.5, 0]},
                 "components": {"Waypoint": {}},
                 "children": [{"name": "Shaft", "transform": {"position": [0, 0, 0.8], "scale": [0.5, 0.5, 3]},
                               "components": {"MeshRenderer": {"color": [0.2, 0.95, 0.3, 1], "castShadows": False}}},
                              {"name": "Head", "transform": {"position": [0, 0, 2.8], "rotation": [90, 0, 0], "scale": [1.4, 1.2, 1.4]},
                               "components": {"MeshRenderer": {"color": [0.2, 0.95, 0.3, 1], "castShadows": False}}}]}]}
    return body


def bus_scene():
    rng = random.Random(1302)
    dist, half = district(3, None, rng, open_blocks={(1, 1)}, car_chance=0.2)
    start = (0, -8, 0)
    # Stops on the kerbs of the streets around the square, in the order the arrow shows them.
    stops = {"name": "Stops", "children": [
        {"instance": "BusStop", "name": "Stop1", "transform": {"position": [31, 0, 10]}},
        {"instance": "BusStop", "name": "Stop2", "transform": {"position": [10, 0, 31], "rotation": [0, 270, 0]}},
        {"instance": "BusStop", "name": "Stop3", "transform": {"position": [-31, 0, -10], "rotation": [0, 180, 0]}}]}
    shop = {"name": "Shop", "transform": {"position": [38, 0, 18]}, "children": [
        {"name": "Door", "transform": {"position": [0, 1.5, 0], "scale": [2.2, 3, 0.6]},
         "components": {"MeshRenderer": {"color": [0.5, 0.28, 0.15, 1]}, "BoxCollider": {},
                        "AnimatorController1": {"Fade": "BusCanvas/Fade"}}}]}
    passenger = {"instance": "Passenger", "name": "Passenger", "transform": {"position": [33, 0, 12], "rotation": [0, 270, 0]}}
    guards = {"name": "Enemies", "children": [enemy("Brawler", "Brawler1", -72, 72, 120, True),
                                              enemy("Brawler", "Brawler2", 72, -72, 300, True)]}
    return {"name": "BusMission", "objects": [kit("DualFormLevel", start), dist, bounds(start), guards, stops, shop, passenger,
                                              bus((0, -24)), bus_canvas()]}


# ------------------------------------------------------------------ bombardment

def bombardment_scene():
    """Open country south of a plaza: a terrain 200 m wide and 150 m deep, a plaza of 200 x 50 m
    where the giant starts, walls around both."""
    start = (0, -70, 0)
    terrain = {"name": "Field", "layer": "HumanGround", "tag": "Floor", "transform": {"position": [-100, -10, -45]},
               "components": {
                   "Terrain": {"size": [200, 20, 150], "heightmapWidth": 201, "heightmapHeight": 151,
                               "alphamapWidth": 200, "alphamapHeight": 150, "alphamapLayers": 3,
                               "flatHeight": 0.525, "reliefHeight": 0.03, "reliefWavelength": 45},
                   "TerrainDeformer": {"terrainDeformationTextureNum": 2}}}
    plaza = {"name": "Plaza", "layer": "HumanGround", "tag": "Floor",
             "transform": {"position": [0, -0.5, -70], "scale": [200, 1, 50]},
             "components": {"MeshRenderer": {"color": [0.36, 0.36, 0.38, 1], "castShadows": False}, "BoxCollider": {},
                            "NavMeshSource": {"useCollider": True}}}
    walls = []
    for name, pos, size in [("WallNorth", (0, 105), (208, 4)), ("WallSouth", (0, -95), (208, 4)),
                            ("WallEast", (102, 5), (4, 200)), ("WallWest", (-102, 5), (4, 200))]:
        walls.append({"name": name, "layer": "Bounds", "transform": {"position": [pos[0], 59, pos[1]], "scale": [size[0], 120, size[1]]},
                      "components": {"BoxCollider": {}}})
    houses = [building(f"House{k + 1}", x, -88, 18, 10, h, c) for k, (x, h, c) in
              enumerate([(-70, 16, (0.7, 0.62, 0.55)), (-40, 22, (0.55, 0.6, 0.66)), (40, 18, (0.75, 0.7, 0.6)),
                         (70, 26, (0.5, 0.52, 0.56))])]
    crates = [dict(prop(f"Crate{k + 1}", "box", x, z, (2, 2, 2), (0.6, 0.45, 0.25)), tag="Untagged",
                   components={"MeshRenderer": {"color": [0.6, 0.45, 0.25, 1]}, "BoxCollider": {}, "DestroyCube": {}})
              for k, (x, z) in enumerate([(-20, -58), (-17, -60), (18, -56), (21, -59), (0, -52)])]
    gate = {"name": "Gate", "transform": {"position": [0, 2, -46], "scale": [12, 4, 1]},
            "components": {"MeshRenderer": {"color": [0.4, 0.42, 0.45, 1]}, "BoxCollider": {},
                           "AnimatorController": {"Fade": "AlarmCanvas/Alarm"}}}
    alarm = {"name": "AlarmCanvas", "layer": "UI", "components": {"Canvas": {"referenceResolution": [1280, 720], "sortingOrder": 2}},
             "children": [{"name": "Alarm", "active": False, "trace": True,
                           "components": {"RectTransform": rect((0.5, 0.9), (0, 0), (520, 60)),
                                          "Image": {"sprite": "panel", "color": [0.7, 0.15, 0.1, 0.85]}},
                           "children": [label("Label", "ENEMY AT THE GATE", 30)]},
                          label("Hint", "SHELLS FALL ON THE FIELD: WATCH THE CRATERS", 24, rect((0.5, 0.86), (0, 0), (900, 40)))]}
    barrage = {"name": "Barrage", "transform": {"position": [0, 70, 35]},
               "components": {"Bombardment": {"shell": {"template": "Shell"}, "width": 150, "depth": 110, "rate": 0.5}}}
    guards = {"name": "Enemies", "children": [enemy("Brawler", "Brawler1", -60, -60, 90, True),
                                              enemy("Brawler", "Brawler2", 60, -62, 270, True),
                                              enemy("Gunman", "Gunman1", 0, -85, 0, True)]}
    return {"name": "Bombardment", "objects": [kit("DualFormLevel", start), terrain, plaza, bounds(start), guards,
                                               {"name": "Buildings", "children": walls + houses + [gate]},
                                               {"name": "Crates", "children": crates}, barrage, alarm]}


def controllers():
    civilian = {
        "comment": "A civilian. CivilianScript walks it by its character controller; CivilianForceImpact sets Fall when it is knocked over.",
        "defaultState": "Walk",
        "parameters": [{"name": "Fall", "type": "bool"}],
        "states": [{"name": "Walk", "length": 1.0, "loop": True}, {"name": "Fall", "length": 1.2}],
        "transitions": [{"from": "any", "to": "Fall", "conditions": [{"parameter": "Fall", "mode": "true"}]}]}
    passenger = {
        "comment": "The bus passenger. PassengerWalk sets IsWaking when it sends the passenger off; its agent walks it.",
        "defaultState": "Idle",
        "parameters": [{"name": "IsWaking", "type": "bool"}],
        "states": [{"name": "Idle", "length": 2.0, "loop": True}, {"name": "Walk", "length": 1.0, "loop": True}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWaking", "mode": "true"}]}]}
    return {"civilian": civilian, "passenger": passenger}


def main():
    jsonfmt.write(os.path.join(CONTENT, "templates", "missions.json"), templates())
    for name, c in controllers().items():
        jsonfmt.write(os.path.join(CONTENT, "animation", name + ".json"), c)
    for s in [missions_scene(), bus_scene(), bombardment_scene()]:
        jsonfmt.write(os.path.join(CONTENT, "scenes", s["name"] + ".json"), s)


if __name__ == "__main__":
    main()
