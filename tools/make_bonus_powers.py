#!/usr/bin/env python3
"""Writes what the five game bonuses create in a level, under assets/Resources/Bonuses/Powers:
the black hole, the lightning strike, the meteor and its explosion, the laser link's line, the
spike ball with its smoke and its hit effect, from primitive parts and particle bursts.

Everything sits on "Ignore Raycast" so the player's laser passes through it; the effects remove
themselves (AutoDestroy) once they have played out. The bonus entries that name these templates
are written by make_bonus_offer.py.
"""
import math

import content
from make_powers import burst, swirl, lifetime, mesh
from make_props import impact

PATH = "Bonuses/Powers/"
IGNORE = "Ignore Raycast"

MATERIALS = {
    "HoleCore": {"color": "#0B0716", "lit": False},
    "HoleRim": {"color": [0.35, 0.15, 0.75, 0.85], "emission": [0.3, 0.1, 0.7, 1], "mode": "Transparent",
                "lit": False},
    "Bolt": {"color": [1.0, 0.97, 0.7, 1], "emission": [1.0, 0.9, 0.4, 1], "lit": False},
    "Rock": {"color": "#B8452A", "emission": "#5A1A08"},
    "Ember": {"color": "#FFB23F", "emission": "#FF7A1A", "lit": False},
    "Steel": {"color": "#7A8396"},
    "Spike": {"color": "#D6DCE8", "emission": "#20242E"},
}


def write(name, node):
    content.write(PATH + name + ".json", node, indent=1)


def mat(name):
    return PATH + "Materials/" + name


def ignore(node):
    """Puts a node and all below it on the layer the laser does not see."""
    node["layer"] = IGNORE
    for child in node.get("children", []):
        ignore(child)
    return node


def black_hole():
    # Grows from nothing to three times this size: a dark rim on the floor round a black core,
    # with a purple swirl drawn in; its trigger then reaches 1.5 units.
    write("BlackHole", ignore({"name": "BlackHole", "components": [
        {"type": "BlackHoleBehaviour", "fields": {"_collider": "#:SphereCollider"}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.5, "center": [0, 0.3, 0]}}],
        "children": [
            mesh("Rim", "Cylinder", mat("HoleRim"), pos=(0, 0.02, 0), scale=(1, 0.01, 1)),
            mesh("Core", "Sphere", mat("HoleCore"), pos=(0, 0.35, 0), scale=(0.45, 0.45, 0.45)),
            {"name": "Swirl", "transform": {"position": [0, 0.35, 0]},
             "components": [swirl(0.6, 1.2, 80, [0.7, 0.35, 1.0])]}]}))


def lightning():
    # A jagged bolt from the sky down to the strike point, a flash and sparks at its foot.
    points = [(0, 9), (0.5, 7), (-0.3, 5), (0.4, 3), (-0.2, 1.5), (0, 0)]
    segments = []
    for i, ((x0, y0), (x1, y1)) in enumerate(zip(points, points[1:])):
        length = math.hypot(x1 - x0, y1 - y0)
        tilt = math.degrees(math.atan2(x1 - x0, y1 - y0))
        segments.append(mesh("Bolt%d" % i, "Cube", mat("Bolt"), pos=((x0 + x1) / 2, (y0 + y1) / 2, 0),
                             scale=(0.08, length, 0.08), rot=(0, 0, tilt)))
    write("FxLightning", ignore({"name": "FxLightning", "components": [
        burst(50, 8.0, 0.3, 0.5, [1.0, 0.95, 0.6], [1.0, 0.7, 0.2], radius=0.3, gravity=0.5),
        lifetime(0.6)],
        "children": segments + [
            {"name": "Flash", "components": [burst(20, 3.0, 1.2, 0.25, [1.0, 1.0, 0.9], [0.9, 0.9, 1.0])]}]}))


def meteor():
    # Falls on its own body, setting off on the first touch of anything but another meteor.
    write("Meteor", ignore({"name": "Meteor", "components": [
        {"type": "MeteorBehaviour", "fields": {"_startSpeed": 10, "_fxExplosion": PATH + "MeteorExplosion"}},
        {"type": "Rigidbody", "fields": {"mass": 5, "isKinematic": False, "useGravity": True}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.5}},
        # One that misses every step falls on into the void; it goes before long.
        lifetime(8.0)],
        "children": [
            mesh("Rock", "Sphere", mat("Rock"), scale=(0.95, 0.9, 0.95)),
            mesh("Glow", "Sphere", mat("Ember"), pos=(0, 0.15, 0), scale=(0.7, 0.75, 0.7)),
            {"name": "Trail", "components": [{"type": "ParticleSystem", "fields": {
                "duration": 1.0, "looping": True, "playOnAwake": True,
                "startLifetime": {"min": 0.3, "max": 0.6}, "startSpeed": {"min": 0.5, "max": 1.5},
                "startSize": {"min": 0.4, "max": 0.8},
                "startColor": {"colorKeys": [{"time": 0, "color": [1.0, 0.8, 0.3, 1]},
                                             {"time": 1, "color": [1.0, 0.3, 0.1, 1]}],
                               "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 1}]},
                "colorOverLifetime": {"colorKeys": [{"time": 0, "color": [1, 1, 1, 1]},
                                                    {"time": 1, "color": [1, 1, 1, 1]}],
                                      "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]},
                "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
                "gravityModifier": 0.0, "rateOverTime": 60, "maxParticles": 120, "shape": "Sphere",
                "shapeRadius": 0.5, "simulationSpace": "World"}}]}]}))


def meteor_explosion():
    explosion = {"name": "MeteorExplosion", "components": [
        burst(90, 8.0, 0.7, 0.8, [1.0, 0.75, 0.25], [0.9, 0.2, 0.05], radius=0.6, gravity=0.6),
        # Five of them land one after another: a light shake each.
        lifetime(2.0)] + impact("Light"),
        "children": [
            {"name": "Smoke", "components": [burst(24, 2.0, 0.9, 1.2, [0.45, 0.4, 0.4], [0.25, 0.25, 0.25],
                                                   radius=0.8, gravity=-0.2)]},
            {"name": "Flash", "components": [burst(12, 1.5, 2.0, 0.25, [1.0, 0.95, 0.7], [1.0, 0.6, 0.2])]}]}
    write("MeteorExplosion", ignore(explosion))


def link_line():
    # The bonus gives it its colour and follows both enemies with it.
    write("LinkLine", ignore({"name": "LinkLine", "components": [
        {"type": "LineRenderer", "fields": {"useWorldSpace": True, "widthMultiplier": 0.08}}]}))


def spike_ball():
    # Rides on its host at the body's middle and hides it: a steel core bristling with spikes
    # in six directions and eight diagonals. The core and its spikes are what spins.
    spikes = []
    directions = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)] + [
        (x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
    for i, d in enumerate(directions):
        n = math.sqrt(sum(c * c for c in d))
        x, y, z = (c / n for c in d)
        # A cone points up its Y axis: turn Y onto the direction.
        pitch = math.degrees(math.acos(max(-1.0, min(1.0, y))))
        yaw = math.degrees(math.atan2(x, z))
        spikes.append(mesh("Spike%d" % i, "Cone", mat("Spike"), pos=(x * 0.95, y * 0.95, z * 0.95),
                           scale=(0.34, 0.6, 0.34), rot=(pitch, yaw, 0)))
    write("SpikeBall", ignore({"name": "SpikeBall", "transform": {"position": [0, 1.0, 0]}, "components": [
        {"type": "SpikeBallBehaviour", "fields": {"_fx": PATH + "SpikeHit", "_rollTransform": "#Roll"}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.05}}],
        "children": [{"name": "Roll", "children": [
            mesh("Core", "Sphere", mat("Steel"), scale=(1.8, 1.8, 1.8))] + spikes}]}))


def spike_smoke():
    write("SpikeSmoke", ignore({"name": "SpikeSmoke", "components": [
        burst(40, 2.5, 0.8, 1.0, [0.85, 0.85, 0.9], [0.5, 0.5, 0.55], radius=0.9, gravity=-0.3),
        lifetime(2.0)]}))


def spike_hit():
    write("SpikeHit", ignore({"name": "SpikeHit", "components": [
        burst(40, 7.0, 0.3, 0.6, [1.0, 0.9, 0.5], [0.9, 0.15, 0.1], radius=0.2, gravity=1.0),
        lifetime(1.5)]}))


def main():
    for name, fields in MATERIALS.items():
        write("Materials/" + name, {"type": "Material", "fields": fields})
    black_hole()
    lightning()
    meteor()
    meteor_explosion()
    link_line()
    spike_ball()
    spike_smoke()
    spike_hit()


if __name__ == "__main__":
    main()
