#!/usr/bin/env python3
"""Writes the skins panel: its template, the three button templates, the skin materials,
the pointer models and the icons, all under assets/Resources."""
from content import image, node, rect, stretch, text, write

# Colour skins: name, body colour, free. The first two come with the game.
COLORS = [("Ice", "#A8DDF0", True), ("Graphite", "#3B4252", True), ("Cherry", "#E84A5F", False),
          ("Tangerine", "#FF9F43", False), ("Lemon", "#FECA57", False), ("Mint", "#1DD1A1", False),
          ("Ocean", "#2E86DE", False), ("Grape", "#8E5CF2", False)]

# Special skins: name, material fields, icon shapes. All are earned: by video or by rating.
SPECIALS = [
    ("Gold", {"color": "#F5C542", "emission": "#4A3300"},
     [{"shape": "star", "center": [64, 64], "points": 5, "outer": 50, "inner": 22, "color": "#F5C542"}]),
    ("Neon", {"color": "#FF4FD8", "emission": "#8A1C73"},
     [{"shape": "circle", "center": [64, 64], "radius": 46, "color": "#FF4FD8", "stroke": 12},
      {"shape": "circle", "center": [64, 64], "radius": 18, "color": "#FFB8F0"}]),
    ("Magma", {"color": "#FF5A1F", "emission": "#7A1E00"},
     [{"shape": "polygon", "points": [[64, 118], [100, 50], [84, 14], [44, 14], [28, 50]], "color": "#FF5A1F"},
      {"shape": "polygon", "points": [[64, 80], [80, 40], [64, 18], [48, 40]], "color": "#FFD166"}]),
    ("Ghost", {"color": "#E8F4FFA0", "mode": "Transparent"},
     [{"shape": "rect", "rect": [28, 14, 72, 80], "radius": 30, "color": "#E8F4FF"},
      {"shape": "circle", "center": [50, 70], "radius": 8, "color": "#1B2333"},
      {"shape": "circle", "center": [78, 70], "radius": 8, "color": "#1B2333"}]),
    ("Galaxy", {"color": "#3A1C71", "emission": "#2A0F5C"},
     [{"shape": "circle", "center": [64, 64], "radius": 50, "color": "#3A1C71"},
      {"shape": "star", "center": [50, 76], "points": 4, "outer": 16, "inner": 5, "color": "#FFFFFF"},
      {"shape": "star", "center": [82, 46], "points": 4, "outer": 10, "inner": 3, "color": "#B8A9FF"}]),
    ("Toxic", {"color": "#7CFC00", "emission": "#2E6B00"},
     [{"shape": "circle", "center": [64, 64], "radius": 48, "color": "#7CFC00"},
      {"shape": "circle", "center": [64, 64], "radius": 14, "color": "#1B2333"}]),
    ("Chrome", {"color": "#D9DEE6", "emission": "#20242B"},
     [{"shape": "rect", "rect": [20, 36, 88, 56], "radius": 18, "color": "#D9DEE6"},
      {"shape": "line", "points": [[34, 80], [94, 48]], "width": 10, "color": "#FFFFFF"}]),
    ("Candy", {"color": "#FF8FAB", "emission": "#3D1520"},
     [{"shape": "circle", "center": [64, 64], "radius": 44, "color": "#FF8FAB"},
      {"shape": "line", "points": [[30, 40], [98, 88]], "width": 14, "color": "#FFFFFF"}]),
]

# Pointer models: name, free, parts (mesh, position, scale, rotation, material), icon shapes.
POINTERS = [
    ("Classic", True, [("Capsule", [0, 0, 0], [0.05, 0.1, 0.05], [90, 0, 0], "Materials/Stone")],
     [{"shape": "rect", "rect": [52, 14, 24, 100], "radius": 12, "color": "#C9CED6"}]),
    ("Spike", False, [("Cylinder", [0, 0, -0.04], [0.05, 0.05, 0.05], [90, 0, 0], "Materials/Stone"),
                      ("Cone", [0, 0, 0.06], [0.07, 0.09, 0.07], [90, 0, 0], "Materials/Skins/PointerRed")],
     [{"shape": "polygon", "points": [[64, 118], [92, 40], [36, 40]], "color": "#FF4D4D"},
      {"shape": "rect", "rect": [50, 12, 28, 30], "radius": 6, "color": "#C9CED6"}]),
    ("Halo", False, [("Capsule", [0, 0, 0], [0.04, 0.08, 0.04], [90, 0, 0], "Materials/Stone"),
                     ("Torus", [0, 0, 0.09], [0.09, 0.09, 0.09], [90, 0, 0], "Materials/Skins/PointerGold")],
     [{"shape": "rect", "rect": [54, 12, 20, 64], "radius": 10, "color": "#C9CED6"},
      {"shape": "circle", "center": [64, 90], "radius": 26, "color": "#F5C542", "stroke": 10}]),
    ("Orb", False, [("Cylinder", [0, 0, -0.02], [0.04, 0.07, 0.04], [90, 0, 0], "Materials/Stone"),
                    ("Sphere", [0, 0, 0.08], [0.09, 0.09, 0.09], [0, 0, 0], "Materials/Skins/PointerCyan")],
     [{"shape": "rect", "rect": [54, 12, 20, 60], "radius": 10, "color": "#C9CED6"},
      {"shape": "circle", "center": [64, 88], "radius": 28, "color": "#3DE1FF"}]),
]

POINTER_MATERIALS = {"PointerRed": {"color": "#FF4D4D", "emission": "#7A0000"},
                     "PointerGold": {"color": "#F5C542", "emission": "#5C4200"},
                     "PointerCyan": {"color": "#3DE1FF", "emission": "#0A5A73"}}

LOCKED, UNLOCKED, SELECTED = "#4A5163", "#FFFFFF", "#4CD964"
PANEL, CARD, BACKING = "#0B1020CC", "#1B2333F2", "#2A3142"


def translate(tree):
    # Every text of the panel holds its key; the translation tables give it in each language.
    comps = tree.get("components", [])
    if any(c.get("type") == "Text" for c in comps) and not any(c.get("type") == "I18nElement" for c in comps):
        comps.append({"type": "I18nElement"})
    for child in tree.get("children", []):
        translate(child)
    return tree


ROUNDED = "Sprites/Skins/Rounded"


def button_template(name, kind, picture, display_inset):
    # The frame shows the state; the picture sits inside it; the video badge in the corner.
    return node(name, [
        rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [220, 220]),
        image(ROUNDED, UNLOCKED, raycast=True, sliced=True),
        {"type": "Button"},
        {"type": "CustomizeButton", "fields": {
            "_display": "#Display:UiImage", "_unlockStateElement": "#:UiImage",
            "_rewardedIcone": "#Rewarded", "_lockedColor": LOCKED, "_unlockedColor": UNLOCKED,
            "_selectedColor": SELECTED, "type": kind}}], [
        *([] if picture == "color" else [
            # Icons sit on a dark backing, so the frame alone shows the state.
            node("Backing", [stretch(14), image(ROUNDED, BACKING, sliced=True)])]),
        node("Display", [stretch(display_inset),
                         image(ROUNDED, sliced=True) if picture == "color" else image(aspect=True)]),
        node("Rewarded", [rect([1, 0], [1, 0], [1, 0], [-8, 8], [84, 84]), image("Sprites/Skins/Video")]),
    ])


def grid(name, components_rect, columns):
    # Square cells, as many to a row as `columns`, widened to fill the row.
    return node(name, [
        components_rect,
        {"type": "GridLayoutGroup", "fields": {
            "padding": {"left": 20, "right": 20, "top": 10, "bottom": 10}, "spacing": [24, 24],
            "constraint": "FixedColumnCount", "constraintCount": columns, "childAlignment": "UpperCenter"}},
        {"type": "AdjustGridLayoutCellSize", "fields": {"expand": "X", "ratioMode": "Fixed",
                                                        "cellRatio": 1, "type": "cell"}}])


def section(name, label, y, height, columns):
    return [
        node(name + "Label", [rect([0, 1], [1, 1], [0.5, 1], [0, y], [-80, 70]), text(label, 54)]),
        grid(name, rect([0, 1], [1, 1], [0.5, 1], [0, y - 80], [-40, height]), columns),
    ]


def panel():
    card_children = [
        node("Title", [rect([0, 1], [1, 1], [0.5, 1], [0, -50], [0, 130]), text("SKINS", 96)]),
        *section("Colors", "COLOURS", -200, 520, 4),
        *section("Specials", "SPECIALS", -830, 520, 4),
        node("Pointers", [rect([0, 1], [1, 1], [0.5, 1], [0, -1460], [0, 360])], [
            node("PointersLabel", [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [-80, 70]), text("POINTERS", 54)]),
            grid("Grid", rect([0, 1], [1, 1], [0.5, 1], [0, -80], [-40, 260]), 4)]),
        node("Exit", [rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 70], [620, 190]),
                      image(ROUNDED, SELECTED, raycast=True, sliced=True), {"type": "Button"}], [
            node("Text", [stretch(), text("DONE", 80)])]),
    ]
    skins = {
        "_colorSkinList": [{"Material": "Materials/Skins/Color" + n, "IsFree": free} for n, _, free in COLORS],
        "_specialSkinList": [{"Icone": "Sprites/Skins/Fancy" + n, "Material": "Materials/Skins/Fancy" + n,
                              "IsFree": False} for n, _, _ in SPECIALS],
        "_pointerSkinList": [{"Icone": "Sprites/Skins/Pointer" + n, "PointerTemplate": "Pointers/" + n,
                              "IsFree": free} for n, free, _, _ in POINTERS],
        "_colorButtonContainer": "#Card/Colors", "_skinButtonContainer": "#Card/Specials",
        "_pointerButtonContainer": "#Card/Pointers/Grid",
        "_colorButtonTemplate": "UI/CustomizeColorButton", "_skinButtonTemplate": "UI/CustomizeFancyButton",
        "_pointerButtonTemplate": "UI/CustomizePointerButton",
        "_pointersElement": "#Card/Pointers", "_exitButton": "#Card/Exit:Button",
    }
    # Over the whole screen, so the home screen's buttons cannot be reached while it is open.
    return node("CustomizeMenu", [stretch(), image(color=PANEL, raycast=True),
                                  {"type": "CustomizeMenu", "fields": skins}], [
        node("Card", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [1140, 2240]),
                      image(ROUNDED, CARD, raycast=True, sliced=True)], card_children)])


def pointer(name, parts):
    return {"name": "Pointer" + name, "transform": {"position": [0, 0, 0.1]}, "children": [
        {"name": "Part%d" % i, "transform": {"position": pos, "scale": scale, "rotation": rot},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": [mat]}}]}
        for i, (mesh, pos, scale, rot, mat) in enumerate(parts)]}


def sprite(shapes, size=128, border=None):
    data = {"size": [size, size]}
    if border:
        data["border"] = border
    data["shapes"] = shapes
    return data


def main():
    for n, color, _ in COLORS:
        write("Materials/Skins/Color%s.json" % n, {"type": "Material", "fields": {"color": color}})
    for n, fields, icon in SPECIALS:
        write("Materials/Skins/Fancy%s.json" % n, {"type": "Material", "fields": fields})
        write("Sprites/Skins/Fancy%s.sprite" % n, sprite(icon))
    for n, fields in POINTER_MATERIALS.items():
        write("Materials/Skins/%s.json" % n, {"type": "Material", "fields": fields})
    for n, _, parts, icon in POINTERS:
        write("Pointers/%s.json" % n, pointer(n, parts))
        write("Sprites/Skins/Pointer%s.sprite" % n, sprite(icon))
    write("Sprites/Skins/Rounded.sprite",
          sprite([{"shape": "rect", "rect": [0, 0, 96, 96], "radius": 36}], 96, [40, 40, 40, 40]))
    write("Sprites/Skins/Video.sprite", sprite([
        {"shape": "circle", "center": [64, 64], "radius": 60, "color": "#FF3B5C"},
        {"shape": "polygon", "points": [[50, 36], [50, 92], [94, 64]], "color": "#FFFFFF"}]))
    write("UI/CustomizeColorButton.json", button_template("ColorButton", "Color", "color", 22))
    write("UI/CustomizeFancyButton.json", button_template("SpecialButton", "Special", "icon", 34))
    write("UI/CustomizePointerButton.json", button_template("PointerButton", "Color", "icon", 34))
    write("UI/CustomizeMenu.json", translate(panel()))


if __name__ == "__main__":
    main()
