#!/usr/bin/env python3
"""Writes the bonus offer's templates (UI/BonusOffer, UI/BonusButton), the five game bonuses'
entries (Bonuses/, naming what each creates in a level) and their icons (Sprites/Bonuses/).
Sizes are pixels at the reference resolution, 1248 x 2688; colours follow the home screen's."""
from functools import partial

import content
from content import INK, PANEL, WHITE, BLUE, ORANGE, RED, PURPLE, GOLD, images_in, label, node, rect, stretch, write

ICONS = "Sprites/Bonuses/"

POWERS = "Bonuses/Powers/"
# Each bonus with its key and what it creates in the level (make_bonus_powers.py writes those).
BONUSES = [
    ("BlackHole", "BLACK_HOLE", {"_blackHoleTemplate": POWERS + "BlackHole"}),
    ("LaserLink", "LASER_LINK", {"_lineTemplate": POWERS + "LinkLine", "_detectionRadius": 30,
                                 "_lineColor": {"colorKeys": [{"time": 0, "color": "#FF3B5C"},
                                                              {"time": 1, "color": "#B45CFF"}],
                                                "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0.8}]}}),
    ("Lightning", "LIGHTNING", {"_fxLightning": POWERS + "FxLightning", "_rate": 2, "_detectionRadius": 10}),
    ("Meteor", "METEOR", {"_meteorTemplate": POWERS + "Meteor", "_rate": 2}),
    ("SpikeBall", "SPIKE_BALL", {"_spikeBallTemplate": POWERS + "SpikeBall", "_fxSmoke": POWERS + "SpikeSmoke"}),
]


def icons():
    sprite = partial(content.write_sprite, ICONS)
    sprite("Rounded", {"size": [96, 96], "border": [40, 40, 40, 40],
                                     "shapes": [{"shape": "rect", "rect": [0, 0, 96, 96], "radius": 40}]})
    sprite("Video", {"size": [128, 96], "shapes": [
        {"shape": "rect", "rect": [0, 0, 128, 96], "radius": 22, "color": WHITE},
        {"shape": "polygon", "points": [[48, 22], [48, 74], [90, 48]], "color": INK}]})
    sprite("BlackHole", {"size": [128, 128], "shapes": [
        {"shape": "circle", "center": [64, 64], "radius": 58, "color": PURPLE},
        {"shape": "circle", "center": [64, 64], "radius": 44, "color": "#3A1F73"},
        {"shape": "circle", "center": [64, 64], "radius": 28, "color": "#0B0716"}]})
    sprite("LaserLink", {"size": [128, 128], "shapes": [
        {"shape": "line", "points": [[28, 30], [64, 98], [100, 30], [28, 30]], "width": 10, "color": RED},
        # White nodes, so the links read on the offer's blue button.
        *[{"shape": "circle", "center": c, "radius": 18, "color": WHITE} for c in ([28, 30], [64, 98], [100, 30])],
        *[{"shape": "circle", "center": c, "radius": 8, "color": RED} for c in ([28, 30], [64, 98], [100, 30])]]})
    sprite("Lightning", {"size": [128, 128], "shapes": [
        {"shape": "polygon", "points": [[74, 122], [24, 58], [58, 58], [46, 6], [104, 76], [68, 76]],
         "color": GOLD}]})
    sprite("Meteor", {"size": [128, 128], "shapes": [
        {"shape": "line", "points": [[20, 108], [62, 66]], "width": 14, "color": GOLD},
        {"shape": "line", "points": [[8, 80], [48, 52]], "width": 8, "color": ORANGE},
        {"shape": "line", "points": [[48, 120], [76, 80]], "width": 8, "color": ORANGE},
        {"shape": "circle", "center": [80, 48], "radius": 36, "color": RED},
        {"shape": "circle", "center": [70, 56], "radius": 10, "color": "#A8322E"}]})
    sprite("SpikeBall", {"size": [128, 128], "shapes": [
        {"shape": "star", "center": [64, 64], "points": 10, "outer": 62, "inner": 38, "color": "#B8C2D6"},
        {"shape": "circle", "center": [64, 64], "radius": 38, "color": "#5B6478"}]})


def bonuses():
    for cls, key, templates in BONUSES:
        write("Bonuses/%s.json" % cls, {"name": cls, "components": [
            {"type": cls, "fields": {"key": key, "sprite": ICONS + cls, "cost": 0} | templates}]})


image = images_in(ICONS)


def bonus_button():
    # The name is written by the code from the bonus key; the badge says a video wins it.
    write("UI/BonusButton.json", node("BonusButton", [
        rect((0.5, 0.5), (0.5, 0.5), size=(400, 440)),
        image("Rounded", BLUE, raycast=True, sliced=True), {"type": "Button"},
        {"type": "LayoutElement", "fields": {"preferredWidth": 400, "preferredHeight": 440}},
        {"type": "BonusButton", "fields": {"bActivate": "#:Button", "tName": "#Name:Text", "iIcon": "#Icon:UiImage"}}], [
        node("Icon", [rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -34), size=(200, 200)), image()]),
        label("Name", "", 52, rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 118), size=(-30, 84)), translated=False),
        node("Video", [rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 22), size=(110, 82)),
                       image("Video")])]))


def bonus_offer():
    # No thanks stands where the home screen's Play button is (it starts the level too); Play
    # returns when the offer closes or a bonus is won.
    write("UI/BonusOffer.json", node("BonusMenu", [
        rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 920), size=(0, 960)),
        {"type": "BMReward", "fields": {
            "bNoThanks": "#NoThanks:Button", "_content": "#Panel/Content",
            "_pfBonusButton": "UI/BonusButton", "persistence": 2}}], [
        node("Panel", [rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), size=(1080, 700)),
                       image("Rounded", PANEL, sliced=True)], [
            label("Title", "CHOOSE_BONUS", 68, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-60, 100))),
            node("Content", [rect((0, 0), (1, 1), pos=(0, -50), size=(-80, -200)),
                             {"type": "HorizontalLayoutGroup", "fields": {
                                 "spacing": 60, "childAlignment": "MiddleCenter",
                                 "childControlWidth": True, "childControlHeight": True,
                                 "childForceExpandWidth": False, "childForceExpandHeight": False}}])]),
        node("NoThanks", [rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(560, 160)),
                          image("Rounded", INK, raycast=True, sliced=True), {"type": "Button"}], [
            label("Text", "NO_THANKS", 64, stretch())])], active=False))


def main():
    icons()
    bonuses()
    bonus_button()
    bonus_offer()


if __name__ == "__main__":
    main()
