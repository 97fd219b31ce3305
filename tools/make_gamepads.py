#!/usr/bin/env python3
"""Writes the controller templates under assets/Resources/Gamepads from primitive parts."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Gamepads")
# The buttons' grid in world units: at the camera's distance one cell shows a little over a
# thumb's side across (TouchArea keeps each touch area at least that on screen, 140 px of
# the 1248 px reference width), so no two touch areas cover each other. Arrows and actions
# are diamonds three cells wide, left and right of a middle column for the extra and power
# buttons: seven cells in all, about four fifths of the screen's width.
CELL = 0.26
# How far the upper and lower buttons of a diamond sit from its middle row, front to back:
# the pad is seen at a slant, so this shows about half a cell up or down.
ROW = 0.29
# The middle column's upper and lower places, front to back: a cell up or down on screen.
COLUMN_ROW = 0.44
# The pad leans back towards the camera, as held in two hands, so its face shows tall enough
# for the buttons' rows.
TILT = -30
# Canvas units per pad unit of a touch area.
TOUCH_UNIT = 0.001
# Degrees the controller's camera looks down.
CAMERA_PITCH = 24

# The power slots. A power takes the slot that its press trigger's clip sinks ("PressAction2"
# sinks Power2 with Action2, "PressAction5" sinks Action5).
POWER_SLOTS = ("Power2", "Power3", "Power4", "Action5", "Action6")
# Where a controller's powers sit on the grid, in the order it lists them: along the near edge,
# where a thumb rests and no dome hides them (the middle column's lower place, then the cells
# beside it), then the middle column's upper place.
POWER_PLACES = [(0, -COLUMN_ROW), (-CELL, -COLUMN_ROW), (CELL, -COLUMN_ROW), (0, COLUMN_ROW)]
# Each power button's slot and its desktop key (ButtonKeys binds the same letters).
POWERS = {"BGenkidama": ("Power2", "G"), "BAlly": ("Power3", "Y"), "BExplodeHEad": ("Power3", "H"),
          "BAlly2": ("Power4", "Y"), "BPause": ("Power4", "F"), "SpinnerAction": ("Power4", "R"),
          "BExplosionHead": ("Action5", "H"), "RepulseAction": ("Action5", "P"),
          "BPulse2": ("Action6", "P"), "AttractAction": ("Action6", "T"), "BAction5": ("Action5", "M")}
# The extra button's desktop key (ButtonKeys binds it too).
EXTRA_KEY = "E"
# What a button's component takes from the level data.
BUTTON_FIELDS = {"BAction5": {"_meteorTemplate": "Bonuses/Powers/Meteor"}}
# Pixels of a bonus icon's world sprite per world unit (the sprite renderer's default).
ICON_PIXELS_PER_UNIT = 100
ICON_PIXELS = 128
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
        node = pressable(slot, x, z, "Cylinder", (0.07, 0.03), "Materials/Gold", None,
                         "CustomButton" if handler else kind)
        if handler:
            # The click button and its handler share the touch area.
            node["children"][1]["components"].append({"type": kind, "fields": {
                handler: "#Body/Buttons/%s/Touch:CustomButton" % slot}})
        nodes.append(node)
    return nodes


def chip(name, letter, position, rotation):
    """A desktop key on a dark chip: a world-space canvas at `position`, turned by `rotation`."""
    w = 0.05
    # A rect under a plain object takes its x and y from its anchored position, so the chip's place
    # is written there too; the transform's alone would leave every chip at the middle.
    return {"name": name, "transform": {"position": list(position), "rotation": rotation,
                                        "scale": [TOUCH_UNIT, TOUCH_UNIT, TOUCH_UNIT]},
            "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [w / TOUCH_UNIT, w / TOUCH_UNIT],
                                                     "anchoredPosition": list(position)[:2]}},
                {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "eventCamera": "#Camera:Camera"}},
                {"type": "UiImage", "fields": {"sprite": "Sprites/UI/Rounded", "type": "Sliced",
                                               "color": "#1B2333D9", "raycastTarget": False}}],
            "children": [{"name": "Key", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Text", "fields": {"text": letter, "fontSize": 0.038 / TOUCH_UNIT,
                                            "color": "#FFFFFF", "alignment": "MiddleCenter",
                                            "raycastTarget": False}}]}]}


def key_chips(carried, places, over, tilt):
    """Each carried power's desktop key on a chip floating over its cap, facing the camera:
    `over` gives the chip's place for a slot's place, in the pad's frame leaning by `tilt`."""
    chips = [chip(slot, POWERS[carried[slot]][1], over(*places[slot]), [CAMERA_PITCH - tilt, 0, 0])
             for slot in POWER_SLOTS if slot in carried]
    if not chips:
        return []
    node = group("KeyChips", [0, 0, 0], chips)
    node["transform"]["rotation"] = [tilt, 0, 0]
    return [node]


# The four face buttons take the colours of their key chips on the in-level screen, so the
# chips tell what each one does.
FACE = {"PadBlue": "#3D8BF2", "PadRed": "#F0544F", "PadGreen": "#35C46A", "PadPurple": "#8E5CF2"}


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


def gradient(a, b, end_alpha=0.6):
    return {"colorKeys": [{"time": 0, "color": a}, {"time": 1, "color": b}],
            "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": end_alpha}]}


def ctas(body_scale):
    # Undoes the body's scale so the hint keeps its shape on every model; it hovers over the
    # action buttons and points down at them while an enemy is held.
    inverse = [1 / s for s in body_scale]
    hint = part("Hint", "Cone", [0, 0, 0], [0.12, 0.18, 0.12], "Materials/Lava", rot=[180, 0, 0], children=[
        part("Ball", "Sphere", [0, -0.9, 0], [1.2, 0.8, 1.2], "Materials/Lava")])
    cta0 = group("CTA0", [2 * CELL, 0.38, 0], [hint], active=False)
    cta0["components"] = [{"type": "CTA"}]
    node = group("CTAs", [0, 0, 0], [cta0])
    node["transform"]["scale"] = inverse
    return node


def gamepad(name, level, body_mesh, body_scale, body_mat, skinnable, powers=()):
    # Each button is a unit-scale object holding its cap, so the press clips can squash it
    # from scale 1 whatever the cap's own size. A pressable one also holds its touch area: a
    # world-space canvas lying on the pad, hit through the controller's camera, invisible,
    # carrying the button's component.
    sx, sy, sz = body_scale

    # The touch area lies on the pad around its button, as big as the cap in the template; at
    # run time TouchArea grows it to a thumb's size on screen.
    def touch(kind, size, extra=(), sized=True):
        return {"name": "Touch", "transform": {"rotation": [90, 0, 0],
                                               "scale": [TOUCH_UNIT, TOUCH_UNIT, TOUCH_UNIT]},
                "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [size[0] / sx / TOUCH_UNIT,
                                                                       size[1] / sz / TOUCH_UNIT]}},
                    {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "eventCamera": "#Camera:Camera"}},
                    {"type": "UiImage", "fields": {"color": "#FFFFFF00"}}] + list(extra) +
                ([{"type": "TouchArea"}] if sized else []) +
                ([{"type": kind, "fields": BUTTON_FIELDS[kind]} if kind in BUTTON_FIELDS else {"type": kind}]
                 if kind else [])}

    # Caps keep one look on every body: round in the world, sized down on a narrow pad.
    k = min(sx, 2 * sz)

    def top(x, z):
        # The height of the body's upper surface above (x, z), in its own units.
        dome = max(0.25 - x * x - z * z, 0) ** 0.5
        return {"Cube": 0.5, "Sphere": dome, "Capsule": 0.5 + dome, "Cylinder": 1.0}[body_mesh]

    # The button's object sits on the surface and its cap stands on it, so squashing the
    # object pushes the cap down into the pad. x and z are world units on the grid.
    def pressable(n, x, z, mesh, world, mat, active=None, kind=None, lift=0.0):
        x, z = x / sx, z / sz
        w, h = world[0] * k, world[1] * k
        # Meshes of height 2 (cylinders) take half the scale for the same height.
        hs = h / 2 if mesh == "Cylinder" else h
        cap = part("Cap", mesh, [0, h / 2 / sy, 0], [w / sx, hs / sy, w / sz], mat)
        children = [cap] + ([touch(kind, (w, w))] if kind else [])
        return group(n, [x, top(x, z) + lift, z], children, active=active)
    button = lambda n, x, z, mat, active=None, kind=None: pressable(
        n, x, z, "Cylinder", (0.08, 0.03), mat, active, kind)
    carried, places = power_layout(name, powers)
    arrow = lambda n, x, z, kind: pressable(n, x, z, "Cube", (0.07, 0.025), "Materials/Stone", kind=kind)

    def extra_icon(x, z, cap):
        # The active bonus's icon over the extra button's cap, facing the camera; it sits under
        # the button's group so it shows and hides with the button. Its root undoes the body's
        # scale, so the icon keeps its shape on every model, and the sprite undoes the body's
        # lean.
        x, z = x / sx, z / sz
        size = 0.15 * k
        icon = {"name": "Sprite", "transform": {"rotation": [CAMERA_PITCH - TILT, 0, 0],
                                                "scale": [size * ICON_PIXELS_PER_UNIT / ICON_PIXELS] * 3},
                "components": [{"type": "SpriteRenderer"}]}
        lift = cap * 0.2 * k + size * 0.5
        node = group("Icon", [x, top(x, z) + lift / sy, z], [icon])
        node["transform"]["scale"] = [1 / sx, 1 / sy, 1 / sz]
        return node

    def extra_chip(x, z, cap):
        # The extra button's key on a chip like the powers', at the upper right of the icon and a
        # little nearer the camera, so the icon never covers it. Like the icon it sits under the
        # button's group, so it shows and hides with the button, and its root undoes the body's
        # scale.
        x, z = x / sx, z / sz
        size = 0.15 * k
        lift = cap * 0.2 * k + size * 0.5
        node = group("KeyChip", [x, top(x, z) + lift / sy, z], [
            chip("Chip", EXTRA_KEY, (0.4 * size, 0.4 * size, -0.03), [CAMERA_PITCH - TILT, 0, 0])])
        node["transform"]["scale"] = [1 / sx, 1 / sy, 1 / sz]
        return node
    C, R = CELL, ROW
    # Over the arrows and a little above them, so it takes their fingers once it is shown.
    jx = -2 * C / sx
    joystick = group("Joystick", [jx, top(jx, 0) + 0.02 / sy, 0], [touch(None, (3 * C, 2 * R + C), extra=[
        {"type": "Button"}, {"type": "CustomJoystick", "fields": {"character": "#:Character"}}], sized=False)],
        active=True)
    body = part("Body", body_mesh, [0, 0, 0], body_scale, body_mat, rot=[TILT, 0, 0], children=[
        # Every power slot is there, hidden where the controller carries no power for it.
        group("Buttons", [0, 0, 0], [button("Action1", 2 * C, R, "Materials/PadBlue", kind="BAction1"),
                                     button("Action2", 3 * C, 0, "Materials/PadRed", kind="BAction2"),
                                     button("Action3", 2 * C, -R, "Materials/PadGreen", kind="BAction3"),
                                     button("Action4", C, 0, "Materials/PadPurple", kind="BAction4")] +
              power_buttons(carried, places, pressable, lambda n, x, z: button(n, x, z, "Materials/Gold", False))),
        group("Arrows", [0, 0, 0], [arrow("ArrowUp", -2 * C, R, "UpArrow"),
                                    arrow("ArrowDown", -2 * C, -R, "DownArrow"),
                                    arrow("ArrowLeft", -3 * C, 0, "LeftArrow"),
                                    arrow("ArrowRight", -C, 0, "RightArrow")]),
        group("ActionExtra", [0, 0, 0], [pressable("ButtonActionExtra", 0, 0, "Sphere", (0.07, 0.07),
                                                    "Materials/Lava", kind="BActionExtra"),
                                          extra_icon(0, 0, 0.07), extra_chip(0, 0, 0.07)]),
        joystick,
        ctas(body_scale),
    ])
    pointer = group("PointerContainter", [0, 0, 0.3], [
        part("Pointer", "Capsule", [0, 0, 0.1], [0.05, 0.1, 0.05], "Materials/Stone", rot=[90, 0, 0])])
    # Wide near the pad and wider still far off, so it reads over the whole level; its colour
    # while it holds nothing is a bright warm white, and a dark edge sets it off against both
    # the pale sky and the ground. The dot marks where it meets something.
    beam = {"name": "Laser", "transform": {"position": [0, 0, 0.45]},
            "components": [
                {"type": "LineRenderer", "fields": {
                    "widthMultiplier": 0.05, "widthCurve": {"keys": [{"time": 0, "value": 1.6}, {"time": 1, "value": 4.0}]},
                    "colorGradient": gradient([1, 1, 0.92, 1], [1, 0.97, 0.85, 1], end_alpha=0.85)}},
                {"type": "LaserDot", "fields": {"range": 35, "dot": "#Laser/Dot", "edge": "#Laser/Edge:LineRenderer"}}],
            "children": [
                {"name": "Edge", "components": [{"type": "LineRenderer", "fields": {
                    "widthMultiplier": 0.05, "widthCurve": {"keys": [{"time": 0, "value": 2.6}, {"time": 1, "value": 6.0}]},
                    "colorGradient": {"colorKeys": [{"time": 0, "color": [0.1, 0.13, 0.2, 1]},
                                                    {"time": 1, "color": [0.1, 0.13, 0.2, 1]}],
                                      "alphaKeys": [{"time": 0, "alpha": 0.55}, {"time": 1, "alpha": 0.25}]}}}]},
                part("Dot", "Sphere", [0, 0, 0], [0.22, 0.22, 0.22], "Materials/Lava")]}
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
        "children": [body, pointer, beam, camera] +
                    key_chips(carried, places, lambda x, z: (x, top(x / sx, z / sz) * sy + 0.08 * k, z), TILT)}


# The first controller teaches the four actions alone; each later one keeps the powers of the one
# before and adds one, so a player meets them along the progression and loses none by unlocking. The special controllers each bring a set of their own.
MODELS = {
    "Gamepad1": (1, "Cube", [1.7, 0.22, 0.8], "Materials/Ice", True),
    "Gamepad2": (2, "Sphere", [1.8, 0.3, 1.1], "Materials/Ice", True, ("BExplodeHEad", "BAction5")),
    # Wide enough for both diamonds and deep enough for the middle column.
    "Gamepad3": (3, "Capsule", [1.75, 0.45, 1.15], "Materials/Ice", True, ("BExplodeHEad", "BAction5", "BPause")),
    "Gamepad4": (4, "Cylinder", [1.75, 0.12, 1.2], "Materials/Ice", True,
                 ("BExplodeHEad", "BAction5", "BPause", "BGenkidama")),
    "Special1": (0, "Cube", [1.72, 0.3, 1.0], "Materials/Lava", False, ("BExplosionHead", "BPulse2")),
    "Special2": (0, "Sphere", [1.8, 0.4, 1.15], "Materials/Grass", False, ("BGenkidama", "BAlly", "AttractAction")),
    "Special3": (0, "Capsule", [1.75, 0.5, 1.15], "Materials/Wood", False, ("SpinnerAction", "RepulseAction")),
    "Special4": (0, "Cylinder", [1.75, 0.15, 1.25], "Materials/Sand", False, ("BAlly2", "BExplosionHead", "BPulse2")),
}

MATERIALS = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Materials")
for name, color in FACE.items():
    with open(os.path.join(MATERIALS, name + ".json"), "w") as f:
        json.dump({"type": "Material", "fields": {"color": color}}, f, indent=2)
        f.write("\n")

for name, args in MODELS.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(gamepad(name, *args), f, indent=2)
        f.write("\n")
