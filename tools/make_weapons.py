#!/usr/bin/env python3
"""Writes the weapon templates, their pickups (Weapons/Loot<Name>) and the hit and pickup effects
(Fx/) under assets/Resources from primitive parts.

Each weapon is held at its origin (the grip) with its striking end along +Y, so an enemy's
hand socket only has to point +Y along the swing. The collider is a trigger and starts switched
off: the wielder's WeaponsHolder opens it for a swing's hitting window only."""
import content

WOOD, STEEL, GOLD = "Materials/Wood", "Materials/Steel", "Materials/Gold"


def part(name, mesh, pos, scale, mat, rot=None):
    node = {"name": name, "transform": {"position": pos, "scale": scale},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": [mat]}}]}
    if rot:
        node["transform"]["rotation"] = rot
    return node


def weapon(name, force, centre, size, parts):
    return {"name": name, "layer": "Ignore Raycast",
            "components": [
                {"type": "Kill", "fields": {"fx": "Fx/Hit", "ejection": True, "force": force}},
                {"type": "BoxCollider", "enabled": False,
                 "fields": {"isTrigger": True, "center": centre, "size": size}}],
            "children": parts}


def spikes(y, r):
    s = [0.07, 0.12, 0.07]
    return [part("SpikeRight", "Cone", [r, y, 0], s, STEEL, [0, 0, -90]),
            part("SpikeLeft", "Cone", [-r, y, 0], s, STEEL, [0, 0, 90]),
            part("SpikeFront", "Cone", [0, y, r], s, STEEL, [90, 0, 0]),
            part("SpikeBack", "Cone", [0, y, -r], s, STEEL, [-90, 0, 0]),
            part("SpikeTop", "Cone", [0, y + r, 0], s, STEEL)]


WEAPONS = [
    weapon("Sword", 1000, [0, 0.6, 0], [0.14, 1.0, 0.08], [
        part("Grip", "Cylinder", [0, 0, 0], [0.06, 0.1, 0.06], WOOD),
        part("Pommel", "Sphere", [0, -0.12, 0], [0.07, 0.07, 0.07], GOLD),
        part("Guard", "Cube", [0, 0.11, 0], [0.26, 0.04, 0.06], GOLD),
        part("Blade", "Cube", [0, 0.56, 0], [0.08, 0.86, 0.02], STEEL),
        part("Tip", "Cone", [0, 1.03, 0], [0.08, 0.08, 0.02], STEEL)]),
    weapon("Axe", 1000, [0.1, 0.55, 0], [0.42, 0.5, 0.1], [
        part("Haft", "Cylinder", [0, 0.3, 0], [0.06, 0.45, 0.06], WOOD),
        part("Head", "Cube", [0.12, 0.62, 0], [0.22, 0.2, 0.04], STEEL),
        part("Edge", "Cube", [0.24, 0.62, 0], [0.05, 0.34, 0.03], STEEL),
        part("Back", "Cube", [-0.06, 0.62, 0], [0.08, 0.1, 0.06], STEEL)]),
    weapon("Mass", 1000, [0, 0.55, 0], [0.4, 0.6, 0.4], [
        part("Haft", "Cylinder", [0, 0.2, 0], [0.06, 0.35, 0.06], WOOD),
        part("Head", "Sphere", [0, 0.62, 0], [0.26, 0.26, 0.26], STEEL)] + spikes(0.62, 0.15)),
    weapon("Spear0", 1000, [0, 0.95, 0], [0.16, 0.8, 0.16], [
        part("Shaft", "Cylinder", [0, 0.4, 0], [0.05, 0.8, 0.05], WOOD),
        part("Collar", "Cylinder", [0, 1.2, 0], [0.07, 0.02, 0.07], GOLD),
        part("Tip", "Cone", [0, 1.33, 0], [0.1, 0.24, 0.1], STEEL)]),
    weapon("Spear1", 1000, [0, 1.05, 0], [0.36, 0.7, 0.1], [
        part("Shaft", "Cylinder", [0, 0.45, 0], [0.05, 0.85, 0.05], WOOD),
        part("Crossbar", "Cube", [0, 1.3, 0], [0.3, 0.04, 0.04], STEEL),
        part("TineLeft", "Cylinder", [-0.13, 1.38, 0], [0.025, 0.08, 0.025], STEEL),
        part("TineRight", "Cylinder", [0.13, 1.38, 0], [0.025, 0.08, 0.025], STEEL),
        part("TipLeft", "Cone", [-0.13, 1.5, 0], [0.05, 0.08, 0.05], STEEL),
        part("TipRight", "Cone", [0.13, 1.5, 0], [0.05, 0.08, 0.05], STEEL),
        part("Tip", "Cone", [0, 1.42, 0], [0.08, 0.2, 0.08], STEEL)]),
    # A bow is swung as a club here: a light blow.
    weapon("Bow", 500, [0, 0, 0.07], [0.1, 1.0, 0.2], [
        part("Grip", "Cylinder", [0, 0, 0], [0.05, 0.08, 0.05], WOOD),
        part("LimbUpper", "Cylinder", [0, 0.29, 0.075], [0.04, 0.22, 0.04], WOOD, [20, 0, 0]),
        part("LimbLower", "Cylinder", [0, -0.29, 0.075], [0.04, 0.22, 0.04], WOOD, [-20, 0, 0]),
        part("String", "Cylinder", [0, 0, 0.15], [0.008, 0.49, 0.008], STEEL)]),
]

MATERIALS = {"Steel": "#B8C0C8", "Gold": "#D4A937"}


def pickup(w):
    """The weapon's model without its Kill or collider, tilted over a ring, in a trigger."""
    model = {"name": "Model", "transform": {"position": [0, 0.45, 0], "rotation": [0, 0, -35],
                                            "scale": [0.8, 0.8, 0.8]},
             "children": w["children"]}
    ring = part("Ring", "Torus", [0, 0.04, 0], [0.9, 0.25, 0.9], GOLD)
    return {"name": "Loot" + w["name"], "layer": "Ignore Raycast",
            "components": [
                {"type": "SphereCollider",
                 "fields": {"isTrigger": True, "center": [0, 0.5, 0], "radius": 0.7}},
                {"type": "LootableWeapon", "fields": {"_type": w["name"], "_fxOnLoot": "Fx/Loot"}}],
            "children": [ring, model]}


def burst(name, count, speed, size, lifetime, colours, gravity, life):
    keys = [{"time": i / max(1, len(colours) - 1), "color": c} for i, c in enumerate(colours)]
    return {"name": name, "layer": "Ignore Raycast",
            "components": [
                {"type": "ParticleSystem", "fields": {
                    "duration": 0.1, "looping": False, "playOnAwake": True,
                    "startLifetime": {"min": lifetime * 0.6, "max": lifetime},
                    "startSpeed": {"min": speed * 0.5, "max": speed},
                    "startSize": {"min": size * 0.6, "max": size},
                    "startColor": {"colorKeys": keys},
                    "gravityModifier": gravity, "maxParticles": count, "rateOverTime": 0,
                    "bursts": [{"time": 0, "count": count}],
                    "shape": "Sphere", "shapeRadius": 0.1,
                    "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
                    "colorOverLifetime": {"alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}}},
                {"type": "EffectLifetime", "fields": {"lifetime": life}}]}


EFFECTS = [
    burst("Hit", 24, 5.0, 0.18, 0.45, ["#FFF2B0", "#FF8A2A", "#D02020"], 1.0, 0.6),
    burst("Loot", 16, 2.5, 0.15, 0.6, ["#FFFFFF", "#FFE27A"], -0.3, 0.8),
    # Dust left at the edge an enemy fell from, big enough to read from the controller.
    burst("Puff", 36, 3.0, 0.8, 0.9, ["#FFFFFF", "#F2ECE0", "#C8C0B0"], -0.3, 1.1),
]


def write(path, doc):
    content.write(path + ".json", doc)


def main():
    for name, colour in MATERIALS.items():
        write("Materials/" + name, {"type": "Material", "fields": {"color": colour}})
    for w in WEAPONS:
        write("Weapons/" + w["name"], w)
        write("Weapons/Loot" + w["name"], pickup(w))
    for fx in EFFECTS:
        write("Fx/" + fx["name"], fx)


if __name__ == "__main__":
    main()
