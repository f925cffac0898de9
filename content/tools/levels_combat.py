"""Level6, Level7, Level8 and Level10: the levels built round the giant's ranged fighting and its
flight (make_levels.py writes them with the others; this file only lays them out).

Level6 "Lock-on": gunmen shoot from under the decks of four car parks, too low for the giant to
get under and too deep for its fists; the disc flies under the deck, and a throw at a gunman's
lock-on, or a disc into a car park's own zone, cuts to slow motion. Brawler squads wait at the
crossings for the shock wave.

Level7 "Rooftops": snipers hold the roofs of four blocks 22 to 26 m high and shoot down into the
streets. Only a flying giant gets up there: jump towards the block, fly, rise above the roof, and
leave flight: the giant drifts forward onto the roof (buildings are tagged Floor).

Level8 "Scrapyard street": one long avenue packed with parked cars, wrecks and kiosks, two
scrapyards beside it; captains (gunmen who also throw discs) hold the avenue. Their discs and
the giant's own blows and discs burst the props; every prop is traced when it goes.

Level10 "Everything at once": brutes under a bombardment that never stops, with every other
kind of foe of the game: brawlers, gunmen, ray gunmen, captains, a car park and a roof of snipers.
"""
import math
import random

from make_levels import BLOCK, PERIOD, STREET, block_centres, car, district, enemy, kiosk, level, r2, street_lines

CARS = [(0.75, 0.12, 0.1), (0.1, 0.3, 0.7), (0.9, 0.85, 0.8), (0.15, 0.15, 0.17), (0.85, 0.65, 0.1), (0.3, 0.55, 0.35)]

# Each level's look (see make_levels.LOOKS for the keys).
LOOKS = {
    # Dusk over a concrete quarter: grey-blue blocks, a low orange sun, violet sky.
    "dusk": {"facades": [(0.56, 0.58, 0.62), (0.66, 0.64, 0.6), (0.46, 0.5, 0.56), (0.72, 0.7, 0.66), (0.52, 0.5, 0.5)],
             "asphalt": (0.22, 0.22, 0.25), "pavement": (0.5, 0.5, 0.52), "country": (0.3, 0.32, 0.28),
             "sky": (0.62, 0.5, 0.68), "sun": (14, 290), "sunColor": (1, 0.66, 0.4), "skyAmbient": (0.62, 0.55, 0.7),
             "groundAmbient": (0.34, 0.28, 0.3)},
    # Early morning among glass towers: cool blue-white facades, a pale sky, long shadows.
    "towers": {"facades": [(0.66, 0.76, 0.86), (0.8, 0.84, 0.9), (0.5, 0.6, 0.74), (0.9, 0.9, 0.92), (0.58, 0.68, 0.72)],
               "asphalt": (0.26, 0.28, 0.32), "pavement": (0.68, 0.7, 0.74), "country": (0.36, 0.48, 0.4),
               "sky": (0.74, 0.84, 0.95), "sun": (22, 75), "sunColor": (1, 0.9, 0.78), "skyAmbient": (0.7, 0.76, 0.88),
               "groundAmbient": (0.36, 0.37, 0.4)},
    # A hazy afternoon in the rust belt: brick and rust, a yellow-brown sky.
    "scrapyard": {"facades": [(0.62, 0.4, 0.28), (0.5, 0.36, 0.3), (0.7, 0.56, 0.4), (0.44, 0.4, 0.36), (0.66, 0.48, 0.34)],
                  "asphalt": (0.3, 0.28, 0.26), "pavement": (0.58, 0.52, 0.44), "country": (0.52, 0.46, 0.32),
                  "sky": (0.8, 0.7, 0.5), "sun": (38, 210), "sunColor": (1, 0.88, 0.66), "skyAmbient": (0.72, 0.64, 0.54),
                  "groundAmbient": (0.42, 0.34, 0.26)},
    # War at nightfall: the last red light of the sun low under a violet sky, a blue dusk in the
    # shade, charred facades; the windows and the street lamps are coming on.
    "warzone": {"facades": [(0.4, 0.36, 0.36), (0.5, 0.42, 0.38), (0.34, 0.32, 0.34), (0.56, 0.48, 0.42), (0.44, 0.38, 0.34)],
                "asphalt": (0.16, 0.15, 0.15), "pavement": (0.36, 0.32, 0.3), "country": (0.24, 0.2, 0.18),
                "sky": (0.34, 0.2, 0.3), "sun": (14, 230), "sunColor": (1, 0.5, 0.3), "skyAmbient": (0.56, 0.52, 0.7),
                "groundAmbient": (0.42, 0.3, 0.26), "time": 19.0},
}

ENEMIES = "Enemies"


# ------------------------------------------------------------------ foes

def foe(kind, name, x, z, yaw, y=0.0, hold=False, reach=None, sense=None):
    """An enemy of the level (make_levels.enemy) that may stand above the street (a roof, a deck),
    hold its post (no straight step, no path-finding: it never leaves its cover or its roof),
    shoot from further than a gunman's 14 m (`reach`) and notice the player in a volume of its own
    (`sense`: size and centre of the detection box)."""
    o = enemy(kind, name, x, z, yaw, True)
    o["transform"]["position"][1] = r2(y)
    if kind == "Brute":
        return o
    det = o["overrides"]["Detection"]["DetectPlayer" if kind == "Brawler" else "EnemyShoot"]
    if hold:
        det["speed"] = 0
        o["overrides"]["Alert"] = {"active": False}
    if reach:
        det["distancemin"] = reach
    if sense:
        o["overrides"]["Detection"]["BoxCollider"] = {"size": list(sense[0]), "center": list(sense[1])}
    return o


def captain(name, x, z, yaw, hold=True):
    """A captain: a gunman who holds its crossing and shoots from 26 m, and whose shooting cycle
    also throws a disc from its hand (SpinnerThrow), straight at the player. A disc passes through the giant as the giant's own discs pass through
    it, but it bursts every car and kiosk in its way and fells any soldier it meets."""
    o = foe("Gunman", name, x, z, yaw, hold=hold, reach=26, sense=((56, 18, 56), (0, 6, 0)))
    o["overrides"][""]["Animator"] = {"controller": "animation/captain.json"}
    o["overrides"]["Model"] = {"MeshRenderer": {"color": [0.2, 0.3, 0.75]}}
    o["components"] = {"SpinnerThrow": {"spinner": {"template": "Disc2"}, "shootSpeed": 50,
                                        "Captain": f"{ENEMIES}/{name}/Hand", "anim": f"{ENEMIES}/{name}"}}
    # The hand is raised a little: the disc leaves level with the giant's middle, not its feet.
    o["children"] = [{"name": "Hand", "transform": {"position": [0.45, 1.5, 1.4], "rotation": [-4, 0, 0]}}]
    return o


def squad(kind, prefix, centre, count, spread=4.0, start=1):
    """`count` enemies of one kind round `centre`, facing outwards."""
    out = []
    for k in range(count):
        a = 2 * math.pi * k / count
        out.append(foe(kind, f"{prefix}{start + k}", centre[0] + spread * math.sin(a), centre[1] + spread * math.cos(a),
                       math.degrees(a)))
    return out


def brutes(points, start=1):
    return [foe("Brute", f"Brute{start + k}", x, z, yaw) for k, (x, z, yaw) in enumerate(points)]


# ------------------------------------------------------------------ places

def car_park(name, cx, cz, gunmen, deck_colour=(0.62, 0.62, 0.6)):
    """An open-sided car park filling an open block: a deck 28 m square on four corner pillars and
    a stair core, its underside 2.8 m up (a soldier walks under it; the giant, 9 m tall, cannot,
    and its fists reach 7 m), sandbags in front of the gunmen who shoot from under it, cars parked
    on the deck. A disc flies under the deck; a disc that comes in starts the slow-motion cut
    (SpinnerDetection, the zone's enemy is the first gunman). `gunmen` are (dx, dz, yaw) from the
    centre."""
    size, under, thick = 28.0, 2.8, 0.8
    parts = [{"name": "Deck", "transform": {"position": [0, r2(under + thick / 2), 0], "scale": [size, thick, size]},
              "components": {"MeshRenderer": {"color": list(deck_colour) + [1]}, "BoxCollider": {},
                             "NavMeshSource": {"obstacle": True, "useCollider": True}}},
             # Lamps under the deck: the open floor where the gunmen stand reads as a floor.
             {"name": "UnderLight1", "transform": {"position": [-7, 2.3, 0]},
              "components": {"Light": {"kind": "Point", "color": [1, 0.85, 0.6, 1], "intensity": 1.6, "range": 14}}},
             {"name": "UnderLight2", "transform": {"position": [7, 2.3, 0]},
              "components": {"Light": {"kind": "Point", "color": [1, 0.85, 0.6, 1], "intensity": 1.6, "range": 14}}}]
    # A yellow parapet round the deck's edge.
    for k, (px, pz, sx, sz) in enumerate([(0, -1, size, 0.4), (0, 1, size, 0.4), (-1, 0, 0.4, size), (1, 0, 0.4, size)]):
        parts.append({"name": f"Parapet{k + 1}", "transform": {"position": [r2(px * (size / 2 - 0.2)), r2(under + thick + 0.5),
                                                                            r2(pz * (size / 2 - 0.2))],
                                                               "scale": [sx, 1.0, sz]},
                      "components": {"MeshRenderer": {"color": [0.9, 0.75, 0.15, 1]}}})
    # Pillars at the corners, a stair core at the centre.
    for k, (px, pz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        h = size / 2 - 0.6
        parts.append({"name": f"Pillar{k + 1}", "transform": {"position": [r2(px * h), r2(under / 2), r2(pz * h)],
                                                              "scale": [0.9, under, 0.9]},
                      "components": {"MeshRenderer": {"color": list(deck_colour) + [1]}, "BoxCollider": {}}})
    parts.append({"name": "Core", "transform": {"position": [0, r2(under / 2), 0], "scale": [4, under, 4]},
                  "components": {"MeshRenderer": {"color": [0.45, 0.45, 0.48, 1]}, "BoxCollider": {}}})
    # Cars on the deck, to look at.
    for k, (px, pz) in enumerate([(-9, -6), (-4, -6), (5, 6), (10, 6), (-9, 8), (9, -8)]):
        parts.append({"name": f"DeckCar{k + 1}", "transform": {"position": [px, r2(under + thick + 0.75), pz], "scale": [2, 1.5, 4.4]},
                      "components": {"MeshRenderer": {"color": list(CARS[k % len(CARS)]) + [1], "look": "car"}}})
    soldiers = []
    for k, (dx, dz, yaw) in enumerate(gunmen):
        gname = f"{name}Gunman{k + 1}"
        soldiers.append(foe("Gunman", gname, cx + dx, cz + dz, yaw, hold=True))
        # Sandbags a step in front of the gunman: knee high, under the disc's flight.
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        across = abs(fz) > 0.5
        parts.append({"name": f"Sandbags{k + 1}", "layer": "Props",
                      "transform": {"position": [r2(dx + 1.6 * fx), 0.35, r2(dz + 1.6 * fz)],
                                    "scale": [3.2 if across else 0.9, 0.7, 0.9 if across else 3.2]},
                      "components": {"MeshRenderer": {"color": [0.62, 0.56, 0.4, 1]}, "BoxCollider": {}}})
    zone = {"name": "DiscZone", "layer": "Ignore Raycast", "transform": {"position": [0, 1.5, 0]},
            "components": {"SphereCollider": {"isTrigger": True, "radius": 11},
                           "SpinnerDetection": {"mainCam": "Level/MainCamera", "enemy": f"{ENEMIES}/{name}Gunman1"}}}
    parts.append(zone)
    return {"name": name, "transform": {"position": [r2(cx), 0, r2(cz)]}, "children": parts}, soldiers


def roof_pad(name, cx, cz, h, colour=(0.95, 0.5, 0.15)):
    """A landing mark on a roof the snipers hold: a painted ring and a beacon, so a player sees
    which roofs to fly to."""
    return [{"name": f"{name}Pad", "transform": {"position": [r2(cx), r2(h + 0.06), r2(cz)], "scale": [14, 0.1, 14]},
             "components": {"MeshRenderer": {"shape": "cylinder", "color": list(colour) + [1], "castShadows": False}}},
            {"name": f"{name}Beacon", "transform": {"position": [r2(cx + 12), r2(h + 3), r2(cz + 12)], "scale": [0.5, 6, 0.5]},
             "components": {"MeshRenderer": {"shape": "cylinder", "color": [1, 0.3, 0.2, 1]},
                            "Light": {"kind": "Point", "color": [1, 0.3, 0.2, 1], "intensity": 2, "range": 12}}}]


def snipers(prefix, cx, cz, h, sides, start=1):
    """Snipers on the roof of the block at (cx, cz), `h` m up, one near each edge named in `sides`
    ("N", "S", "E", "W"), facing the street below. They hold the roof and shoot from up to 24 m at
    anyone within 15 m of them across and down to the street."""
    half = BLOCK / 2 - 2.5
    out = []
    for k, s in enumerate(sides):
        dx, dz, yaw = {"N": (4, half, 0), "S": (-4, -half, 180), "E": (half, -4, 90), "W": (-half, 4, 270)}[s]
        out.append(foe("Gunman", f"{prefix}{start + k}", cx + dx, cz + dz, yaw, y=h + 0.05, hold=True, reach=24,
                       sense=((30, 60, 30), (0, -22, 0))))
    return out


def props_traced(district_obj):
    """Every breakable prop of the district traced: its deactivation, three seconds after it burst,
    shows in the trace."""
    for o in district_obj["children"]:
        if "ForceImpact" in o.get("components", {}):
            o["trace"] = True
    return district_obj


def bombardment(name, at, width, depth, rate=0.5, height=70):
    return {"name": name, "transform": {"position": [r2(at[0]), height, r2(at[1])]},
            "components": {"Bombardment": {"shell": {"template": "Shell"}, "width": width, "depth": depth, "rate": rate}}}


def single(h):
    """A block that is one building of height h: a flat roof 32 m square."""
    return [(0, 0, 1, 1, h)]


def scene_of(number, time_limit, dist, half, foes, start, decor, look):
    return level(number, "DualFormLevel", time_limit, dist, half, {"name": ENEMIES, "children": foes}, start, decor,
                 look=LOOKS[look])


# ------------------------------------------------------------------ Level6

def level6():
    """A 5 x 5 quarter with four car parks on the blocks round the centre. The giant starts at the
    south end of the middle avenue; squads of brawlers wait at the crossings, two ray gunmen walk
    the outer avenues."""
    rng = random.Random(606)
    n = 5
    parks = {(1, 1): "ParkSW", (3, 1): "ParkSE", (1, 3): "ParkNW", (3, 3): "ParkNE"}
    centres = block_centres(n)
    lines = street_lines(n)
    blocks = {(2, 2): [(0, 0, 0.5, 1, 30), (0.5, 0, 1, 1, 38)]}
    dist, half = district(n, blocks, rng, open_blocks=set(parks), car_chance=0.3, look=LOOKS["dusk"])
    decor, foes = [], []
    # Each car park's gunmen face the two streets the giant comes along.
    facing = {"ParkSW": [(-6, -7, 180), (7, 6, 90)], "ParkSE": [(6, -7, 180), (-7, 6, 270)],
              "ParkNW": [(-6, 7, 0), (7, -6, 90)], "ParkNE": [(6, 7, 0), (-7, -6, 270)]}
    for (i, j), pname in parks.items():
        park, gunmen = car_park(pname, centres[i], centres[j], facing[pname])
        decor.append(park)
        foes += gunmen
    # Squads at the crossings of the middle avenue and the cross streets: the shock wave's work.
    k = 1
    for (x, z) in [(lines[2], lines[1]), (lines[3], lines[2]), (lines[2], lines[4]), (lines[3], lines[4])]:
        foes += squad("Brawler", "Brawler", (x, z), 3, start=k)
        k += 3
    foes += [foe("RayGunman", "RayGunman1", lines[1], centres[3], 90), foe("RayGunman", "RayGunman2", lines[4], centres[1], 270),
             foe("Gunman", "Gunman1", lines[0], lines[3], 90), foe("Gunman", "Gunman2", lines[5], lines[2], 270)]
    start = (lines[2] + 6, lines[0] + 4, 0)
    return scene_of(6, 240, dist, half, foes, start, decor, "dusk")


# ------------------------------------------------------------------ Level7

def level7():
    """A 4 x 4 quarter of towers. Four blocks are one flat building each, 22 to 26 m high, with a
    landing mark and snipers on the roof; the rest are towers of 32 to 52 m that nobody holds. The
    giant starts in the south-west; brawlers and two gunmen keep the streets."""
    rng = random.Random(707)
    n = 4
    roofs = {(0, 1): 22, (2, 0): 24, (1, 2): 26, (3, 3): 24}
    blocks = {}
    for bx in range(n):
        for bz in range(n):
            if (bx, bz) in roofs:
                blocks[(bx, bz)] = single(roofs[(bx, bz)])
            else:
                blocks[(bx, bz)] = [(x0, z0, x1, z1, rng.choice([32, 36, 40, 46, 52])) for (x0, z0, x1, z1) in
                                    rng.choice([[(0, 0, 1, 1)], [(0, 0, 0.5, 1), (0.5, 0, 1, 1)], [(0, 0, 1, 0.5), (0, 0.5, 1, 1)]])]
    dist, half = district(n, blocks, rng, car_chance=0.35, look=LOOKS["towers"])
    centres = block_centres(n)
    lines = street_lines(n)
    decor, foes = [], []
    sides = {(0, 1): "E", (2, 0): "NW", (1, 2): "SE", (3, 3): "S"}
    k = 1
    for (i, j), h in roofs.items():
        decor += roof_pad(f"Roof{i}{j}", centres[i], centres[j], h)
        foes += snipers("Sniper", centres[i], centres[j], h, sides[(i, j)], start=k)
        k += len(sides[(i, j)])
    foes += squad("Brawler", "Brawler", (lines[1], lines[2]), 3)
    foes += squad("Brawler", "Brawler", (lines[3], lines[1]), 3, start=4)
    foes += squad("Brawler", "Brawler", (lines[2], lines[3]), 2, start=7)
    foes += [foe("Gunman", "Gunman1", lines[2], centres[0], 0), foe("Gunman", "Gunman2", centres[3], lines[2], 270)]
    # A third gunman holds the start street further up: the first foe a player meets is one to
    # throw at, not to punch.
    foes += [foe("Gunman", "Gunman3", lines[1], lines[0] + 34, 180, hold=True)]
    start = (lines[1], lines[0] + 6, 0)
    return scene_of(7, 270, dist, half, foes, start, decor, "towers")


# ------------------------------------------------------------------ Level8

def scrap_heap(name, x, z, rng):
    """A heap of crushed cars in a scrapyard: rust-coloured slabs stacked askew, solid, to climb
    round; it does not break."""
    parts = []
    for k in range(5):
        w, d, h = rng.uniform(3, 5), rng.uniform(4, 6), rng.uniform(0.8, 1.4)
        parts.append({"name": f"Slab{k + 1}", "transform": {"position": [r2(rng.uniform(-1.5, 1.5)), r2(0.6 + k * 1.0),
                                                                         r2(rng.uniform(-1.5, 1.5))],
                                                            "rotation": [r2(rng.uniform(-8, 8)), r2(rng.uniform(0, 180)), r2(rng.uniform(-8, 8))],
                                                            "scale": [r2(w * (1 - k * 0.12)), r2(h), r2(d * (1 - k * 0.12))]},
                      "components": {"MeshRenderer": {"color": [r2(0.45 + rng.uniform(-0.1, 0.1)), r2(0.3 + rng.uniform(-0.06, 0.06)),
                                                                r2(0.22 + rng.uniform(-0.04, 0.04)), 1]}}})
    return {"name": name, "layer": "Props", "transform": {"position": [r2(x), 0, r2(z)]},
            "components": {"BoxCollider": {"size": [6, 5, 6], "center": [0, 2.5, 0]},
                           "NavMeshSource": {"obstacle": True, "useCollider": True}}, "children": parts}


def level8():
    """A 4 x 4 rust-belt quarter cut in two by one long avenue (x = 0). The avenue is packed with
    parked cars on both kerbs, wrecks across its lanes and kiosks at every crossing; the open
    blocks beside it are scrapyards of heaps and loose cars, where gunmen and two brutes work; a
    third brute guards the avenue's north end. The giant starts at its south end; captains hold
    the avenue at its crossings with soldiers round them."""
    rng = random.Random(808)
    n = 4
    yards = {(1, 1), (2, 2)}
    dist, half = district(n, None, rng, open_blocks=yards, car_chance=0.45, look=LOOKS["scrapyard"])
    centres = block_centres(n)
    lines = street_lines(n)
    avenue = lines[2]
    props = []
    k = 0
    # The avenue's kerbs: a car every 6.5 m between the crossings, and wrecks left across its lanes.
    for seg in centres:
        for along in range(-12, 13, 6):
            for side in (-1, 1):
                k += 1
                props.append(car(f"AvenueCar{k}", avenue + side * (STREET / 2 - 1.6), seg + along + rng.uniform(-0.8, 0.8), 0,
                                 CARS[rng.randrange(len(CARS))]))
        # A wreck slewed across one lane: the giant gets by on the other.
        k += 1
        props.append(car(f"Wreck{k}", avenue + (3.6 if k % 2 else -3.6), seg + rng.uniform(-6, 6), rng.uniform(55, 125),
                         (0.3, 0.22, 0.18)))
    # Kiosks on the avenue's crossings.
    kiosk_colours = [(0.85, 0.3, 0.2), (0.2, 0.5, 0.75), (0.95, 0.75, 0.2)]
    for j, cz in enumerate(lines[1:-1]):
        for side in (-1, 1):
            k += 1
            props.append(kiosk(f"AvenueKiosk{k}", avenue + side * (STREET / 2 - 1.6), cz + side * (STREET / 2 + 2.5), 0,
                               kiosk_colours[(j + side) % 3]))
    # The scrapyards: heaps, and loose cars between them.
    for (i, j) in yards:
        cx, cz = centres[i], centres[j]
        for h, (dx, dz) in enumerate([(-9, -9), (9, -6), (-6, 9), (8, 10)]):
            props.append(scrap_heap(f"Heap{i}{j}_{h + 1}", cx + dx, cz + dz, rng))
        for c in range(5):
            k += 1
            props.append(car(f"YardCar{k}", cx + rng.uniform(-12, 12), cz + rng.uniform(-3, 3), rng.uniform(0, 180),
                             CARS[rng.randrange(len(CARS))]))
    dist["children"] += props
    props_traced(dist)
    foes = []
    # Captains at the avenue's crossings, each with soldiers round it; gunmen in the yards.
    for c, cz in enumerate(lines[1:-1]):
        foes.append(captain(f"Captain{c + 1}", avenue + (3 if c % 2 else -3), cz, 180))
        foes += squad("Brawler", "Brawler", (avenue, cz + 8), 4, start=4 * c + 1)
    foes.append(captain("Captain4", avenue, lines[-1] - 6, 180))
    foes.append(captain("Captain5", lines[1], lines[3] + 8, 90))
    foes += [foe("Gunman", "Gunman1", centres[1], centres[1], 0), foe("Gunman", "Gunman2", centres[2], centres[2], 180),
             foe("Gunman", "Gunman3", centres[1] + 8, centres[1] - 6, 90), foe("Gunman", "Gunman4", centres[2] - 8, centres[2] + 6, 270),
             foe("Brawler", "Brawler13", lines[1], centres[2], 90), foe("Brawler", "Brawler14", lines[3], centres[1], 270),
             foe("RayGunman", "RayGunman1", lines[1], lines[3], 90)]
    # Two brutes work the scrapyards, a third guards the avenue's north end.
    foes += brutes([(centres[1] - 6, centres[1] + 4, 90), (centres[2] + 6, centres[2] - 4, 270), (avenue, lines[-1] - 14, 180)])
    start = (avenue, lines[0] + 4, 0)
    return scene_of(8, 240, dist, half, foes, start, [], "scrapyard")


# ------------------------------------------------------------------ Level10

def level10():
    """A 5 x 5 quarter at war. Shells fall all over its middle three blocks a side for the whole
    level; four brutes roam there with brawler squads, gunmen, ray gunmen and two captains; a car
    park of gunmen stands in the south-east and snipers hold a roof in the north-west. The giant
    starts in the open block at the centre."""
    rng = random.Random(1010)
    n = 5
    centres = block_centres(n)
    lines = street_lines(n)
    park_at, roof_at = (3, 1), (1, 3)
    blocks = {roof_at: single(24)}
    dist, half = district(n, blocks, rng, open_blocks={(2, 2), park_at}, car_chance=0.35, look=LOOKS["warzone"])
    props_traced(dist)
    decor, foes = [], []
    park, gunmen = car_park("Park", centres[park_at[0]], centres[park_at[1]], [(6, 7, 0), (-7, 6, 270)],
                            deck_colour=(0.46, 0.44, 0.42))
    decor.append(park)
    foes += gunmen
    decor += roof_pad("Roof", centres[roof_at[0]], centres[roof_at[1]], 24)
    foes += snipers("Sniper", centres[roof_at[0]], centres[roof_at[1]], 24, "SE")
    foes += brutes([(lines[2], lines[3] + 6, 180), (lines[3], lines[2] - 6, 270), (lines[4], lines[4], 225),
                    (lines[1], lines[1], 45)])
    foes += squad("Brawler", "Brawler", (lines[2], lines[1]), 3)
    foes += squad("Brawler", "Brawler", (lines[4], lines[3]), 3, start=4)
    foes += [foe("Gunman", "Gunman1", lines[3], centres[3], 180), foe("Gunman", "Gunman2", lines[1], centres[2], 90),
             foe("RayGunman", "RayGunman1", centres[2], lines[4], 180), foe("RayGunman", "RayGunman2", centres[1], lines[0] + 4, 0),
             captain("Captain1", lines[3], lines[4] - 4, 180), captain("Captain2", lines[0] + 4, lines[2], 90)]
    decor.append(bombardment("Barrage", (0, 0), 3 * PERIOD, 3 * PERIOD, rate=0.4))
    start = (centres[2], centres[2], 0)
    return scene_of(10, 300, dist, half, foes, start, decor, "warzone")


def scenes():
    return [level6(), level7(), level8(), level10()]
