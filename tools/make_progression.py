#!/usr/bin/env python3
"""Writes the controller progression into the game scene: the unlock table, the unlock
screen and the controller screen, with their pictures under Sprites/Progression.

Only the scene's "UnlockManager" root, the canvas children "MenuUnlock" and "MenuGamepad"
and Game's links to those two screens are rewritten; everything else of
assets/Resources/Scenes/Game.json is kept. Sizes are pixels at the reference resolution,
1248 x 2688; colours follow the other screens."""
import math
from functools import partial

import content
from content import (INK, GREEN, BLUE, ORANGE, RED, PURPLE, GOLD, button_parts, centered, image, label, node, panel,
                     read, rect, screen, stretch, write)

SCENE = "Scenes/Game.json"
PICS = "Sprites/Progression/"
# The arrow and cross of the other screens.
UI = "Sprites/UI/"

# Unlock level won -> regular controller level granted (Gamepads/Gamepad1..4).
TABLE = [(3, 2), (6, 3), (10, 4)]
# Body colours of the controllers' materials (Ice for the regular ones).
REGULAR = "#A8DDF0"
SPECIALS = {"Special1": "#C8553D", "Special2": "#6DBE5B", "Special3": "#A0703C", "Special4": "#E3C58F"}
# Top views of the controllers' bodies: Cube, Sphere, Capsule, Cylinder.
SHAPES = ["box", "oval", "capsule", "disc"]


# ---- pictures

write_sprite = partial(content.write_sprite, PICS)


def ellipse(cx, cy, rx, ry, n=48):
    return [[round(cx + rx * math.cos(2 * math.pi * i / n), 2), round(cy + ry * math.sin(2 * math.pi * i / n), 2)]
            for i in range(n)]


def body(shape, color):
    if shape == "box":
        return [{"shape": "rect", "rect": [12, 52, 232, 104], "radius": 30, "color": color}]
    if shape == "oval":
        return [{"shape": "polygon", "points": ellipse(128, 104, 120, 66), "color": color}]
    if shape == "capsule":
        return [{"shape": "rect", "rect": [20, 60, 216, 88], "radius": 44, "color": color}]
    return [{"shape": "circle", "center": [128, 104], "radius": 100, "color": color}]


def controller(shape, color, special):
    # A cross of arrows on the left and four buttons on the right, as on the pads.
    pad = [{"shape": "rect", "rect": [58, 92, 56, 24], "radius": 6, "color": INK},
           {"shape": "rect", "rect": [74, 76, 24, 56], "radius": 6, "color": INK}]
    buttons = [{"shape": "circle", "center": [x, y], "radius": 11, "color": RED}
               for x, y in ((180, 126), (204, 104), (180, 82), (156, 104))]
    shapes = body(shape, color) + pad + buttons
    if special:
        shapes.append({"shape": "star", "center": [128, 178], "points": 5, "outer": 28, "inner": 12,
                       "color": GOLD})
    return {"size": [256, 208], "shapes": shapes}


def write_sprites():
    for i, shape in enumerate(SHAPES):
        write_sprite("Gamepad%d" % (i + 1), controller(shape, REGULAR, False))
    for (key, color), shape in zip(SPECIALS.items(), SHAPES):
        write_sprite("Premium" + key[-1], controller(shape, color, True))
    write_sprite("Lock", {"size": [96, 112], "shapes": [
        {"shape": "rect", "rect": [26, 46, 44, 56], "radius": 22, "stroke": 12},
        {"shape": "rect", "rect": [8, 0, 80, 64], "radius": 14},
        {"shape": "circle", "center": [48, 36], "radius": 9, "color": INK},
        {"shape": "rect", "rect": [44, 14, 8, 20], "color": INK}]})
    write_sprite("Video", {"size": [128, 96], "shapes": [
        {"shape": "rect", "rect": [0, 0, 128, 96], "radius": 22},
        {"shape": "polygon", "points": [[48, 24], [48, 72], [88, 48]], "color": ORANGE}]})


# ---- scene objects

def unlock_manager():
    return {"name": "UnlockManager", "components": [{"type": "UnlockManager", "fields": {"buttons": [
        {"sButton": PICS + "Gamepad%d" % gamepad, "unlockLevel": level, "isReward": False, "lockLevel": False,
         "gamepadLevel": gamepad} for level, gamepad in TABLE]}}]}


def menu_unlock():
    here = "#Canvas/MenuUnlock/"
    return screen("MenuUnlock", [{"type": "MenuUnlock", "fields": {
        "unlockManager": "#UnlockManager:UnlockManager",
        "bNext": here + "Next:Button",
        "iUnlockShadow": here + "Progress/Shadow:UiImage",
        "iUnlock": here + "Progress/Shadow/Fill:UiImage",
        "tPercent": here + "Progress/Percent:Text",
        "gNextTitle": here + "WordPanel/Next",
        "gNewTitle": here + "WordPanel/New"}}], [
        node("Shade", [stretch(), image(color="#1B233340")]),
        # Before the win that completes an entry the bar heads for the next controller; that win
        # shows the new one, which Next grants.
        panel("WordPanel", rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -560), size=(1100, 240)), [
            label("Next", "NEXT CONTROLLER", 100, stretch()),
            dict(label("New", "NEW CONTROLLER", 100, stretch()), active=False)]),
        # Opaque, so the controller standing behind it in the scene does not show through the bar.
        panel("Progress", rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -840), size=(1000, 640)), [
            label("Caption", "UNLOCK PROGRESS", 60, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -24), size=(0, 84))),
            # The controller's dark outline, filled from the left in its own colours as the bar.
            node("Shadow", [centered((0, 10), (480, 390)), image(PICS + "Gamepad2", "#0B101C99")], [
                node("Fill", [stretch(), image(PICS + "Gamepad2", fill=0)])]),
            label("Percent", "0%", 96, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 14), size=(0, 116)), GOLD,
                  translated=False)], INK),
        node("Next", button_parts(rect((0.5, 0), (0.5, 0), pos=(0, 1050), size=(760, 240)), GREEN), [
            node("Icon", [rect((0, 0.5), (0, 0.5), pos=(130, 0), size=(120, 120)), image(UI + "Next")]),
            label("Text", "NEXT", 96, rect((0, 0), (1, 1), pos=(60, 0), size=(-120, 0)))], active=False),
        # A win first celebrates, over the bar that then fills.
        node("Confetti", [rect((0.5, 1), (0.5, 1), pos=(0, -680), size=(0, 0)), {"type": "Confetti"}]),
    ])


def progression_icon(level, x):
    here = "#Canvas/MenuGamepad/Panel/Regular/Gamepad%d" % level
    return node("Gamepad%d" % level, [
        centered((x, 0), (230, 180)), image(UI + "Rounded", "#FFFFFF26", sliced=True),
        {"type": "UI_GamepadProgression", "fields": {
            "icon": here + "/Shadow/Icon:UiImage", "bg": here + ":UiImage", "lockIcon": here + "/Lock:UiImage",
            "unlockColor": GREEN, "level": level}}], [
        # The controller's dark outline, filled from the left in its own colours.
        node("Shadow", [centered((0, 16), (160, 130)), image(PICS + "Gamepad%d" % level, "#0B101C99")], [
            node("Icon", [stretch(), image(PICS + "Gamepad%d" % level, fill=0)])]),
        label("Level", "LV %d" % level, 36, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 4), size=(0, 46))),
        node("Lock", [rect((1, 1), (1, 1), pos=(-28, -32), size=(56, 65)), image(PICS + "Lock", GOLD)]),
    ])


def special_button(key, x):
    # The second child is the video badge, which a won controller hides; the try-out button
    # sits right under the card.
    return [
        node(key, button_parts(rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(x, 0), size=(230, 200)), PURPLE), [
            node("Icon", [centered((0, 0), (180, 146)), image(PICS + "Premium" + key[-1])]),
            node("Badge", [rect((1, 1), (1, 1), pos=(-34, -28), size=(80, 60)), image(PICS + "Video")])]),
        node("Try" + key[-1], button_parts(rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(x, 0), size=(230, 160)),
                                           BLUE), [label("Text", "TRY", 52, stretch())]),
    ]


def menu_gamepad():
    here = "#Canvas/MenuGamepad/Panel/"
    xs = [-405, -135, 135, 405]
    specials = []
    for key, x in zip(SPECIALS, xs):
        specials += special_button(key, x)
    # A panel between the home screen's Play button and the bottom banner, so Play stays in reach;
    # its close button stands above its corner, beside Play.
    return screen("MenuGamepad", [{"type": "MenuGamepad", "fields": {
        "_unlockManager": "#UnlockManager:UnlockManager",
        "_gamepads": [here + "Regular/Gamepad%d:UI_GamepadProgression" % (i + 1) for i in range(4)],
        "_closeButton": here + "Close:Button",
        "_controllerButtons": [here + "Special/%s:Button" % key for key in SPECIALS],
        "_controllerButtonsTest": [here + "Special/Try%s:Button" % key[-1] for key in SPECIALS]}}], [
        panel("Panel", rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 200), size=(1180, 726)), [
            label("Caption", "CONTROLLERS", 54, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -12), size=(0, 60))),
            node("Close", button_parts(rect((1, 1), (1, 1), pivot=(1, 0), pos=(0, 14), size=(160, 160)), RED), [
                node("Icon", [centered((0, 0), (76, 76)), image(UI + "Cross")])]),
            node("Regular", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -80), size=(0, 180))],
                 [progression_icon(i + 1, x) for i, x in enumerate(xs)]),
            label("Hint", "SPECIALS: WATCH A VIDEO OR TRY ONCE", 34,
                  rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -266), size=(0, 46)), GOLD),
            node("Special", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 18), size=(0, 390))], specials),
        ]),
    ])


def main():
    write_sprites()
    scene = read(SCENE)
    roots = [r for r in scene["roots"] if r.get("name") != "UnlockManager"]
    at = next((i for i, r in enumerate(roots) if r.get("name") == "Game"), len(roots))
    roots.insert(at, unlock_manager())
    for r in roots:
        if r.get("name") == "Canvas":
            # The controller screen lies under the home screen, whose skins panel opens over it.
            others = [menu_unlock() if c.get("name") == "MenuUnlock" else c
                      for c in r.get("children", []) if c.get("name") != "MenuGamepad"]
            r["children"] = [menu_gamepad()] + others
        if r.get("name") == "Game":
            for c in r.get("components", []):
                if c.get("type") == "Game":
                    fields = c.setdefault("fields", {})
                    fields["menuUnlock"] = "#Canvas/MenuUnlock:MenuUnlock"
                    fields["menuGamepad"] = "#Canvas/MenuGamepad:MenuGamepad"
    scene["roots"] = roots
    write(SCENE, scene)


if __name__ == "__main__":
    main()
