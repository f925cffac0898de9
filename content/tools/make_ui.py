#!/usr/bin/env python3
"""Writes the screens of the game: the shared templates of a level's HUD and panels and the level
kits (content/templates/ui.json), and the three menu scenes (MainMenu, Level_selection,
LoadingLevel). Edit this script, not its output, then run it from anywhere:

    python3 content/tools/make_ui.py

Canvas units: a 1280 x 720 reference screen, y up, anchors 0..1 from the bottom left.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402
from streetkit import lamp_parts, r2  # noqa: E402
from uikit import bind, button, label, rect, stretch, text  # noqa: E402

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

DIM = [0.02, 0.03, 0.06, 0.6]      # full-screen shade behind a dialog; it takes the taps
PANEL = [0.1, 0.13, 0.2, 0.96]
BLUE = (0.18, 0.36, 0.75, 0.95)
GREEN = (0.2, 0.6, 0.32, 0.95)
RED = (0.72, 0.22, 0.2, 0.95)
GREY = (0.22, 0.25, 0.32, 0.95)
ROUND = (1, 1, 1, 0.22)            # the round action buttons
ORANGE = (0.9, 0.5, 0.12, 0.95)    # the form switch, which must catch the eye
LEVEL_COUNT = 10
GIANT_HEALTH = 300           # the giant form takes 60 bullets or blows of 5
HUMAN_HEALTH = 100

# Each level's name, shown under its number on the level selection, and the hint the loading
# screen shows while it loads. The names are the levels' ideas; the levels not yet laid out
# around theirs are still the escalated street fight, and their hints say what is there today.
LEVELS = [
    ("First steps", "Walk with the stick, punch J, kick K: every soldier in the district must fall before the clock runs out."),
    ("Two forms", "Q switches between giant and human where you stand; the brutes take ten blows from either form."),
    ("Mission points", "Walk into each glowing ring: it wakes a squad; win the mission and the next ring lights up further on."),
    ("Bus run", "The bus follows you: lead it past each stop the green arrow shows, and clear the gang waiting there."),
    ("Shellfire", "Shells fall all over the farmland and dig craters: the ground you fight on changes as you go."),
    ("Lock-on", "Gunmen shoot from under car park decks: stand off past 14 m, face one and throw discs (L) under the deck."),
    ("Rooftops", "Snipers hold the marked roofs: jump (Space) at the wall, fly (F), rise (U) past the roof, F again to drift on."),
    ("Scrapyard street", "Captains hold the avenue and throw discs that burst the cars round you; magic (M) clears their crowds."),
    ("Last mission", "Four missions to the gang's yard; the last wakes a brute with its gang, and magic never hurts a brute."),
    ("Everything at once", "Shells never stop; four brutes take ten blows each. Discs for the car park, flight for the snipers' roof."),
]
assert len(LEVELS) == LEVEL_COUNT

AUDIO_CLIPS = {"ButtonClick": "ButtonClick", "ButtonClick1": "ButtonClick1", "LevelFialSound": "LevelFail",
               "LevelCompleteSound": "LevelComplete", "textSound": "TextType", "enemyDiedSound": "EnemyDied",
               "Shoot": "Shoot", "enemyPunch": "EnemyPunch", "playerPunch": "PlayerPunch"}


def audio(music):
    """The scene's audio manager: cues on its own source, the music on adSource element 1."""
    return {"name": "AudioManager",
            "components": {"AudioSource": {"playOnAwake": False},
                           "AudioManager": dict(adSource=["AudioManager", "AudioManager/Music"], **AUDIO_CLIPS)},
            "children": [{"name": "Music", "components": {
                "AudioSource": {"clip": music, "loop": True, "playOnAwake": True, "volume": 0.45}}}]}


def dialog(name, title, buttons, trace=True, height=420):
    """A dialog: a shade over the screen and a box with a title and a column of buttons."""
    box = {"name": "Box", "components": {"RectTransform": rect(size=(540, height)),
                                         "Image": {"sprite": "panel", "color": PANEL}},
           "children": [label("Title", title, 46, rect((0.5, 1), (0, -60), (500, 70)))] + buttons}
    o = {"name": name, "active": False}
    if trace:
        o["trace"] = True
    o["components"] = {"RectTransform": stretch(), "Image": {"color": DIM}}
    o["children"] = [box]
    return o


def column(i, n=3, top=-150, gap=90):
    return rect((0.5, 1), (0, top - gap * i), (360, 72))


# ------------------------------------------------------------------ panels of a level

def pause_panel():
    return dict(dialog("PausePanel", "PAUSED", [
        button("Resume", "RESUME", column(0), GREEN, comps={"resume": {"pausemenu": "."}}),
        button("Restart", "RESTART", column(1), BLUE, comps={"restartlevel": {}}),
        button("Home", "HOME", column(2), GREY, comps={"mainlevel": {}}, key="h"),
    ]), name="PausePanel")


def win_panel():
    # The next-level button keeps its progress step on the same object: the click records the
    # level that follows (resume.nextlevel, levelname set by each level) and leaves.
    return dialog("WinPanel", "LEVEL COMPLETE", [
        button("Next", "NEXT LEVEL", column(0), GREEN, comps={"resume": {"levelname": ""}},
               onClick=[bind("Box/Next", "nextlevel", "resume")]),
        button("Restart", "PLAY AGAIN", column(1), BLUE, comps={"restartlevel": {}}),
        button("Home", "HOME", column(2), GREY, comps={"mainlevel": {}}, key="h"),
    ])


def loss_panel():
    # The loss is declared when the panel comes on; the player first sees the hero fall under a
    # darkening shade, and the box comes up a moment later.
    panel = dialog("LossPanel", "LEVEL FAILED", [
        button("Restart", "TRY AGAIN", column(0), BLUE, comps={"restartlevel": {}}),
        button("Home", "HOME", column(1), GREY, comps={"mainlevel": {}}, key="h"),
    ], height=340)
    panel["components"]["FadeIn"] = {"seconds": 1.2}
    panel["children"][0]["components"]["RevealAfter"] = {"seconds": 1.6}
    return panel


# ------------------------------------------------------------------ the level kits

def health_bar(name, caption, health, y=-30):
    return {"name": name, "components": {
        "RectTransform": rect((0, 1), (30, y), (340, 26), pivot=(0, 1)),
        "Slider": {"minValue": 0, "maxValue": health, "value": health, "interactable": False, "wholeNumbers": True}},
        "children": [label("Caption", caption, 18, rect((0, 0.5), (8, 0), (200, 26), pivot=(0, 0.5)),
                           align="MiddleLeft")]}


def joystick():
    return {"name": "Joystick", "components": {
        "RectTransform": rect((0, 0), (190, 190), (280, 280)),
        "Image": {"sprite": "circle", "color": [1, 1, 1, 0.14]},
        "Joystick": {"deadZone": 0.18}}}


def with_icon(b, icon, size):
    """A round control with its picture above a smaller caption (icon: fist, boot, disc, wing,
    up or down)."""
    caption = b["children"][0]["components"]["Text"]["text"]
    b["children"] = [
        {"name": "Icon", "components": {"RectTransform": rect((0.5, 0.5), (0, size * 0.1), (size * 0.5, size * 0.5)),
                                        "Image": {"sprite": "icon-" + icon, "color": [1, 1, 1, 0.95], "raycastTarget": False}}},
        label("Label", caption, 18 if size >= 140 else 16, rect((0.5, 0), (0, size * 0.2), (size, 26)))]
    return b


def action(name, caption, pos, size, handler_target, handler, component, active=True, key=None, icon=None):
    b = button(name, caption, rect((1, 0), pos, (size, size)), ROUND, "circle", 24,
               onClick=[bind(handler_target, handler, component)], active=active, key=key)
    return with_icon(b, icon, size) if icon else b


# The four magic attack controls share one place; the panel's choices show one of them. Each
# passes its attack number (PlayerScript.MajicEffect1) and answers to its number key.
MAGIC = [("FIRE", 1, (0.95, 0.45, 0.12, 0.95)), ("LIGHTNING", 3, (0.55, 0.6, 1.0, 0.95)),
         ("SHOCK", 7, (0.35, 0.85, 0.75, 0.95)), ("INFERNO", 9, (0.9, 0.2, 0.25, 0.95))]


def magic_controls():
    """The disc control with its count, the control that opens the magic panel, the panel, and
    the four attack controls (EffectBtn1 shown at the start)."""
    disc = button("SpinnerButton", "", rect((1, 0), (-330, 440), (120, 120)), ROUND, "circle",
                  onClick=[bind("Giant", "animate", "PlayerScript")], key="l")
    # Its picture with the throws left across it, the caption under them.
    disc["children"] = [{"name": "Icon", "components": {"RectTransform": rect((0.5, 0.5), (0, 14), (64, 64)),
                                                        "Image": {"sprite": "icon-disc", "color": [1, 1, 1, 0.95],
                                                                  "raycastTarget": False}}},
                        label("Count", "15", 26, rect((0.5, 0.5), (0, -24), (110, 32)), color=(1, 0.86, 0.35, 1)),
                        label("Label", "DISC", 15, rect((0.5, 0), (0, 16), (110, 22)))]
    controls = [disc,
                button("MagicOpen", "MAGIC", rect((1, 0), (-560, 235), (110, 56)), (0.45, 0.25, 0.7, 0.95), size=22,
                       onClick=[bind("Giant", "EffectPanelTurnOn", "PlayerScript")], key="m")]
    for k, (caption, attack, color) in enumerate(MAGIC, start=1):
        controls.append(button(f"EffectBtn{k}", caption, rect((1, 0), (-560, 125), (130, 130)), color, "circle", 20,
                               onClick=[bind("Giant", "MajicEffect1", "PlayerScript", arg=attack)], key=str(k),
                               active=(k == 1)))
    choices = [button(f"Choice{k}", f"{k}  {caption}", rect((0.5, 1), (0, -120 - 80 * (k - 1)), (300, 64)), color, size=24,
                      onClick=[bind("Giant", "ChangeMagicEffect", "PlayerScript", arg=k)], key=str(k))
               for k, (caption, _, color) in enumerate(MAGIC, start=1)]
    panel = {"name": "EffectPanel", "active": False, "components": {
        "RectTransform": rect((1, 0), (-640, 420), (340, 440)), "Image": {"sprite": "panel", "color": PANEL}},
        "children": [label("Title", "CHOOSE MAGIC", 26, rect((0.5, 1), (0, -40), (320, 40)))] + choices}
    return controls + [panel]


def magic_effects():
    """The giant's fifteen magic effects, each a look of its own (particles and lights) and a reach
    that fits it; they wait inactive and, played, leave from where the giant stands (origin)."""
    enemy_mask = 1 << 9  # soldiers (and brutes, which the hit rule spares)

    def fx(name, kind, fields, pos, looks, children=(), rot=(0, 0, 0), extra=None):
        comps = {}
        comps.update(extra or {})
        comps.update(looks)
        comps[kind] = dict(fields, origin="Giant")
        o = {"name": name, "active": False, "transform": {"position": list(pos), "rotation": list(rot)}, "components": comps}
        if children:
            o["children"] = list(children)
        return o

    def glow(effect, color, duration=2.0, loop=True):
        return {"effect": effect, "duration": duration, "loop": loop, "color": list(color) + [1]}

    def light(color, intensity, rng):
        return {"kind": "Point", "color": list(color) + [1], "intensity": intensity, "range": rng}

    def child(name, pos, look, lamp=None, scale=None):
        c = {"ParticleEffect": look}
        if lamp:
            c["Light"] = lamp
        o = {"name": name, "transform": {"position": list(pos)}, "components": c}
        if scale:
            o["transform"]["scale"] = list(scale)
        return o

    def ray(name, color, rng, sweep, life, pos, rot=(0, 0, 0)):
        return fx(name, "EffectRay", {"range": rng, "sweepRate": sweep, "lifetime": life, "layerMask": enemy_mask, "line": f"Magic/{name}"},
                  pos, {"LineRenderer": {"width": 0.8, "color": list(color) + [0.9]},
                        "ParticleEffect": glow("spark", color, 0.5), "Light": light(color, 3, 18)}, rot=rot,
                  children=[child("Tip", (0, 0, rng), glow("spark", color, 0.5), light(color, 2, 12))])

    def wave(name, effect, color, speed, radius, growth, life, pos, lamp=3.0):
        # A ring (it spreads where it was cast) carries emitters round its edge: the object grows
        # with its reach, so they spread with it.
        ring = [child(f"Edge{k}", (round(radius * math.sin(k * math.pi / 6), 2), 0, round(radius * math.cos(k * math.pi / 6), 2)),
                      glow(effect, color)) for k in range(12)] if speed == 0 else []
        return fx(name, "EffectProjectile", {"speed": speed, "radius": radius, "growth": growth, "lifetime": life,
                                             "layerMask": enemy_mask, "impact": f"Magic/{name}/Impact"},
                  pos, {"ParticleEffect": glow(effect, color), "Light": light(color, lamp, 8 + 2 * radius)},
                  children=[child("Impact", (0, 0, 0), glow("hit", color, 0.4, loop=False) | {"playOnAwake": False})] + ring)

    def rock(name, color, pos, launch, life):
        body = {"RigidBody": {"mass": 3, "useGravity": True}, "SphereCollider": {"radius": 1.4}, "MagicDetect": {}}
        o = fx(name, "EffectModelSwap", {"launch": list(launch), "lifetime": life, "model": f"Magic/{name}/Rock",
                                               "swap": f"Magic/{name}/Burst"},
               pos, {"Light": light(color, 2.5, 14)}, extra=body)
        o["layer"] = "Props"  # meets the ground and the soldiers, not the giant
        o["children"] = [
            {"name": "Rock", "transform": {"scale": [2.8, 2.8, 2.8]}, "components": {
                "MeshRenderer": {"shape": "sphere", "color": [0.3, 0.2, 0.15, 1]},
                "ParticleEffect": glow("fire", color)}},
            {"name": "Burst", "active": False, "components": {
                "ParticleEffect": glow("explo", color, 1.0, loop=False), "Light": light(color, 5, 24)}}]
        return o

    FIRE, ICE, GOLD, VIOLET, GREEN = (1, 0.5, 0.15), (0.5, 0.8, 1), (1, 0.92, 0.45), (0.75, 0.45, 1), (0.4, 1, 0.5)
    return [
        wave("Effect1", "fire", FIRE, 30, 2.5, 0, 1.2, (0, 4, 4)),             # fireball down the street, 36 m
        wave("Effect2", "magic", ICE, 18, 3, 4, 1.5, (0, 3, 3)),               # widening frost wave, 27 m
        wave("Effect3", "smoke", (0.6, 0.6, 0.6), 0, 3, 8, 1.0, (0, 1, 0)),    # ash ring (no attack shows it)
        ray("Effect4", GOLD, 40, 0, 1.0, (0, 3, 3)),                           # thunder spear ahead, 40 m
        ray("Effect5", VIOLET, 25, 180, 2.0, (0, 2.5, 0)),                     # storm eye (no attack shows it)
        rock("Effect6", GREEN, (0, 24, 12), (0, -20, 6), 2.5),                 # boulder (no attack shows it)
        ray("Effect7", ICE, 30, 0, 0.4, (0, 4, 3)),                            # twin ice bolts, 30 m
        rock("Effect8", FIRE, (0, 30, 16), (0, -24, 4), 2.5),                  # meteor, ~22 m ahead
        wave("Effect9", "magic", GREEN, 22, 2, 0, 1.2, (0, 3, 3)),             # acid orb (no attack shows it)
        wave("Effect10", "dust", (0.85, 0.8, 0.6), 12, 4, 0, 1.5, (0, 2, 3)),  # whirlwind, 18 m
        wave("Effect11", "magic", VIOLET, 15, 2, 0, 1.5, (0, 5, 3)),           # spirit orb (no attack shows it)
        ray("Effect12", VIOLET, 22, 130, 2.8, (0, 2, 0)),                      # lightning whip all round, 22 m
        wave("Effect13", "spark", (0.4, 1, 0.9), 0, 3, 7, 4.0, (0, 1, 0)),     # shock wave ring, 31 m round
        rock("Effect14", ICE, (0, 28, 10), (0, -26, 8), 2.5),                  # comet of ice
        wave("Effect15", "fire", (1, 0.3, 0.1), 0, 6, 5, 4.8, (0, 1, 0), 5.0),  # inferno ring, 30 m round
    ]


def giant_controls():
    """The giant form's controls: stick, punch, kick, jump; the fly control while it is in the
    air; rise and descend in fly mode; the disc and the magic; the slot of the form switch (used
    by DualFormLevel)."""
    fly_up = with_icon(button("FlyUp", "UP", rect((1, 0), (-150, 250), (130, 130)), ROUND, "circle", 24, key="u", active=False,
                    comps={"FlyUpScript": {"tron": "Giant", "upSpeed": 12}},
                    onPress=[bind("Canvas/GiantControls/FlyUp", "buttonpress", "FlyUpScript")],
                    onRelease=[bind("Canvas/GiantControls/FlyUp", "buttonpressN", "FlyUpScript")]), "up", 130)
    fly_down = with_icon(button("FlyDown", "DOWN", rect((1, 0), (-150, 100), (130, 130)), ROUND, "circle", 24, active=False,
                      comps={"FlyDown": {"tron": "Giant", "downSpeed": 12, "rayheight": 2.5},
                             "FlightLanding": {"descent": "Canvas/GiantControls/FlyDown", "level": "GameManager"}},
                      onPress=[bind("Canvas/GiantControls/FlyDown", "buttonpress", "FlyDown")],
                      onRelease=[bind("Canvas/GiantControls/FlyDown", "buttonpressN", "FlyDown")]), "down", 130)
    switch = button("SwitchForm", "TO HUMAN (Q)", rect((0, 0), (440, 60), (210, 64)), ORANGE, size=24, key="q", active=False)
    # Above the stick while flying: how high the giant is (FlightFeedback also greys what cannot act).
    height = dict(label("Height", "HEIGHT 0 m", 30, rect((0, 0), (190, 370), (280, 44)), color=(1, 0.86, 0.35, 1)),
                  active=False)
    feedback = {"FlightFeedback": {"giant": "Giant", "stick": "Canvas/GiantControls/Joystick",
                                   "formSwitch": "Canvas/GiantControls/SwitchForm",
                                   "heightLabel": "Canvas/GiantControls/Height"}}
    return {"name": "GiantControls", "components": dict({"RectTransform": stretch()}, **feedback), "children": [
        joystick(),
        action("Punch", "PUNCH", (-160, 150), 160, "Giant", "Punch", "PlayerScript", icon="fist"),
        action("Kick", "KICK", (-350, 95), 130, "Giant", "Kick", "PlayerScript", icon="boot"),
        action("Jump", "JUMP", (-140, 340), 120, "Giant", "Jump", "PlayerScript", icon="up"),
        action("FlyButton", "FLY", (-320, 290), 120, "GameManager", "flyFunction", "GameManager", active=False, icon="wing"),
        fly_up, fly_down] + magic_controls() + [switch, height]}


def giant_level():
    """Everything a level of the giant form holds besides its district and enemies: the level
    controller, the giant, the gameplay camera that follows the form that is out, the minimap, the
    sun, the audio, the HUD and the panels. A level sets the time limit (GameManager.time), the
    giant's start and the next-level button's levelname."""
    hud = {"name": "Canvas", "layer": "UI", "components": {"Canvas": {"referenceResolution": [1280, 720]}},
           "children": [
               health_bar("GiantHealth", "GIANT", GIANT_HEALTH),
               {"name": "Timer", "components": {"RectTransform": rect((0.5, 1), (0, -44), (220, 60)),
                                                "Text": text("0:00", 44)}},
               button("PauseButton", "II", rect((0, 1), (30, -70), (84, 60), pivot=(0, 1)), GREY, size=30,
                      comps={"Pause": {"pausemenu": "Canvas/PausePanel"}}),
               giant_controls(),
               {"instance": "PausePanel"},
               {"instance": "WinPanel"},
               {"instance": "LossPanel"}]}
    gm = {"name": "GameManager", "components": {"GameManager": {
        "youWin": "Canvas/WinPanel", "youLose": "Canvas/LossPanel", "Brute": "Giant",
        "Punch": "Canvas/GiantControls/Punch", "Kick": "Canvas/GiantControls/Kick", "Jump": "Canvas/GiantControls/Jump",
        "flyButton": "Canvas/GiantControls/FlyButton", "playerScript": "Giant",
        "flyUp": "Canvas/GiantControls/FlyUp", "flyDown": "Canvas/GiantControls/FlyDown", "anim": "Giant",
        "timerLabel": "Canvas/Timer", "time": 180, "Controls": "Canvas/GiantControls", "post": "MainCamera",
        "spinnerButton": "Canvas/GiantControls/SpinnerButton",
        **{f"MagicDetectButton{k}": f"Canvas/GiantControls/EffectBtn{k}" for k in range(1, 5)}}}}
    giant = {"instance": "Giant", "overrides": {"": {"PlayerScript": {
        "startingHealth": GIANT_HEALTH, "healthSlider": "Canvas/GiantHealth", "youLose": "Canvas/LossPanel",
        "Controls": "Canvas/GiantControls", "punchButton": "Canvas/GiantControls/Punch",
        "kickButton": "Canvas/GiantControls/Kick", "flyingButton": "Canvas/GiantControls/FlyButton",
        "mainCam": "MainCamera", "spinnerText": "Canvas/GiantControls/SpinnerButton/Count",
        "EffectPanel": "Canvas/GiantControls/EffectPanel",
        **{f"EffectBtn{k}": f"Canvas/GiantControls/EffectBtn{k}" for k in range(1, 5)},
        **{f"Effect{k}": f"Magic/Effect{k}" for k in range(1, 16)}}}}}
    return {"name": "GiantLevel", "children": [
        gm,
        giant,
        {"name": "PlayerAnchor", "components": {"PlayerAnchor": {}}},
        {"name": "Magic", "children": magic_effects()},
        {"name": "MainCamera", "transform": {"position": [0, 12, -24]}, "components": {
            # A narrow view from behind and high, a little to the right: the giant whole at the
            # bottom, a soldier ahead at least 30 pixels of 720 tall, and the walls near the
            # camera out of the view's sides; in a street it keeps 8 m from the walls beside it.
            "Camera": {"fieldOfView": 38, "farClip": 900},
            "ThirdPersonCamera": {"distance": 12, "height": 26, "lookHeight": 1, "lookAhead": 10, "shoulder": 2,
                                  "riseHeight": 44, "sideRoom": 8, "referenceHeight": 9},
            "PostProcessProfile": {"vignetteIntensity": 0.5}}},
        {"name": "Minimap", "components": {"MinimapDisplay": {"follow": "PlayerAnchor", "worldRadius": 80}}},
        {"name": "Sun", "transform": {"rotation": [52, 35, 0]},
         "components": {"Light": {"kind": "Directional", "intensity": 1.1}, "RenderEnvironment": {"fogStart": 90, "fogEnd": 420, "shadowDistance": 90}}},
        audio("LevelMusic"),
        hud]}


def human_canvas():
    """The human form's health bar and controls, on a canvas beneath the level's panels."""
    return {"name": "HumanCanvas", "layer": "UI", "components": {"Canvas": {"referenceResolution": [1280, 720], "sortingOrder": -1}},
            "children": [
                dict(health_bar("HumanHealth", "HUMAN", HUMAN_HEALTH), active=False),
                {"name": "HumanControls", "active": False, "components": {"RectTransform": stretch()}, "children": [
                    joystick(),
                    action("Punch", "PUNCH", (-160, 150), 160, "Human", "Punch", "HumanScript", icon="fist"),
                    action("Kick", "KICK", (-350, 95), 130, "Human", "Kick", "HumanScript", icon="boot"),
                    action("Jump", "JUMP", (-140, 340), 120, "Human", "Jump", "HumanScript", icon="up"),
                    button("SwitchForm", "TO GIANT (Q)", rect((0, 0), (440, 60), (210, 64)), ORANGE, size=24, key="q",
                           onClick=[bind("FormSwitch", "exchange", "FormSwitch")])]}]}


def dual_form_level():
    """A giant level that also offers the human form: the orange switch control (TO HUMAN / TO GIANT, key Q)
    exchanges the two forms where the one that is out stands."""
    layers = (1 << 0) | (1 << 11) | (1 << 16)  # Default (buildings), Props, Bounds
    return {"name": "DualFormLevel", "instance": "GiantLevel",
            "overrides": {
                "GameManager": {"GameManager": {"humanBrute": "Human", "controls2": "HumanCanvas/HumanControls"}},
                "Canvas/GiantControls/SwitchForm": {"active": True, "Button": {
                    "onClick": [bind("FormSwitch", "exchange", "FormSwitch")]}}},
            "children": [
                {"instance": "Human", "active": False, "overrides": {"": {"HumanScript": {
                    "healthSlider": "HumanCanvas/HumanHealth", "youLose": "Canvas/LossPanel",
                    "Controls": "HumanCanvas/HumanControls"}}}},
                {"name": "FormSwitch", "components": {"FormSwitch": {
                    "giant": "Giant", "human": "Human",
                    "giantControls": "Canvas/GiantControls", "humanControls": "HumanCanvas/HumanControls",
                    "giantHealth": "Canvas/GiantHealth", "humanHealth": "HumanCanvas/HumanHealth",
                    "roomLayers": layers}}},
                human_canvas()]}


# ------------------------------------------------------------------ menus

def screen_canvas(children, name="Canvas"):
    return {"name": name, "layer": "UI", "components": {"Canvas": {"referenceResolution": [1280, 720]}},
            "children": children}


def backdrop(color):
    return {"name": "Backdrop", "components": {"RectTransform": stretch(), "Image": {"color": color, "raycastTarget": False}}}


def menu_camera():
    return {"name": "MenuCamera", "transform": {"position": [0, 40, -90], "rotation": [18, 0, 0]},
            "components": {"Camera": {"background": [0.32, 0.45, 0.66, 1]}}}


def main_menu():
    exit_dialog = dialog("ExitDialog", "QUIT THE GAME?", [
        button("Yes", "QUIT", column(0), RED, onClick=[bind("Canvas/ExitDialog/Box/Yes", "quit", "QuitGame")],
               comps={"QuitGame": {}}),
        button("No", "STAY", column(1), GREEN, key="escape",
               onClick=[bind("Canvas/QuitButton", "no", "backtomain")]),
    ], height=340)
    sound_on = button("SoundOn", "SOUND: ON", rect((1, 1), (-30, -30), (220, 64), pivot=(1, 1)), GREY, size=22,
                      onClick=[bind("Canvas/SoundSwitch", "soundoff", "sound")])
    sound_off = button("SoundOff", "SOUND: OFF", rect((1, 1), (-30, -30), (220, 64), pivot=(1, 1)), GREY, size=22,
                       active=False, onClick=[bind("Canvas/SoundSwitch", "soundon", "sound")])
    canvas = screen_canvas([
        backdrop([0.12, 0.18, 0.3, 0.35]),
        label("Title", "STOMPTOWN", 96, rect((0.5, 1), (0, -170), (1000, 130)), color=(1, 0.86, 0.35, 1)),
        label("Tagline", "A giant. A city. Clear the streets.", 30, rect((0.5, 1), (0, -260), (900, 50))),
        # Centred: the medium-rectangle advert (300 x 250 points, bottom left) stays clear of it.
        button("PlayButton", "PLAY", rect((0.5, 0.5), (0, -40), (320, 96)), GREEN, size=44, comps={"playgame": {}}),
        {"name": "SoundSwitch", "components": {"RectTransform": rect((1, 1), (-30, -30), (220, 64), pivot=(1, 1)),
                                               "sound": {"musicon": "Canvas/SoundSwitch/SoundOn",
                                                         "musicoff": "Canvas/SoundSwitch/SoundOff"}},
         "children": [dict(sound_on, components=dict(sound_on["components"], RectTransform=stretch())),
                      dict(sound_off, components=dict(sound_off["components"], RectTransform=stretch()))]},
        button("QuitButton", "QUIT", rect((0, 1), (30, -30), (180, 64), pivot=(0, 1)), GREY, size=24, key="escape",
               comps={"backtomain": {"exitGUI": "Canvas/ExitDialog"}},
               onClick=[bind("Canvas/QuitButton", "back", "backtomain")]),
        exit_dialog] + menu_promotion())
    front = {"name": "AdsNetwork", "persistent": True, "components": {"AdsNetwork": {
        "videoGameId": "3311020", "interstitialUnitId": "stomptown-interstitial", "bannerUnitId": "stomptown-banner",
        "adsAppId": "stomptown-app", "rewardedUnitId": "stomptown-rewarded"}}}
    return {"name": "MainMenu", "objects": [front, audio("MenuMusic"), menu_camera(), city_backdrop(), canvas]}


def city_backdrop():
    """The city behind the menus, so the screens stand in the game's streets: blocks of buildings
    wall to wall on their pavements (dressed with trees, benches and lamps), streets with their
    lane lines and crossings, parked cars and street lamps on the corners. Nothing here collides:
    it is to look at only."""
    period, block, street = 48.0, 32.0, 16.0
    xs = [-120 + period * i for i in range(6)]       # block centres across the view
    zs = [-56 + period * j for j in range(6)]        # and away from the camera
    walls = [(0.72, 0.42, 0.32), (0.86, 0.76, 0.58), (0.55, 0.62, 0.7), (0.78, 0.66, 0.5), (0.62, 0.5, 0.44),
             (0.9, 0.86, 0.78), (0.5, 0.58, 0.54)]
    cars = [(0.75, 0.12, 0.1), (0.1, 0.3, 0.7), (0.9, 0.85, 0.8), (0.85, 0.65, 0.1), (0.3, 0.55, 0.35)]
    objects = [
        {"name": "Ground", "transform": {"position": [0, -0.5, 40], "scale": [400, 1, 400]},
         "components": {"MeshRenderer": {"color": [0.24, 0.25, 0.27, 1]}}},
        {"name": "Sun", "transform": {"rotation": [42, 35, 0]},
         "components": {"Light": {"kind": "Directional", "color": [1, 0.94, 0.82, 1]}}}]
    k = 0
    for i, x in enumerate(xs):
        for j, z in enumerate(zs):
            k += 1
            objects.append({"name": f"Pavement{k}", "transform": {"position": [x, 0.05, z], "scale": [block + 3, 0.1, block + 3]},
                            "components": {"MeshRenderer": {"color": [0.62, 0.6, 0.56, 1], "castShadows": False,
                                                            "look": "pavement"}}})
            # Two buildings wall to wall; low near the camera, taller towards the middle of town.
            for half, side in enumerate((-1, 1)):
                h = 8 + 7 * j + 5 * ((i * 3 + j * 5 + half * 2) % 4)
                colour = walls[(i * 2 + j * 3 + half) % len(walls)]
                objects.append({"name": f"Building{k}_{half + 1}",
                                "transform": {"position": [x + side * block / 4, h / 2, z], "scale": [block / 2, h, block]},
                                "components": {"MeshRenderer": {"color": list(colour) + [1], "look": "building"}}})
    # The lane lines: one between every two crossings, both ways.
    lines = [xs[0] - period / 2 + period * i for i in range(len(xs) + 1)]
    rows = [zs[0] - period / 2 + period * j for j in range(len(zs) + 1)]
    k = 0
    for x in lines:
        for z in zs:
            k += 1
            objects.append({"name": f"Lane{k}", "transform": {"position": [x, 0.02, z], "scale": [0.3, 0.04, block - 12]},
                            "components": {"MeshRenderer": {"color": [0.92, 0.85, 0.45, 1], "castShadows": False, "look": "lane"}}})
    for z in rows:
        for x in xs:
            k += 1
            objects.append({"name": f"Lane{k}", "transform": {"position": [x, 0.02, z], "scale": [block - 12, 0.04, 0.3]},
                            "components": {"MeshRenderer": {"color": [0.92, 0.85, 0.45, 1], "castShadows": False, "look": "lane"}}})
    # Parked cars along the street that runs away from the camera, and across it.
    for n, (x, z, yaw) in enumerate([(-5.6, -30, 0), (5.6, -14, 180), (-5.6, 34, 0), (5.6, 50, 180), (-5.6, 96, 0),
                                     (-30, 21.6, 90), (14, 10.4, 270), (40, 21.6, 90), (-60, 10.4, 270)]):
        objects.append({"name": f"Car{n + 1}", "transform": {"position": [x, 0.75, z], "rotation": [0, yaw, 0], "scale": [2, 1.5, 4.4]},
                        "components": {"MeshRenderer": {"color": list(cars[n % len(cars)]) + [1], "look": "car"}}})
    # Street lamps on two corners of the crossings near the camera.
    corner = street / 2 - 1.2
    n = 0
    for x in lines[2:5]:
        for z in rows[:4]:
            for sx, sz, reach in ((1, 1, 225), (-1, -1, 45)):
                n += 1
                px, pz, arm = x + sx * corner, z + sz * corner, math.radians(reach)
                out = (math.sin(arm), math.cos(arm))
                objects.append({"name": f"Lamp{n}", "transform": {"position": [r2(px), 3.0, r2(pz)]},
                                "children": lamp_parts(out, reach)})
    return {"name": "City", "children": objects}


def level_selection():
    levels, locks = [], []
    for n in range(1, LEVEL_COUNT + 1):
        col, row = (n - 1) % 5, (n - 1) // 5
        pos = (-400 + 200 * col, 90 - 190 * row)
        levels.append({"name": f"Level{n}", "components": {
            "RectTransform": rect((0.5, 0.5), pos, (160, 160)),
            "Image": {"sprite": "panel", "color": list(BLUE)},
            "Button": {}, "level_selection": {"levelname": f"Level{n}"}},
            "children": [label("Number", str(n), 60, rect((0.5, 0.5), (0, 16), (160, 100))),
                         label("Name", LEVELS[n - 1][0], 17, rect((0.5, 0), (0, 26), (156, 28)),
                               color=(0.9, 0.93, 1, 1)),
                         {"name": "Highlight", "active": False, "components": {
                             "RectTransform": rect((0.5, 0.5), (0, 0), (184, 184)),
                             "Image": {"sprite": "ring", "color": [1, 0.85, 0.3, 1], "raycastTarget": False}}}]})
        if n >= 2:
            # Drawn over the level's button, the lock takes the taps meant for it and shakes.
            locks.append({"name": f"Lock{n}", "trace": True, "components": {
                "RectTransform": rect((0.5, 0.5), pos, (160, 160)),
                "Image": {"sprite": "panel", "color": [0.06, 0.07, 0.1, 0.7]},
                "Button": {"onClick": [bind(f"Canvas/Locks/Lock{n}", "shake", "LockedLevel")]}, "LockedLevel": {"sound": "Locked"}},
                "children": [label("Padlock", "LOCKED", 20, rect((0.5, 1), (0, -16), (150, 30)), color=(1, 0.85, 0.3, 1))]})
    manage = {"SelectButton": "Canvas/GoButton",
              "img": [f"Canvas/Levels/Level{n}/Highlight" for n in range(1, LEVEL_COUNT + 1)]}
    for n in range(2, LEVEL_COUNT + 1):
        manage[f"level{n}"] = f"Canvas/Locks/Lock{n}"
    canvas = screen_canvas([
        backdrop([0.08, 0.12, 0.22, 0.6]),
        label("Title", "CHOOSE A LEVEL", 64, rect((0.5, 1), (0, -80), (900, 90))),
        {"name": "Levels", "components": {"RectTransform": stretch()}, "children": levels},
        {"name": "Locks", "components": {"RectTransform": stretch()}, "children": locks},
        button("GoButton", "GO", rect((1, 0), (-40, 40), (240, 84), pivot=(1, 0)), GREEN, size=40,
               onClick=[bind("LevelManage", "_nextButton", "level_manage")]),
        button("BackButton", "BACK", rect((0, 0), (40, 40), (200, 84), pivot=(0, 0)), GREY, size=32,
               onClick=[bind("LevelManage", "_backButton", "level_manage")])])
    prompt, decider = rate_prompt()
    canvas["children"].append(prompt)
    return {"name": "Level_selection", "objects": [
        audio("MenuMusic"), menu_camera(), city_backdrop(), canvas,
        {"name": "LevelManage", "components": {"level_manage": manage}}, decider]}


def loading_level():
    canvas = screen_canvas([
        backdrop([0.05, 0.07, 0.12, 1]),
        label("Title", "LOADING", 64, rect((0.5, 0.5), (0, 80), (800, 90))),
        {"name": "BarFrame", "components": {"RectTransform": rect((0.5, 0.5), (0, -40), (760, 44)),
                                            "Image": {"sprite": "panel", "color": [0.16, 0.18, 0.24, 1]}},
         "children": [{"name": "Bar", "components": {
             "RectTransform": rect((0.5, 0.5), (0, 0), (740, 30)),
             "Image": {"color": [0.36, 0.8, 0.42, 1], "filled": True, "fillAmount": 0}}}]},
        # The general hint, which LevelHint replaces with the loading level's own.
        {"name": "Hint", "components": {
            "RectTransform": rect((0.5, 0), (0, 80), (1100, 40)),
            "Text": text("Punch J, kick K, jump Space, fly F once in the air; from Level 2 on, Q switches between giant and human.",
                         24, (0.8, 0.85, 0.9, 1)),
            "LevelHint": {"levels": [f"Level{n}" for n in range(1, LEVEL_COUNT + 1)],
                          "hints": [hint for _, hint in LEVELS]}}},
        label("Problem", "", 30, rect((0.5, 0.5), (0, -120), (1100, 44)), color=(1, 0.62, 0.5, 1))])
    return {"name": "LoadingLevel", "objects": [
        audio("MenuMusic"), canvas,
        {"name": "Loader", "components": {"Loading": {"bar": "Canvas/BarFrame/Bar", "problem": "Canvas/Problem"}}}]}


# ------------------------------------------------------------------ promotion and notices

GOLD = (0.95, 0.72, 0.15, 0.95)
PROMOTED = "market://details?id=com.stomptown.harbourheroes"   # the promoted game's store page
MORE_GAMES = "https://stomptown.example/games"
PRIVACY = "https://stomptown.example/privacy"


def menu_promotion():
    """The main menu's promotion buttons and panels: the featured game's screen behind FEATURED GAME
    (PLAY NOW opens its store page, then the level selection follows; LATER goes straight on), a
    new-game button, more games, feedback, the splash panel of a promoted game (shown at every
    start until closed) and the cookie notice (only on the first start)."""
    featured = button("FeaturedButton", "FEATURED GAME", rect((0, 1), (30, -110), (260, 60), pivot=(0, 1)), GOLD, size=22,
                      comps={"feedback": {"Feedback": "Canvas/PromotionPanel"}})
    new_game = button("NewGameButton", "NEW: HARBOUR HEROES", rect((0, 1), (30, -180), (260, 60), pivot=(0, 1)), BLUE, size=20,
                      comps={"NewGamePromo": {"promoLink": PROMOTED}},
                      onClick=[bind("Canvas/NewGameButton", "_OnPromo", "NewGamePromo")])
    more = button("MoreGamesButton", "MORE GAMES", rect((1, 1), (-30, -110), (220, 60), pivot=(1, 1)), GREY, size=22,
                  comps={"moreapps": {"store": MORE_GAMES}})
    fb = button("FeedbackButton", "FEEDBACK", rect((1, 1), (-30, -180), (220, 60), pivot=(1, 1)), GREY, size=22,
                comps={"feedback": {"Feedback": "Canvas/FeedbackPanel"}})
    feedback_panel = dialog("FeedbackPanel", "FEEDBACK", [
        label("Text", "Tell us what you think of Stomptown!", 26, rect((0.5, 1), (0, -150), (480, 60))),
        button("Close", "CLOSE", column(2), GREY, key="escape",
               comps={"close_dialogue": {"dialogbox": "Canvas/FeedbackPanel"}})], height=380)
    promotion = dialog("PromotionPanel", "HARBOUR HEROES", [
        label("Text", "Our new game: save the harbour!", 26, rect((0.5, 1), (0, -150), (480, 60))),
        button("PlayNow", "PLAY NOW", column(1), GREEN,
               onClick=[bind("Canvas/PromotionPanel", "PlayNow", "PromotionGameNew")]),
        button("Later", "LATER", column(2), GREY,
               onClick=[bind("Canvas/PromotionPanel", "Later", "PromotionGameNew")])], height=420)
    promotion["components"]["PromotionGameNew"] = {}
    # A small panel beside the menu (it leaves PLAY free), shown at every start until closed.
    splash = {"name": "SplashPanel", "trace": True,
              "components": {"RectTransform": rect((1, 1), (-30, -256), (250, 200), pivot=(1, 1)),
                             "Image": {"sprite": "panel", "color": PANEL}, "SplashScrip": {}},
              "children": [label("Title", "HARBOUR HEROES", 20, rect((0, 1), (14, -16), (180, 40), pivot=(0, 1))),
                           label("Text", "Our new game is out!", 18, rect((0.5, 1), (0, -80), (230, 36))),
                           button("GetIt", "GET IT", rect((0.5, 0), (0, 44), (180, 56)), GREEN, size=24,
                                  onClick=[bind("Canvas/SplashPanel", "OpenLink", "SplashScrip")]),
                           button("Cross", "X", rect((1, 1), (-8, -8), (48, 48), pivot=(1, 1)), RED, size=24,
                                  onClick=[bind("Canvas/SplashPanel", "CrossButton", "SplashScrip")])]}
    cookie = {"name": "CookieNotice", "trace": True,
              "components": {"RectTransform": rect((1, 0), (-30, 24), (690, 120), pivot=(1, 0)),
                             "Image": {"sprite": "panel", "color": PANEL},
                             "CookiesGUIController": {"gui": "Canvas/CookieNotice", "url": PRIVACY}},
              "children": [label("Text", "We keep your progress and settings on this device.", 19,
                                 rect((0, 0.5), (20, 0), (340, 90), pivot=(0, 0.5))),
                           button("ReadMore", "READ MORE", rect((1, 0.5), (-220, 0), (170, 60)), BLUE, size=20,
                                  onClick=[bind("Canvas/CookieNotice", "OpenBrowserAndReadMore", "CookiesGUIController")]),
                           button("Ok", "OK", rect((1, 0.5), (-80, 0), (110, 60)), GREEN, size=24,
                                  onClick=[bind("Canvas/CookieNotice", "CloseDialog", "CookiesGUIController")])]}
    return [featured, new_game, more, fb, feedback_panel, promotion, splash, cookie]


def rate_prompt():
    """The rate prompt of the level-selection screen: offered on each visit until the player rates
    the game or says never. Five star buttons; four or five add RATE NOW."""
    panel = "Canvas/RatePanel"
    stars = [button(f"Star{n}", "", rect((0.5, 1), (-200 + 100 * (n - 1), -170), (80, 80)), (0.45, 0.45, 0.5, 0.95),
                    sprite="stardot", onClick=[bind(panel, "RateStars", "RateGUIController", arg=n)]) for n in range(1, 6)]
    answers = [button("RateNow", "RATE NOW", rect((0.5, 0), (-180, 70), (170, 64)), GREEN, size=24,
                      onClick=[bind(panel, "OpenStore", "RateGUIController")]),
               button("Later", "LATER", rect((0.5, 0), (0, 70), (170, 64)), GREY, size=24,
                      onClick=[bind(panel, "LaterShow", "RateGUIController")]),
               button("Never", "NEVER", rect((0.5, 0), (180, 70), (170, 64)), RED, size=24,
                      onClick=[bind(panel, "NeverShow", "RateGUIController")])]
    box = {"name": "Box", "components": {"RectTransform": rect(size=(640, 400)), "Image": {"sprite": "panel", "color": PANEL}},
           "children": [label("Title", "ENJOYING STOMPTOWN?", 40, rect((0.5, 1), (0, -60), (600, 60))),
                        label("Ask", "Rate the game", 26, rect((0.5, 1), (0, -105), (600, 40)))] + stars + answers}
    prompt = {"name": "RatePanel",
              "components": {"RectTransform": stretch(), "Image": {"color": DIM},
                             "RateGUIController": {"okButton": panel + "/Box/RateNow", "laterButton": panel + "/Box/Later",
                                                   "neverButton": panel + "/Box/Never", "gui": panel,
                                                   "stars": [f"{panel}/Box/Star{n}" for n in range(1, 6)],
                                                   "star": "stardot-lit"}},
              "children": [box]}
    return prompt, {"name": "RateUs", "components": {"RateUsScript": {"rate": panel}}}


def main():
    templates = {"templates": [pause_panel(), win_panel(), loss_panel(), giant_level(), dual_form_level()]}
    jsonfmt.write(os.path.join(CONTENT, "templates", "ui.json"), templates)
    for scene in (main_menu(), level_selection(), loading_level()):
        jsonfmt.write(os.path.join(CONTENT, "scenes", scene["name"] + ".json"), scene)


if __name__ == "__main__":
    main()
