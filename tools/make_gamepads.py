#!/usr/bin/env python3
"""Writes the controller templates under assets/Resources/Gamepads from primitive parts."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Gamepads")
# A touch area's side, in the pad's own units: the spacing of the buttons and of the arrows.
TOUCH_CELL = 0.1
# Canvas units per pad unit of a touch area.
TOUCH_UNIT = 0.001
# Degrees the controller's camera looks down.
CAMERA_PITCH = 24

# The power slots. A power takes the slot that its press trigger's clip sinks ("PressAction2"
# sinks Power2 with Action2, "PressAction5" sinks Action5).
POWER_SLOTS = ("Power2", "Power3", "Power4", "Action5", "Action6")
# Where a controller's powers sit, in the body's own units, in the order it lists them: clear of
# the action buttons, the arrows and the extra button, and on the half of the body that faces
# the camera, so that a dome does not hide them.
POWER_PLACES = [(-0.15, -0.3), (0.15, -0.3), (0, 0.1), (0, -0.36)]
# Each power button's slot and its desktop key (ButtonKeys binds the same letters).
POWERS = {"BGenkidama": ("Power2", "G"), "BAlly": ("Power3", "Y"), "BExplodeHEad": ("Power3", "H"),
          "BAlly2": ("Power4", "Y"), "BPause": ("Power4", "F"), "SpinnerAction": ("Power4", "R"),
          "BExplosionHead": ("Action5", "H"), "RepulseAction": ("Action5", "P"),
          "BPulse2": ("Action6", "P"), "AttractAction": ("Action6", "T")}
# The powers that listen to a click button, with the field that names it.
HANDLERS = {"SpinnerAction": "_button", "AttractAction": "button", "RepulseAction": "button"}


def power_layout(name, powers):
    """The slot of each power a controller carries, and the place of each slot."""
    carried = {POWERS[kind][0]: kind for kind in powers}
    assert len(carried) == len(powers) <= len(POWER_PLACES), name + ": two powers in a slot, or too many"
    places = {POWERS[kind][0]: POWER_PLACES[i] for i, kind in enumerate(powers)}
    return carried, places


def power_buttons(carried, places, pressable, hidden):
    """Every power slot: a carried power's cap with its button, or a hidden plain cap."""
    nodes = []
    for slot in POWER_SLOTS:
        x, z = places.get(slot, POWER_PLACES[0])
        kind = carried.get(slot)
        if not kind:
            nodes.append(hidden(slot, x, z))
            continue
        handler = HANDLERS.get(kind)
        node = pressable(slot, x, z, "Cylinder", (0.06, 0.03), "Materials/Gold", None,
                         "CustomButton" if handler else kind)
        if handler:
            # The click button and its handler share the touch area.
            node["children"][1]["components"].append({"type": kind, "fields": {
                handler: "#Body/Buttons/%s/Touch:CustomButton" % slot}})
        nodes.append(node)
    return nodes


def key_chips(carried, places, over):
    """Each carried power's desktop key on a dark chip standing over its cap (`over` gives the
    chip's place for a slot's place), facing the camera."""
    w = 0.06
    chips = [{"name": slot, "transform": {"position": list(over(*places[slot])), "rotation": [CAMERA_PITCH, 0, 0],
                                          "scale": [TOUCH_UNIT, TOUCH_UNIT, TOUCH_UNIT]},
              "components": [
                  {"type": "RectTransform", "fields": {"sizeDelta": [w / TOUCH_UNIT, w / TOUCH_UNIT]}},
                  {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "eventCamera": "#Camera:Camera"}},
                  {"type": "UiImage", "fields": {"sprite": "Sprites/UI/Rounded", "type": "Sliced",
                                                 "color": "#1B2333D9", "raycastTarget": False}}],
              "children": [{"name": "Key", "components": [
                  {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                  {"type": "Text", "fields": {"text": POWERS[kind][1], "fontSize": 0.044 / TOUCH_UNIT,
                                              "color": "#FFFFFF", "alignment": "MiddleCenter",
                                              "raycastTarget": False}}]}]}
             for slot, kind in ((slot, carried[slot]) for slot in POWER_SLOTS if slot in carried)]
    return [group("KeyChips", [0, 0, 0], chips)] if chips else []


def part(name, mesh, pos, scale, mat, children=(), rot=None):
    node = {"name": name, "transform": {"position": pos, "scale": scale},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": [mat]}}]}
    if rot:
        node["transform"]["rotation"] = rot
    if children:
        node["children"] = list(children)
    return node


def group(name, pos, children=(), active=None):
    node = {"name": name, "transform": {"position": pos}, "children": list(children)}
    if active is not None:
        node["active"] = active
    return node


def gradient(a, b):
    return {"colorKeys": [{"time": 0, "color": a}, {"time": 1, "color": b}],
            "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0.6}]}


def ctas(body_scale):
    # Undoes the body's scale so the hint keeps its shape on every model; it hovers over the
    # action buttons and points down at them while an enemy is held.
    inverse = [1 / s for s in body_scale]
    hint = part("Hint", "Cone", [0, 0, 0], [0.12, 0.18, 0.12], "Materials/Lava", rot=[180, 0, 0], children=[
        part("Ball", "Sphere", [0, -0.9, 0], [1.2, 0.8, 1.2], "Materials/Lava")])
    cta0 = group("CTA0", [0.3 * body_scale[0], 0.38, 0], [hint], active=False)
    cta0["components"] = [{"type": "CTA"}]
    node = group("CTAs", [0, 0, 0], [cta0])
    node["transform"]["scale"] = inverse
    return node


def gamepad(name, level, body_mesh, body_scale, body_mat, skinnable, powers=()):
    # Each button is a unit-scale object holding its cap, so the press clips can squash it
    # from scale 1 whatever the cap's own size. A pressable one also holds its touch area: a
    # world-space canvas lying on the pad, hit through the controller's camera, invisible,
    # carrying the button's component.
    def touch(kind, size=(TOUCH_CELL, TOUCH_CELL), pivot=(0.5, 0.5), extra=()):
        return {"name": "Touch", "transform": {"rotation": [90, 0, 0],
                                               "scale": [TOUCH_UNIT, TOUCH_UNIT, TOUCH_UNIT]},
                "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [size[0] / TOUCH_UNIT, size[1] / TOUCH_UNIT],
                                                         "pivot": list(pivot)}},
                    {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "eventCamera": "#Camera:Camera"}},
                    {"type": "UiImage", "fields": {"color": "#FFFFFF00"}}] + list(extra) +
                ([{"type": kind}] if kind else [])}

    # A button at the edge of a diamond reaches outward from it, so a finger need not be exact.
    C = TOUCH_CELL
    OUTWARD = {"up": ((C, 2 * C), (0.5, 0.25)), "down": ((C, 2 * C), (0.5, 0.75)),
               "left": ((2 * C, 3 * C), (0.75, 0.5)), "right": ((2 * C, 3 * C), (0.25, 0.5)),
               None: ((C, C), (0.5, 0.5))}

    sx, sy, sz = body_scale
    # Caps keep one look on every body: round in the world, sized down on a narrow pad.
    k = min(sx, 2 * sz)

    def top(x, z):
        # The height of the body's upper surface above (x, z), in its own units.
        dome = max(0.25 - x * x - z * z, 0) ** 0.5
        return {"Cube": 0.5, "Sphere": dome, "Capsule": 0.5 + dome, "Cylinder": 1.0}[body_mesh]

    # The button's object sits on the surface and its cap stands on it, so squashing the
    # object pushes the cap down into the pad.
    def pressable(n, x, z, mesh, world, mat, active=None, kind=None, out=None, lift=0.0):
        w, h = world[0] * k, world[1] * k
        # Meshes of height 2 (cylinders) take half the scale for the same height.
        hs = h / 2 if mesh == "Cylinder" else h
        cap = part("Cap", mesh, [0, h / 2 / sy, 0], [w / sx, hs / sy, w / sz], mat)
        children = [cap] + ([touch(kind, *OUTWARD[out])] if kind else [])
        return group(n, [x, top(x, z) + lift, z], children, active=active)
    button = lambda n, x, z, active=None, kind=None, out=None: pressable(
        n, x, z, "Cylinder", (0.07, 0.03), "Materials/EnemyRed", active, kind, out)
    carried, places = power_layout(name, powers)
    arrow = lambda n, x, z, kind, out: pressable(n, x, z, "Cube", (0.06, 0.025), "Materials/Stone",
                                                 kind=kind, out=out)
    # Over the arrows and a little above them, so it takes their fingers once it is shown.
    joystick = group("Joystick", [-0.3, top(-0.3, 0) + 0.02 / sy, 0], [touch(None, (3 * C, 3 * C), extra=[
        {"type": "Button"}, {"type": "CustomJoystick", "fields": {"character": "#:Character"}}])], active=True)
    body = part("Body", body_mesh, [0, 0, 0], body_scale, body_mat, [
        # Every power slot is there, hidden where the controller carries no power for it.
        group("Buttons", [0, 0, 0], [button("Action1", 0.3, 0.1, kind="BAction1", out="up"),
                                     button("Action2", 0.4, 0, kind="BAction2", out="right"),
                                     button("Action3", 0.3, -0.1, kind="BAction3", out="down"),
                                     button("Action4", 0.2, 0, kind="BAction4", out="left")] +
              power_buttons(carried, places, pressable, lambda n, x, z: button(n, x, z, False))),
        group("Arrows", [0, 0, 0], [arrow("ArrowUp", -0.3, 0.1, "UpArrow", "up"),
                                    arrow("ArrowDown", -0.3, -0.1, "DownArrow", "down"),
                                    arrow("ArrowLeft", -0.4, 0, "LeftArrow", "left"),
                                    arrow("ArrowRight", -0.2, 0, "RightArrow", "right")]),
        group("ActionExtra", [0, 0, 0], [pressable("ButtonActionExtra", 0, -0.15, "Sphere", (0.06, 0.06),
                                                    "Materials/Lava", kind="BActionExtra")]),
        joystick,
        ctas(body_scale),
    ])
    pointer = group("PointerContainter", [0, 0, 0.3], [
        part("Pointer", "Capsule", [0, 0, 0.1], [0.05, 0.1, 0.05], "Materials/Stone", rot=[90, 0, 0])])
    beam = {"name": "Laser", "transform": {"position": [0, 0, 0.45]},
            "components": [{"type": "LineRenderer", "fields": {
                "widthMultiplier": 0.05, "colorGradient": gradient([1, 1, 1, 1], [0.8, 0.9, 1, 1])}}]}
    # Behind and above the pad, looking down the laser, so the step's enemies and the beam read well.
    camera = {"name": "Camera", "transform": {"position": [0, 1.8, -3.4], "rotation": [CAMERA_PITCH, 0, 0]},
              "components": [{"type": "Camera", "fields": {
                  "fieldOfView": 60, "depth": -1, "clearFlags": "Gradient",
                  "gradientTop": "#7EC8F2", "gradientBottom": "#F4E6CF"}}]}
    b = "#Body/"
    return {"name": name, "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "Character", "fields": {
            "Action1": b + "Buttons/Action1", "Action2": b + "Buttons/Action2",
            "Action3": b + "Buttons/Action3", "Action4": b + "Buttons/Action4",
            "Arrows": b + "Arrows", "CTAs": [b + "CTAs/CTA0"],
            "ActionExtra": b + "ActionExtra", "ButtonActionExtra": b + "ActionExtra/ButtonActionExtra",
            "upArrow": b + "Arrows/ArrowUp/Touch", "downArrow": b + "Arrows/ArrowDown/Touch",
            "rightArrow": b + "Arrows/ArrowRight/Touch", "leftArrow": b + "Arrows/ArrowLeft/Touch",
            "customJoystick": b + "Joystick",
            "PointerContainter": "#PointerContainter", "level": level,
            "_isSkinnable": skinnable, "_controllerRenderer": "#Body:MeshRenderer"}},
        {"type": "LookAtConstraint", "enabled": False},
        {"type": "Animator", "fields": {"controller": "Animations/Gamepad/Controller"}},
        {"type": "CharacterSound"},
        {"type": "ButtonKeys"}],
        "children": [body, pointer, beam, camera] +
                    key_chips(carried, places, lambda x, z: (x * sx, top(x, z) * sy + 0.045 * k, z * sz))}


# The first controller teaches the four actions alone; each later one adds a power, so a player
# meets them along the progression. The special controllers each bring a set of their own.
MODELS = {
    "Gamepad1": (1, "Cube", [1, 0.22, 0.5], "Materials/Ice", True),
    "Gamepad2": (2, "Sphere", [1.1, 0.3, 0.6], "Materials/Ice", True, ("BExplodeHEad",)),
    "Gamepad3": (3, "Capsule", [0.5, 0.6, 0.3], "Materials/Ice", True, ("BExplodeHEad", "BPause")),
    "Gamepad4": (4, "Cylinder", [1, 0.12, 1], "Materials/Ice", True, ("BExplodeHEad", "BPause", "BGenkidama")),
    "Special1": (0, "Cube", [1.2, 0.3, 0.6], "Materials/Lava", False, ("BExplosionHead", "BPulse2")),
    "Special2": (0, "Sphere", [1.2, 0.4, 0.7], "Materials/Grass", False, ("BGenkidama", "BAlly", "AttractAction")),
    "Special3": (0, "Capsule", [0.6, 0.7, 0.35], "Materials/Wood", False, ("SpinnerAction", "RepulseAction")),
    "Special4": (0, "Cylinder", [1.1, 0.15, 1.1], "Materials/Sand", False, ("BAlly2", "BExplosionHead", "BPulse2")),
}

for name, args in MODELS.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(gamepad(name, *args), f, indent=2)
        f.write("\n")
