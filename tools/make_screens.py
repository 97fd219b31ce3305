#!/usr/bin/env python3
"""Writes the screens' canvas into the game scene and their pictures under Sprites/UI.

Only the scene's "Canvas" root and Game's links to the screens are rewritten; every other
object of assets/Resources/Scenes/Game.json is kept as it is. Sizes are pixels at the
reference resolution, 1248 x 2688."""
import math
from functools import partial

import content
from content import (INK, GREEN, BLUE, ORANGE, RED, PURPLE, GOLD, button_parts, images_in, label, node, panel, read,
                     rect, screen, stretch, write)

SCENE = "Scenes/Game.json"
UI = "Sprites/UI/"


# ---- pictures

write_sprite = partial(content.write_sprite, UI)


def rotated_rect(cx, cy, w, h, angle):
    c, s = math.cos(angle), math.sin(angle)
    pts = []
    for x, y in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        pts.append([round(cx + x * c - y * s, 2), round(cy + x * s + y * c, 2)])
    return pts


def arc(cx, cy, r, a0, a1, n=18):
    return [[round(cx + r * math.cos(a0 + (a1 - a0) * i / n), 2),
             round(cy + r * math.sin(a0 + (a1 - a0) * i / n), 2)] for i in range(n + 1)]


def write_sprites():
    write_sprite("Rounded", {"size": [96, 96], "border": [40, 40, 40, 40],
                             "shapes": [{"shape": "rect", "rect": [0, 0, 96, 96], "radius": 40}]})
    write_sprite("Play", {"size": [128, 128], "shapes": [
        {"shape": "polygon", "points": [[34, 18], [34, 110], [112, 64]]}]})
    teeth = [{"shape": "polygon", "points": rotated_rect(64 + 46 * math.cos(a), 64 + 46 * math.sin(a), 26, 24, a)}
             for a in (i * math.pi / 4 for i in range(8))]
    write_sprite("Gear", {"size": [128, 128], "shapes": teeth + [
        {"shape": "circle", "center": [64, 64], "radius": 30, "stroke": 18}]})
    write_sprite("Drop", {"size": [128, 128], "shapes": [
        {"shape": "circle", "center": [64, 50], "radius": 36},
        {"shape": "polygon", "points": [[30, 60], [98, 60], [64, 118]]}]})
    write_sprite("Back", {"size": [128, 128], "shapes": [
        {"shape": "arrow", "from": [112, 64], "to": [14, 64], "width": 20, "head": 46, "headWidth": 70}]})
    write_sprite("Next", {"size": [128, 128], "shapes": [
        {"shape": "arrow", "from": [16, 64], "to": [114, 64], "width": 20, "head": 46, "headWidth": 70}]})
    write_sprite("Skip", {"size": [128, 128], "shapes": [
        {"shape": "polygon", "points": [[14, 24], [14, 104], [62, 64]]},
        {"shape": "polygon", "points": [[62, 24], [62, 104], [110, 64]]},
        {"shape": "rect", "rect": [104, 24, 12, 80], "radius": 4}]})
    write_sprite("Retry", {"size": [128, 128], "shapes": [
        {"shape": "line", "points": arc(64, 64, 40, math.radians(60), math.radians(340)), "width": 18},
        {"shape": "polygon", "points": [[66, 76], [100, 110], [110, 62]]}]})
    write_sprite("Swipe", {"size": [256, 128], "shapes": [
        {"shape": "arrow", "from": [128, 64], "to": [12, 64], "width": 16, "head": 40, "headWidth": 56},
        {"shape": "arrow", "from": [128, 64], "to": [244, 64], "width": 16, "head": 40, "headWidth": 56},
        {"shape": "circle", "center": [128, 64], "radius": 30}]})
    for name, (a, b) in {"ArrowUp": ((64, 14), (64, 114)), "ArrowDown": ((64, 114), (64, 14)),
                         "ArrowLeft": ((114, 64), (14, 64)), "ArrowRight": ((14, 64), (114, 64))}.items():
        write_sprite(name, {"size": [128, 128], "shapes": [
            {"shape": "arrow", "from": list(a), "to": list(b), "width": 24, "head": 50, "headWidth": 84}]})
    write_sprite("Star", {"size": [128, 128], "shapes": [
        {"shape": "star", "center": [64, 62], "points": 5, "outer": 60, "inner": 26}]})
    write_sprite("Cross", {"size": [128, 128], "shapes": [
        {"shape": "line", "points": [[24, 24], [104, 104]], "width": 22},
        {"shape": "line", "points": [[24, 104], [104, 24]], "width": 22}]})
    write_sprite("Shine", {"size": [64, 128], "shapes": [
        {"shape": "polygon", "points": [[0, 0], [28, 0], [64, 128], [36, 128]], "color": "#FFFFFF80"}]})


# ---- scene objects

image = images_in(UI)


def button(name, components_rect, color, icon, word, big=True, extra=(), shine=False):
    """A rounded button: an icon beside a word when big, the word under the icon when small."""
    if big:
        kids = [node("Icon", [rect((0, 0.5), (0, 0.5), pos=(130, 0), size=(120, 120)), image(icon)]),
                label("Text", word, 96, rect((0, 0), (1, 1), pos=(60, 0), size=(-120, 0)))]
    else:
        kids = [node("Icon", [rect((0.5, 1), (0.5, 1), pos=(0, -78), size=(100, 100)), image(icon)]),
                label("Text", word, 40, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 12), size=(0, 56)))]
    if shine:
        kids.insert(0, node("Shine", [rect((0, 0), (0, 1), pos=(-80, 0), size=(90, 0)), image("Shine"),
                                      {"type": "Shiny", "fields": {"speed": 1.6, "destinationX": 1500}}]))
    comps = button_parts(components_rect, color)
    if shine:
        comps.append({"type": "Mask"})
    return node(name, comps, kids + list(extra))


def corner(name, x_side, icon, word, color):
    # x_side: 0 for the left corner, 1 for the right one.
    return button(name, rect((x_side, 1), (x_side, 1), pivot=(x_side, 1), pos=(60 if x_side == 0 else -60, -90),
                             size=(210, 210)), color, icon, word, big=False)


def primary(name, y, color, icon, word, shine=False):
    return button(name, rect((0.5, 0), (0.5, 0), pos=(0, y), size=(760, 240)), color, icon, word, shine=shine)


def title_panel(name, y, word, value_name, value, width=900, height=300, word_size=150, translated=True):
    return panel(name, rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(width, height)), [
        label(value_name, value, word_size, stretch(), translated=translated)])


def menu_home():
    return screen("MenuHome", [{"type": "MenuHome", "fields": {
        "bPlay": "#Canvas/MenuHome/Play:Button",
        "bSetting": "#Canvas/MenuHome/Settings:Button",
        "bonusMenu": "#Canvas/MenuHome/BonusMenu:BMReward",
        "customizeMenu": "#Canvas/MenuHome/CustomizeMenu:CustomizeMenu",
        "customizeMenuButton": "#Canvas/MenuHome/Skins:Button",
        "tLevel": "#Canvas/MenuHome/LevelPanel/Level:Text"}}], [
        label("Title", "MIND CONTROL", 84, rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -330), size=(900, 110)),
              INK),
        title_panel("LevelPanel", -450, "", "Level", "LEVEL 1", translated=False),
        corner("Skins", 0, "Drop", "SKINS", PURPLE),
        corner("Settings", 1, "Gear", "SETTINGS", BLUE),
        primary("Play", 1050, GREEN, "Play", "PLAY", shine=True),
        # The bonus offer (its own template) stands in for Play until the player decides.
        {"template": "UI/BonusOffer", "name": "BonusMenu"},
        # The skins panel, last so it covers the screen; its customise button opens it.
        {"template": "UI/CustomizeMenu", "active": False},
    ], active=True)


def chip(name, x, y, size, color, control, kids):
    # A key of the desktop beside what it does; a finger on it holds the same button of the
    # controller as the key.
    return node(name, [rect((0.5, 0), (0.5, 0), pos=(x, y), size=size),
                       image("Rounded", color, raycast=True, sliced=True),
                       {"type": "KeyChip", "fields": {"control": control}}], kids)


# Every chip takes a thumb: 140 px a side at the reference size is about 7 mm on the phone.
CHIP = 140
# The bottom row stands clear of the banner (195 px), the second row over it.
ROW1, ROW2 = 205 + CHIP // 2, 215 + CHIP + CHIP // 2


def hint(name, x, word, color, control, y=ROW1):
    return chip(name, x, y, (250, CHIP), color, control, [label("Text", word, 38, stretch())])


def arrow_key(name, x, y, key, icon, control):
    return chip(name, x, y, (CHIP, CHIP), INK, control, [
        node("Icon", [rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(68, 68)), image(icon)]),
        label("Text", key, 36, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 8), size=(0, 46)))])


def menu_game():
    return screen("MenuGame", [{"type": "MenuGame", "fields": {
        "bBack": "#Canvas/MenuGame/Back:Button",
        "bSkip": "#Canvas/MenuGame/Skip:Button",
        "Action1": "#Canvas/MenuGame/Hints/Jump",
        "Action2": "#Canvas/MenuGame/Hints/Slash",
        "Action3": "#Canvas/MenuGame/Hints/Grow",
        "Action4": "#Canvas/MenuGame/Hints/Use",
        "Arrows": ["#Canvas/MenuGame/Hints/Move"],
        "controllerButtonsContainer": "#Canvas/MenuGame/ControllerButtons",
        "tutorialInfinite": "#Canvas/MenuGame/Tutorial",
        "tutorialSwipe": "#Canvas/MenuGame/Tutorial/Panel",
        "tutorialWalk": "#Canvas/MenuGame/Tutorial/Walk",
        "tLevel": "#Canvas/MenuGame/Progress/Level:Text",
        "tStep": "#Canvas/MenuGame/Progress/Step:Text"}}], [
        corner("Back", 0, "Back", "BACK", INK),
        corner("Skip", 1, "Skip", "SKIP", ORANGE),
        panel("Progress", rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -90), size=(560, 210)), [
            label("Level", "LEVEL 1", 80, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -14), size=(0, 110)),
                  translated=False),
            label("Step", "STEP 1 / 1", 54, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 16), size=(0, 76)),
                  GOLD, translated=False)]),
        # Below the pad, clear of the step's enemies.
        node("Tutorial", [rect((0.5, 0.5), (0.5, 0.5), pos=(0, -640), size=(900, 300))], [
            panel("Panel", stretch(), [
                node("Icon", [rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(300, 150)),
                              image("Swipe")]),
                label("Text", "SWIPE TO AIM", 72, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 24), size=(0, 100)))]),
            panel("Walk", stretch(), [
                label("Text", "HOLD  W  OR  \u2191", 80, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -36), size=(0, 110))),
                label("Then", "TO WALK IT OFF THE EDGE", 56, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 40),
                                                               size=(0, 90)), GOLD)]) | {"active": False}],
             active=False),
        node("Hints", [stretch()], [
            node("Move", [stretch()], [
                arrow_key("Up", -394, ROW2, "W", "ArrowUp", "UpArrow"),
                arrow_key("Left", -540, ROW1, "A", "ArrowLeft", "LeftArrow"),
                arrow_key("Down", -394, ROW1, "S", "ArrowDown", "DownArrow"),
                arrow_key("Right", -248, ROW1, "D", "ArrowRight", "RightArrow")]),
            hint("Jump", -45, "SPACE  JUMP", BLUE, "BAction1"),
            hint("Slash", 215, "J  SLASH", RED, "BAction2"), hint("Grow", 475, "K  GROW", GREEN, "BAction3"),
            hint("Use", 0, "L  USE", PURPLE, "BAction4", y=ROW2)]),
        node("ControllerButtons", [stretch()]),
    ])


def menu_lose():
    return screen("MenuLose", [{"type": "MenuLose", "fields": {
        "bRetry": "#Canvas/MenuLose/Retry:Button", "bSkip": "#Canvas/MenuLose/Skip:Button"}}], [
        node("Shade", [stretch(), image(color="#1B233366")]),
        node("Icon", [rect((0.5, 1), (0.5, 1), pos=(0, -620), size=(260, 260)), image("Cross", RED)]),
        title_panel("WordPanel", -820, "", "Word", "FAILED", width=1000, height=320, word_size=170),
        primary("Retry", 1050, BLUE, "Retry", "RETRY"),
        button("Skip", rect((0.5, 0), (0.5, 0), pos=(0, 760), size=(560, 180)), ORANGE, "Skip", "SKIP"),
    ])


def confetti():
    # Bursts from under the star every time the screen shows.
    return node("Confetti", [rect((0.5, 1), (0.5, 1), pos=(0, -700), size=(0, 0)), {"type": "Confetti"}])


def menu_win():
    return screen("MenuWin", [{"type": "MenuWin", "fields": {
        "bNext": "#Canvas/MenuWin/Next:Button", "tLevel": "#Canvas/MenuWin/LevelPanel/Level:Text"}}], [
        node("Shade", [stretch(), image(color="#1B233340")]),
        node("Star", [rect((0.5, 1), (0.5, 1), pos=(0, -620), size=(300, 300)), image("Star", GOLD)]),
        title_panel("WordPanel", -820, "", "Word", "LEVEL CLEARED", width=1100, height=300, word_size=120),
        title_panel("LevelPanel", -1160, "", "Level", "LEVEL 1", width=600, height=170, word_size=90,
                    translated=False),
        primary("Next", 1050, GREEN, "Next", "NEXT", shine=True),
        confetti(),
    ])


def canvas(old):
    kept = {c["name"]: c for c in old.get("children", [])}
    # The unlock and gamepad screens are laid out with their own work; the gamepad screen
    # lies under the home screen, whose skins panel opens over it.
    children = [kept.get("MenuGamepad", {"name": "MenuGamepad"}), menu_home(), menu_game(), menu_lose(), menu_win()]
    for name in ("MenuUnlock",):
        children.append(kept.get(name, {"name": name}))
    return {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 10}},
        {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 0.5}}], "children": children}


def main():
    write_sprites()
    scene = read(SCENE)
    roots = scene["roots"]
    for i, r in enumerate(roots):
        if r.get("name") == "Canvas":
            roots[i] = canvas(r)
        if r.get("name") == "Game":
            for c in r.get("components", []):
                if c.get("type") == "Game":
                    fields = c.setdefault("fields", {})
                    for menu in ("Home", "Game", "Lose", "Win"):
                        fields["menu" + menu] = "#Canvas/Menu%s:Menu%s" % (menu, menu)
                    fields["ratePopup"] = "#RatePopup:HVRatePopup"
    # The kit's rate popup, on its own canvas above the screens.
    if not any(r.get("name") == "RatePopup" for r in roots):
        roots.append({"template": "UI/HVRatePopup", "name": "RatePopup"})
    write(SCENE, scene)


if __name__ == "__main__":
    main()
