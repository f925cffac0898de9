"""Pieces of street furniture that the level scenes and the menus' city backdrop both build."""


def r2(v):
    return round(v, 2)


def lamp_parts(out, reach, pole="Pole", head="Head"):
    """A street lamp's pole, its arm reaching out over the street (towards `reach`, degrees about
    the vertical; `out` is that way as a unit (x, z)) and its head under the arm's end, as
    children of an object standing 3 m up at the lamp's foot."""
    return [
        {"name": pole, "transform": {"scale": [0.3, 3.0, 0.3]},
         "components": {"MeshRenderer": {"shape": "cylinder", "color": [0.25, 0.27, 0.3, 1]}}},
        {"name": "Arm", "transform": {"position": [r2(out[0] * 0.7), 2.9, r2(out[1] * 0.7)], "rotation": [0, reach, 0],
                                      "scale": [0.16, 0.16, 1.5]},
         "components": {"MeshRenderer": {"color": [0.25, 0.27, 0.3, 1], "castShadows": False}}},
        {"name": head, "transform": {"position": [r2(out[0] * 1.35), 2.75, r2(out[1] * 1.35)], "scale": [0.6, 0.2, 0.6]},
         "components": {"MeshRenderer": {"color": [1, 0.93, 0.7, 1], "castShadows": False, "look": "lamp"}}}]
