#!/usr/bin/env python3
"""Writes the screens of the game: the shared templates of a level's HUD and panels and the level
kits (content/templates/ui.json), and the three menu scenes (MainMenu, Level_selection,
LoadingLevel). Edit this script, not its output, then run it from anywhere:

    python3 content/tools/make_ui.py

Canvas units: a 1280 x 720 reference screen, y up, anchors 0..1 from the bottom left.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402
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


def giant_controls():
    """The giant form's controls: stick, punch, kick, jump; the fly control while it is in the
    air; rise and descend in fly mode; the slot of the form switch (used by DualFormLevel)."""
    fly_up = with_icon(button("FlyUp", "UP", rect((1, 0), (-150, 250), (130, 130)), ROUND, "circle", 24, key="u", active=False,
                    comps={"FlyUpScript": {"tron": "Giant", "upSpeed": 12}},
                    onPress=[bind("Canvas/GiantControls/FlyUp", "buttonpress", "FlyUpScript")],
                    onRelease=[bind("Canvas/GiantControls/FlyUp", "buttonpressN", "FlyUpScript")]), "up", 130)
    fly_down = with_icon(button("FlyDown", "DOWN", rect((1, 0), (-150, 100), (130, 130)), ROUND, "circle", 24, active=False,
                      comps={"FlyDown": {"tron": "Giant", "downSpeed": 12, "rayheight": 2.5}},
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
        fly_up, fly_down, switch, height]}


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
        "timerLabel": "Canvas/Timer", "time": 180, "Controls": "Canvas/GiantControls", "post": "MainCamera"}}}
    giant = {"instance": "Giant", "overrides": {"": {"PlayerScript": {
        "startingHealth": GIANT_HEALTH, "healthSlider": "Canvas/GiantHealth", "youLose": "Canvas/LossPanel",
        "Controls": "Canvas/GiantControls", "punchButton": "Canvas/GiantControls/Punch",
        "kickButton": "Canvas/GiantControls/Kick", "flyingButton": "Canvas/GiantControls/FlyButton",
        "mainCam": "MainCamera"}}}}
    return {"name": "GiantLevel", "children": [
        gm,
        giant,
        {"name": "PlayerAnchor", "components": {"PlayerAnchor": {}}},
        {"name": "MainCamera", "transform": {"position": [0, 12, -24]}, "components": {
            "Camera": {"fieldOfView": 55, "farClip": 900},
            "ThirdPersonCamera": {"distance": 17, "height": 24, "lookHeight": 1, "lookAhead": 8,
                                  "riseHeight": 40, "referenceHeight": 9},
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
        backdrop([0.12, 0.18, 0.3, 0.55]),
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
        exit_dialog])
    front = {"name": "AdsNetwork", "persistent": True, "components": {"AdsNetwork": {
        "videoGameId": "3311020", "interstitialUnitId": "stomptown-interstitial", "bannerUnitId": "stomptown-banner",
        "adsAppId": "stomptown-app", "rewardedUnitId": "stomptown-rewarded"}}}
    return {"name": "MainMenu", "objects": [front, audio("MenuMusic"), menu_camera(), city_backdrop(), canvas]}


def city_backdrop():
    """A few blocks behind the menus, so the screens stand in the game's city."""
    blocks = []
    for i, (x, z, w, h, d, c) in enumerate([(-60, 40, 30, 55, 30, (0.62, 0.58, 0.52)), (-20, 70, 26, 80, 26, (0.5, 0.55, 0.62)),
                                             (22, 55, 30, 48, 24, (0.7, 0.64, 0.55)), (62, 35, 28, 66, 28, (0.46, 0.5, 0.56)),
                                             (0, 120, 60, 110, 30, (0.55, 0.56, 0.6))]):
        blocks.append({"name": f"Block{i + 1}", "transform": {"position": [x, h / 2, z], "scale": [w, h, d]},
                       "components": {"MeshRenderer": {"color": list(c) + [1], "look": "building"}}})
    return {"name": "City", "children": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 40], "scale": [400, 1, 400]},
         "components": {"MeshRenderer": {"color": [0.3, 0.31, 0.33, 1]}}},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": {"Light": {"kind": "Directional"}}}] + blocks}


def level_selection():
    levels, locks = [], []
    for n in range(1, LEVEL_COUNT + 1):
        col, row = (n - 1) % 5, (n - 1) // 5
        pos = (-400 + 200 * col, 90 - 190 * row)
        levels.append({"name": f"Level{n}", "components": {
            "RectTransform": rect((0.5, 0.5), pos, (160, 160)),
            "Image": {"sprite": "panel", "color": list(BLUE)},
            "Button": {}, "level_selection": {"levelname": f"Level{n}"}},
            "children": [label("Number", str(n), 60),
                         {"name": "Highlight", "active": False, "components": {
                             "RectTransform": rect((0.5, 0.5), (0, 0), (184, 184)),
                             "Image": {"sprite": "ring", "color": [1, 0.85, 0.3, 1], "raycastTarget": False}}}]})
        if n >= 2:
            # Drawn over the level's button, the lock takes the taps meant for it and shakes.
            locks.append({"name": f"Lock{n}", "trace": True, "components": {
                "RectTransform": rect((0.5, 0.5), pos, (160, 160)),
                "Image": {"sprite": "panel", "color": [0.06, 0.07, 0.1, 0.7]},
                "Button": {"onClick": [bind(f"Canvas/Locks/Lock{n}", "shake", "LockedLevel")]}, "LockedLevel": {}},
                "children": [label("Padlock", "LOCKED", 20, rect((0.5, 0), (0, 24), (150, 30)), color=(1, 0.85, 0.3, 1))]})
    manage = {"SelectButton": "Canvas/GoButton",
              "img": [f"Canvas/Levels/Level{n}/Highlight" for n in range(1, LEVEL_COUNT + 1)]}
    for n in range(2, LEVEL_COUNT + 1):
        manage[f"level{n}"] = f"Canvas/Locks/Lock{n}"
    canvas = screen_canvas([
        backdrop([0.08, 0.12, 0.22, 0.7]),
        label("Title", "CHOOSE A LEVEL", 64, rect((0.5, 1), (0, -80), (900, 90))),
        {"name": "Levels", "components": {"RectTransform": stretch()}, "children": levels},
        {"name": "Locks", "components": {"RectTransform": stretch()}, "children": locks},
        button("GoButton", "GO", rect((1, 0), (-40, 40), (240, 84), pivot=(1, 0)), GREEN, size=40,
               onClick=[bind("LevelManage", "_nextButton", "level_manage")]),
        button("BackButton", "BACK", rect((0, 0), (40, 40), (200, 84), pivot=(0, 0)), GREY, size=32,
               onClick=[bind("LevelManage", "_backButton", "level_manage")])])
    return {"name": "Level_selection", "objects": [
        audio("MenuMusic"), menu_camera(), city_backdrop(), canvas,
        {"name": "LevelManage", "components": {"level_manage": manage}}]}


def loading_level():
    canvas = screen_canvas([
        backdrop([0.05, 0.07, 0.12, 1]),
        label("Title", "LOADING", 64, rect((0.5, 0.5), (0, 80), (800, 90))),
        {"name": "BarFrame", "components": {"RectTransform": rect((0.5, 0.5), (0, -40), (760, 44)),
                                            "Image": {"sprite": "panel", "color": [0.16, 0.18, 0.24, 1]}},
         "children": [{"name": "Bar", "components": {
             "RectTransform": rect((0.5, 0.5), (0, 0), (740, 30)),
             "Image": {"color": [0.36, 0.8, 0.42, 1], "filled": True, "fillAmount": 0}}}]},
        label("Hint", "Punch J, kick K, jump Space, fly F once in the air; from Level 2 on, Q switches between giant and human.", 24,
              rect((0.5, 0), (0, 80), (1100, 40)), color=(0.8, 0.85, 0.9, 1))])
    return {"name": "LoadingLevel", "objects": [
        audio("MenuMusic"), canvas, {"name": "Loader", "components": {"Loading": {"bar": "Canvas/BarFrame/Bar"}}}]}


def main():
    templates = {"templates": [pause_panel(), win_panel(), loss_panel(), giant_level(), dual_form_level()]}
    jsonfmt.write(os.path.join(CONTENT, "templates", "ui.json"), templates)
    for scene in (main_menu(), level_selection(), loading_level()):
        jsonfmt.write(os.path.join(CONTENT, "scenes", scene["name"] + ".json"), scene)


if __name__ == "__main__":
    main()
