#!/usr/bin/env python3
"""Writes the controller templates under assets/Resources/Gamepads from primitive parts."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Gamepads")
# A touch area's side, in the pad's own units: the spacing of the buttons and of the arrows.
TOUCH_CELL = 0.1
# Canvas units per pad unit of a touch area.
TOUCH_UNIT = 0.001
# Degrees the controller's camera looks down; the extra button's icon faces it.
ICON_PITCH = 24
# Pixels of a bonus icon's world sprite per world unit (the sprite renderer's default).
ICON_PIXELS_PER_UNIT = 100
ICON_PIXELS = 128

# Power buttons of the regular controllers, by controller and slot (the special controllers
# carry their own in Action5 and Action6).
REGULAR_POWERS = {("Gamepad3", "Action5"): "BAction5"}
# What a button's component takes from the level data.
BUTTON_FIELDS = {"BAction5": {"_meteorTemplate": "Bonuses/Powers/Meteor"}}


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


def gamepad(name, level, body_mesh, body_scale, body_mat, skinnable, powers=False):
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
                ([{"type": kind, "fields": BUTTON_FIELDS[kind]} if kind in BUTTON_FIELDS else {"type": kind}]
                 if kind else [])}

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
    def power(n, x, z, kind):
        kind = kind if powers else REGULAR_POWERS.get((name, n))
        if not kind:
            return button(n, x, z, False)
        return pressable(n, x, z, "Cylinder", (0.06, 0.03), "Materials/Gold", None, kind)

    def extra_icon(x, z, cap):
        # The active bonus's icon over the extra button's cap, facing the camera; it sits under
        # the button's group so it shows and hides with the button. Its root undoes the body's
        # scale, so the icon keeps its shape on every model.
        size = 0.15 * k
        icon = {"name": "Sprite", "transform": {"rotation": [ICON_PITCH, 0, 0],
                                                "scale": [size * ICON_PIXELS_PER_UNIT / ICON_PIXELS] * 3},
                "components": [{"type": "SpriteRenderer"}]}
        lift = cap * 0.2 * k + size * 0.5
        node = group("Icon", [x, top(x, z) + lift / sy, z], [icon])
        node["transform"]["scale"] = [1 / sx, 1 / sy, 1 / sz]
        return node
    arrow = lambda n, x, z, kind, out: pressable(n, x, z, "Cube", (0.06, 0.025), "Materials/Stone",
                                                 kind=kind, out=out)
    # Over the arrows and a little above them, so it takes their fingers once it is shown.
    joystick = group("Joystick", [-0.3, top(-0.3, 0) + 0.02 / sy, 0], [touch(None, (3 * C, 3 * C), extra=[
        {"type": "Button"}, {"type": "CustomJoystick", "fields": {"character": "#:Character"}}])], active=True)
    body = part("Body", body_mesh, [0, 0, 0], body_scale, body_mat, [
        # Action5 and Action6 are the special controllers' power buttons (head burst, pulse);
        # the regular controllers keep them hidden.
        group("Buttons", [0, 0, 0], [button("Action1", 0.3, 0.1, kind="BAction1", out="up"),
                                     button("Action2", 0.4, 0, kind="BAction2", out="right"),
                                     button("Action3", 0.3, -0.1, kind="BAction3", out="down"),
                                     button("Action4", 0.2, 0, kind="BAction4", out="left"),
                                     power("Action5", 0.12, 0.15, "BExplosionHead"),
                                     power("Action6", 0.12, -0.15, "BPulse2")]),
        group("Arrows", [0, 0, 0], [arrow("ArrowUp", -0.3, 0.1, "UpArrow", "up"),
                                    arrow("ArrowDown", -0.3, -0.1, "DownArrow", "down"),
                                    arrow("ArrowLeft", -0.4, 0, "LeftArrow", "left"),
                                    arrow("ArrowRight", -0.2, 0, "RightArrow", "right")]),
        group("ActionExtra", [0, 0, 0], [pressable("ButtonActionExtra", 0, -0.15, "Sphere", (0.06, 0.06),
                                                    "Materials/Lava", kind="BActionExtra"),
                                          extra_icon(0, -0.15, 0.06)]),
        joystick,
        ctas(body_scale),
    ])
    pointer = group("PointerContainter", [0, 0, 0.3], [
        part("Pointer", "Capsule", [0, 0, 0.1], [0.05, 0.1, 0.05], "Materials/Stone", rot=[90, 0, 0])])
    beam = {"name": "Laser", "transform": {"position": [0, 0, 0.45]},
            "components": [{"type": "LineRenderer", "fields": {
                "widthMultiplier": 0.05, "colorGradient": gradient([1, 1, 1, 1], [0.8, 0.9, 1, 1])}}]}
    # Behind and above the pad, looking down the laser, so the step's enemies and the beam read well.
    camera = {"name": "Camera", "transform": {"position": [0, 1.8, -3.4], "rotation": [24, 0, 0]},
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
            "ActionExtraSprite": b + "ActionExtra/Icon/Sprite:SpriteRenderer",
            "upArrow": b + "Arrows/ArrowUp/Touch", "downArrow": b + "Arrows/ArrowDown/Touch",
            "rightArrow": b + "Arrows/ArrowRight/Touch", "leftArrow": b + "Arrows/ArrowLeft/Touch",
            "customJoystick": b + "Joystick",
            "PointerContainter": "#PointerContainter", "level": level,
            "_isSkinnable": skinnable, "_controllerRenderer": "#Body:MeshRenderer"}},
        {"type": "LookAtConstraint", "enabled": False},
        {"type": "Animator", "fields": {"controller": "Animations/Gamepad/Controller"}},
        {"type": "CharacterSound"},
        {"type": "ButtonKeys"}],
        "children": [body, pointer, beam, camera]}


MODELS = {
    "Gamepad1": (1, "Cube", [1, 0.22, 0.5], "Materials/Ice", True),
    "Gamepad2": (2, "Sphere", [1.1, 0.3, 0.6], "Materials/Ice", True),
    "Gamepad3": (3, "Capsule", [0.5, 0.6, 0.3], "Materials/Ice", True),
    "Gamepad4": (4, "Cylinder", [1, 0.12, 1], "Materials/Ice", True),
    "Special1": (0, "Cube", [1.2, 0.3, 0.6], "Materials/Lava", False, True),
    "Special2": (0, "Sphere", [1.2, 0.4, 0.7], "Materials/Grass", False, True),
    "Special3": (0, "Capsule", [0.6, 0.7, 0.35], "Materials/Wood", False, True),
    "Special4": (0, "Cylinder", [1.1, 0.15, 1.1], "Materials/Sand", False, True),
}

for name, args in MODELS.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(gamepad(name, *args), f, indent=2)
        f.write("\n")
