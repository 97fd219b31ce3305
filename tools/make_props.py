#!/usr/bin/env python3
"""Writes the level prop templates under assets/Resources/Props from primitive parts, their
one-shot effects under Props/Fx and the few materials they add.

Effects are short particle bursts that remove themselves once played out (EffectLifetime).
Trigger volumes and blasts sit on "Ignore Raycast" so the player's laser passes through them."""
import content

WOOD, STEEL, STONE, RED, GOLD = ("Materials/Wood", "Materials/Steel", "Materials/Stone",
                                 "Materials/EnemyRed", "Materials/Gold")
IGNORE = "Ignore Raycast"

MATERIALS = {
    "PropTnt": {"color": [0.85, 0.12, 0.08, 1]},
    "PropBlast": {"color": [1.0, 0.55, 0.1, 0.55], "mode": "Transparent", "lit": False},
    "PropWater": {"color": [0.08, 0.3, 0.75, 0.75], "mode": "Transparent"},
    "PropMarker": {"color": [0.3, 1.0, 0.4, 1.0], "mode": "Transparent", "lit": False},
    "PropSpent": {"color": [0.15, 0.15, 0.17, 1]},
    "PropCap": {"color": [0.95, 0.2, 0.2, 1]},
    "PropBomb": {"color": [0.1, 0.1, 0.12, 1]},
}


def part(name, mesh, pos, scale, mat, rot=None, extra=None, children=None):
    node = {"name": name, "transform": {"position": pos, "scale": scale},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": [mat]}}]}
    if rot:
        node["transform"]["rotation"] = rot
    if extra:
        node["components"] += extra
    if children:
        node["children"] = children
    return node


def body(kinematic, mass=1.0):
    return {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": kinematic}}


def box(size=None, center=None, trigger=False, walkable=False):
    fields = {}
    if size:
        fields["size"] = size
    if center:
        fields["center"] = center
    if trigger:
        fields["isTrigger"] = True
    if walkable:
        fields["navArea"] = "Walkable"
    return {"type": "BoxCollider", "fields": fields}


def kill(force, ejection=True):
    return {"type": "Kill", "fields": {"ejection": ejection, "force": force}}


def gradient(rgb, fade=True):
    return {"colorKeys": [{"time": 0, "color": rgb + [1]}, {"time": 1, "color": rgb + [1]}],
            "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0 if fade else 1}]}


def particles(rgb, count, speed, size, life, looping=False, rate=0.0, shape="Sphere", angle=25.0,
              radius=0.2, gravity=0.0, play=True):
    return {"type": "ParticleSystem", "fields": {
        "duration": 0.5 if not looping else 1.0, "looping": looping, "playOnAwake": play,
        "startLifetime": {"min": life[0], "max": life[1]},
        "startSpeed": {"min": speed[0], "max": speed[1]},
        "startSize": {"min": size[0], "max": size[1]},
        "startColor": gradient(rgb, False), "colorOverLifetime": gradient([1, 1, 1]),
        "gravityModifier": gravity, "rateOverTime": rate,
        "bursts": [] if looping else [{"time": 0, "count": count}],
        "shape": shape, "shapeAngle": angle, "shapeRadius": radius, "simulationSpace": "World"}}


def fx(name, system, lifetime=1.5):
    return {"name": name, "layer": IGNORE,
            "components": [system, {"type": "EffectLifetime", "fields": {"lifetime": lifetime}}]}


EFFECTS = {
    "Dust": fx("Dust", particles([0.75, 0.68, 0.55], 24, (1.0, 3.0), (0.2, 0.45), (0.5, 1.0))),
    "Distortion": fx("Distortion", particles([1.0, 1.0, 1.0], 8, (4.0, 6.0), (0.5, 0.9), (0.15, 0.3))),
    "Blast": fx("Blast", particles([1.0, 0.55, 0.1], 40, (3.0, 7.0), (0.3, 0.7), (0.3, 0.7))),
    "Splash": fx("Splash", particles([0.6, 0.8, 1.0], 30, (2.0, 5.0), (0.1, 0.25), (0.4, 0.8),
                                     shape="Cone", angle=30.0, gravity=1.0)),
}


def local_end(name, pos):
    return {"name": name, "transform": {"position": pos}}


PROPS = {}

# A floor button: a trigger box over a base; the cap (first child) rests 0.041 up.
PROPS["PressurePlate"] = {
    "name": "PressurePlate", "layer": IGNORE,
    "components": [box([1.0, 0.6, 1.0], [0, 0.3, 0], trigger=True), {"type": "Activator"}],
    "children": [part("Cap", "Cylinder", [0, 0.041, 0], [0.8, 0.05, 0.8], "Materials/PropCap"),
                 part("Base", "Cylinder", [0, 0, 0], [1.0, 0.03, 1.0], STEEL)]}

PROPS["MovingPlatform"] = {
    "name": "MovingPlatform",
    "components": [{"type": "MovingObject", "fields": {
        "objectToMove": "#Platform", "endPosition": "#End", "quadRenderer": "#Platform/Quad:MeshRenderer",
        "movementSpeed": 2.0, "stopTime": 0.5}}],
    "children": [
        {"name": "Platform", "components": [body(True), box([2.0, 0.3, 2.0], [0, -0.15, 0], walkable=True)],
         "children": [part("Slab", "Cube", [0, -0.15, 0], [2.0, 0.3, 2.0], WOOD),
                      part("Quad", "Quad", [0, 0.01, 0], [1.2, 1.2, 1.2], "Materials/PropMarker", [90, 0, 0])]},
        local_end("End", [0, 0, 4])]}

PROPS["FallingBlock"] = {
    "name": "FallingBlock",
    "components": [{"type": "FallingObject", "fields": {"objectToFall": "#Block"}}],
    "children": [part("Block", "Cube", [0, 3, 0], [1, 1, 1], STONE, extra=[body(True, 5.0), box()])]}

PROPS["Fire"] = {
    "name": "Fire",
    "components": [{"type": "FireEmitter", "fields": {
        "startActivated": True, "hitbox": "#Hitbox", "fireParticleSystem": "#Flames:ParticleSystem"}}],
    "children": [
        part("Grate", "Cylinder", [0, 0.02, 0], [1.0, 0.04, 1.0], STEEL),
        {"name": "Hitbox", "layer": IGNORE, "components": [box([0.9, 1.2, 0.9], [0, 0.6, 0], trigger=True),
                                                           kill(0, ejection=False)]},
        {"name": "Flames", "layer": IGNORE, "transform": {"rotation": [-90, 0, 0]},
         "components": [particles([1.0, 0.45, 0.05], 0, (1.5, 2.5), (0.2, 0.4), (0.4, 0.7),
                                  looping=True, rate=40.0, shape="Cone", angle=15.0, radius=0.35,
                                  play=False)]}]}


def door(name, x):
    return {"name": name, "transform": {"position": [x, 0, 0]}, "components": [body(True)],
            "children": [part("Door", "Cube", [-x / 2, -0.05, 0], [abs(x), 0.1, 1.5], WOOD,
                              extra=[box(walkable=True)])]}


PROPS["Trap"] = {
    "name": "Trap",
    "components": [{"type": "Trap", "fields": {"_rDoor": "#RightHinge", "_lDoor": "#LeftHinge"}}],
    "children": [door("RightHinge", 0.75), door("LeftHinge", -0.75),
                 part("Pit", "Cube", [0, -1.2, 0], [1.5, 0.1, 1.5], STONE)]}

PROPS["BrokenCrate"] = {
    "name": "BrokenCrate",
    "children": [part("Piece%d" % i, "Cube", [x * 0.15, 0.15 + y * 0.15, z * 0.15], [0.28, 0.28, 0.28], WOOD,
                      extra=[body(False, 0.2), box()])
                 for i, (x, y, z) in enumerate((x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1))]}

PROPS["BreakableCrate"] = {
    "name": "BreakableCrate",
    "components": [body(False, 1.0), box([0.6, 0.6, 0.6]),
                   {"type": "SimpleBreak", "fields": {"_fractureGO": "Props/BrokenCrate",
                                                      "_distortion": "Props/Fx/Distortion",
                                                      "_dust": "Props/Fx/Dust"}}],
    "children": [part("Model", "Cube", [0, 0, 0], [0.6, 0.6, 0.6], WOOD)]}

BRICK_W, BRICK_H = 0.5, 0.4
PROPS["LooseWall"] = {
    "name": "LooseWall",
    "children": [part("Brick%d_%d" % (row, col), "Cube",
                      [(col - 2.5) * BRICK_W, (row + 0.5) * BRICK_H, 0], [BRICK_W * 0.96, BRICK_H * 0.96, 0.4],
                      STONE, extra=[body(True, 0.5), box()])
                 for row in range(5) for col in range(6)]}

PROPS["BreakableWall"] = {
    "name": "BreakableWall",
    "components": [box([3.0, 2.0, 0.4], [0, 1.0, 0]),
                   {"type": "WallBreak", "fields": {"_wall": "Props/LooseWall",
                                                    "_distortion": "Props/Fx/Distortion",
                                                    "_dust": "Props/Fx/Dust"}}]}

PROPS["BrokenTnt"] = {
    "name": "BrokenTnt",
    "children": [part("Shard%d" % i, "Cube", [x * 0.2, 0.2, z * 0.2], [0.3, 0.3, 0.3], "Materials/PropTnt",
                      extra=[body(False, 0.2), box()])
                 for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]}


# A one-clip animator whose event shakes the camera through the object's ImpactCamShake as the
# object shows up: "Heavy", "Light" or "Mini".
IMPACTS = ("Heavy", "Light", "Mini")


def impact(preset):
    return [{"type": "ImpactCamShake"}, {"type": "Animator", "fields": {"controller": "Animations/Impact/" + preset}}]


def blast(force, radius):
    return {"name": "Explosion", "active": False, "layer": IGNORE,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere",
                                                               "materials": ["Materials/PropBlast"]}},
                           {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": radius}},
                           kill(force)] + impact("Heavy")}


# The blast is the first child; it grows fivefold, to a reach of about two units.
PROPS["Tnt"] = {
    "name": "Tnt", "transform": {"scale": [0.8, 0.8, 0.8]},
    "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "materials": ["Materials/PropTnt"]}},
                   box(), body(False, 1.0),
                   {"type": "TNT", "fields": {"_fractureGO": "Props/BrokenTnt",
                                              "_distortion": "Props/Fx/Distortion", "_dust": "Props/Fx/Dust"}}],
    "children": [blast(1500, 0.5),
                 part("Band", "Cube", [0, 0, 0], [1.02, 0.25, 1.02], GOLD)]}

# A bullet crosses 100 units a second, well over a unit and a half a frame: its harmful volume
# runs that far along its flight, so the stream leaves no gap an enemy could walk through.
PROPS["TurretBullet"] = {
    "name": "TurretBullet", "layer": IGNORE,
    "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "materials": [GOLD]}},
                   {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3.0, 3.0, 12.0]}},
                   body(True), kill(800)],
    "transform": {"scale": [0.15, 0.15, 0.15]}}

PROPS["TurretBlast"] = fx("TurretBlast", particles([1.0, 0.55, 0.1], 40, (3.0, 7.0), (0.3, 0.7), (0.3, 0.7)))

# The gun is the first child; its third child is the seat, the muzzle's first child the flash.
PROPS["Turret"] = {
    "name": "Turret",
    "components": [{"type": "Turret", "fields": {"_bullet": "Props/TurretBullet", "_shootPoint": "#Gun/Muzzle",
                                                 "_autoExplode": "Props/TurretBlast",
                                                 "_deathMat": "Materials/PropSpent"}}],
    "children": [
        {"name": "Gun", "transform": {"position": [0, 0.8, 0]}, "children": [
            part("Barrel", "Cylinder", [0, 0.35, 0.7], [0.2, 0.6, 0.2], STEEL, [90, 0, 0]),
            {"name": "Muzzle", "transform": {"position": [0, 0.35, 1.35]}, "children": [
                {"name": "Flash", "layer": IGNORE,
                 "components": [particles([1.0, 0.9, 0.4], 6, (1.0, 2.0), (0.15, 0.3), (0.05, 0.1),
                                          shape="Cone", play=False)]}]},
            {"name": "Seat", "transform": {"position": [0, 0.1, -0.2]}},
            part("Housing", "Cube", [0, 0.3, 0.2], [0.7, 0.4, 0.9], STEEL)]},
        part("Base", "Cylinder", [0, 0.4, 0], [0.8, 0.4, 0.8], STONE, extra=[box()])]}

PROPS["CannonBomb"] = {
    "name": "CannonBomb",
    "components": [{"type": "CannonBomb", "fields": {
        "explosion": "#Explosion", "bombRenderer": "#Model:MeshRenderer", "fuzeParticle": "#Fuze:ParticleSystem",
        "distortion": "Props/Fx/Distortion", "explosionParticle": "Props/Fx/Blast",
        "height": 2.0, "travelSpeed": 8.0}}],
    "children": [blast(1200, 0.5) | {"transform": {"scale": [0.6, 0.6, 0.6]}},
                 part("Model", "Sphere", [0, 0, 0], [0.4, 0.4, 0.4], "Materials/PropBomb"),
                 {"name": "Fuze", "transform": {"position": [0, 0.25, 0], "rotation": [-90, 0, 0]},
                  "layer": IGNORE,
                  "components": [particles([1.0, 0.7, 0.2], 0, (0.5, 1.0), (0.05, 0.1), (0.2, 0.3),
                                           looping=True, rate=30.0, shape="Cone", radius=0.02)]}]}

PROPS["Cannon"] = {
    "name": "Cannon",
    "components": [{"type": "Cannon", "fields": {
        "cannonBombTemplate": "Props/CannonBomb", "body": "#Body", "barrel": "#Body/Barrel",
        "smokeParticle": "#Body/Barrel/Smoke:ParticleSystem", "cannonBombSpawnPosition": "#Body/Barrel/Spawn",
        "shootTarget": "#Target", "shootDelay": 3.0, "animationDuration": 0.3}}],
    "children": [
        part("Base", "Cube", [0, 0.25, 0], [1.0, 0.5, 1.0], WOOD, extra=[box()]),
        {"name": "Body", "transform": {"position": [0, 0.7, 0]}, "children": [
            {"name": "Barrel", "children": [
                part("Tube", "Cylinder", [0, 0.2, 0.3], [0.45, 0.6, 0.45], STEEL, [60, 0, 0]),
                {"name": "Spawn", "transform": {"position": [0, 0.6, 0.8]}},
                {"name": "Smoke", "layer": IGNORE, "transform": {"position": [0, 0.6, 0.8], "rotation": [-30, 0, 0]},
                 "components": [particles([0.8, 0.8, 0.8], 12, (1.0, 2.5), (0.3, 0.6), (0.5, 0.9),
                                          shape="Cone", play=False)]}]}]},
        {"name": "Target", "transform": {"position": [0, 0, 6]}}]}

PROPS["SpikeBall"] = {
    "name": "SpikeBall",
    "components": [body(True, 4.0), {"type": "SphereCollider", "fields": {"radius": 0.5}}, kill(1200),
                   {"type": "ObstacleSpikeBall"}],
    "children": [part("Ball", "Sphere", [0, 0, 0], [1, 1, 1], STEEL)] + [
        part("Spike%d" % i, "Cone", [x * 0.55, y * 0.55, z * 0.55], [0.15, 0.25, 0.15], STEEL, rot)
        for i, (x, y, z, rot) in enumerate([(1, 0, 0, [0, 0, -90]), (-1, 0, 0, [0, 0, 90]), (0, 1, 0, None),
                                            (0, -1, 0, [180, 0, 0]), (0, 0, 1, [90, 0, 0]),
                                            (0, 0, -1, [-90, 0, 0])])]}

PROPS["Water"] = {
    "name": "Water", "layer": IGNORE,
    "components": [box([4.0, 1.0, 4.0], [0, -0.5, 0], trigger=True),
                   {"type": "Water", "fields": {"_fxSplash": "Props/Fx/Splash"}}],
    "children": [part("Surface", "Cube", [0, -0.5, 0], [4.0, 1.0, 4.0], "Materials/PropWater")]}

PROPS["Spinner"] = {
    "name": "Spinner", "components": [{"type": "Rotate", "fields": {"_direction": [0, 1, 0], "speed": 0.8}}],
    "children": [part("Bar", "Cube", [0, 0.5, 0], [3.0, 0.2, 0.2], STEEL, extra=[box(), kill(900)])]}

PROPS["Slider"] = {
    "name": "Slider", "components": [{"type": "Translate", "fields": {
        "direction": [1, 0, 0], "distance": 2.0, "speed": 1.5, "delay": True}}],
    "children": [part("Blade", "Cube", [0, 0.5, 0], [0.2, 1.0, 1.0], STEEL, extra=[box(), kill(900)])]}


def write(path, doc):
    content.write(path + ".json", doc)


def main():
    for name, fields in MATERIALS.items():
        write("Materials/" + name, {"type": "Material", "fields": fields})
    for name, doc in EFFECTS.items():
        write("Props/Fx/" + name, doc)
    for name, doc in PROPS.items():
        write("Props/" + name, doc)
    for preset in IMPACTS:
        write("Animations/Impact/Shake" + preset, {"length": 0.1, "loop": False, "curves": [],
                                                   "events": [{"time": 0, "function": "CamShake" + preset}]})
        write("Animations/Impact/" + preset, {"parameters": {}, "layers": [{
            "name": "Base", "default": "Shake", "states": {"Shake": {"clip": "Animations/Impact/Shake" + preset}},
            "transitions": []}]})


if __name__ == "__main__":
    main()
