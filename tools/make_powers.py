#!/usr/bin/env python3
"""Writes the enemies' power templates under assets/Resources/Powers: the pulse, the attraction
field, the energy ball, the head burst, the ally pop, the two allies with their animator, and the
spinner's blade, from primitive parts and particle bursts.

Effects sit on "Ignore Raycast" so the player's laser passes through them, and remove
themselves (AutoDestroy) once they have played out. The allies reuse the humanoid rig and clips.
"""
import content
import make_enemies

IGNORE = "Ignore Raycast"

MATERIALS = {
    "Ball": {"color": [0.45, 0.85, 1.0, 0.85], "emission": [0.3, 0.7, 1.0, 1], "mode": "Transparent",
             "lit": False},
    "AllyBody": {"color": "#3FBF5A"},
    "AllyBodyDark": {"color": "#2A8A8A"},
    "AllySkin": {"color": "#D8F5D0", "emission": "#1F5A2A"},
    "Blade": {"color": [0.85, 0.9, 1.0, 1], "emission": [0.25, 0.3, 0.45, 1]},
}


def write(name, node):
    content.write("Powers/" + name + ".json", node, indent=1)


def mat(name):
    return "Powers/Materials/" + name


def gradient(rgb, end=None, fade=True):
    end = end or rgb
    return {"colorKeys": [{"time": 0, "color": rgb + [1]}, {"time": 1, "color": end + [1]}],
            "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0 if fade else 1}]}


def shrink():
    return {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}


def burst(count, speed, size, life, rgb, end=None, radius=0.2, gravity=0.0, play=True, shape="Sphere",
          angle=25):
    """A one-shot spray of particles leaving the shape at once."""
    return {"type": "ParticleSystem", "fields": {
        "duration": 0.3, "looping": False, "playOnAwake": play,
        "startLifetime": {"min": life * 0.6, "max": life}, "startSpeed": {"min": speed * 0.5, "max": speed},
        "startSize": {"min": size * 0.6, "max": size}, "startColor": gradient(rgb, end, fade=False),
        "colorOverLifetime": gradient([1, 1, 1], fade=True), "sizeOverLifetime": shrink(),
        "gravityModifier": gravity, "rateOverTime": 0, "maxParticles": count,
        "bursts": [{"time": 0, "count": count}], "shape": shape, "shapeRadius": radius,
        "shapeAngle": angle, "simulationSpace": "World"}}


def swirl(radius, speed, rate, rgb, play=True):
    """A steady stream of particles drawn in from a shell toward its centre."""
    return {"type": "ParticleSystem", "fields": {
        "duration": 1.0, "looping": True, "playOnAwake": play,
        "startLifetime": {"min": 0.5, "max": radius / speed}, "startSpeed": {"min": -speed, "max": -speed * 0.7},
        "startSize": {"min": 0.15, "max": 0.35}, "startColor": gradient(rgb, [1, 1, 1], fade=False),
        "colorOverLifetime": gradient([1, 1, 1], fade=True), "gravityModifier": 0.0,
        "rateOverTime": rate, "maxParticles": 400, "shape": "Sphere", "shapeRadius": radius,
        "simulationSpace": "Local"}}


def lifetime(seconds):
    return {"type": "AutoDestroy", "fields": {"_delay": seconds}}


def mesh(name, shape, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, extra=None):
    node = {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "materials": [material]}}]}
    if rot:
        node["transform"]["rotation"] = list(rot)
    if extra:
        node["components"] += extra
    return node


def pulse():
    write("Pulse", {"name": "Pulse", "layer": IGNORE, "components": [
        {"type": "PulsePower", "fields": {"radius": 10}},
        burst(90, 14.0, 0.6, 0.7, [0.45, 0.8, 1.0], [0.2, 0.3, 1.0], radius=0.5),
        lifetime(2.0)],
        "children": [{"name": "Ring", "layer": IGNORE, "components": [
            # Faces the camera with the pulse: a disc of sparks opening across the view.
            burst(60, 18.0, 0.45, 0.55, [1.0, 1.0, 1.0], [0.45, 0.8, 1.0], radius=0.3, shape="Cone",
                  angle=89)]}]})


def attract():
    write("Attract", {"name": "Attract", "layer": IGNORE, "components": [
        {"type": "AttractPower", "fields": {"radius": 10}},
        swirl(4.0, 6.0, 120, [0.75, 0.4, 1.0]),
        lifetime(3.5)],
        "children": [mesh("Core", "Sphere", mat("Ball"), scale=(0.5, 0.5, 0.5))]})


def energy_ball():
    write("Genkidama", {"name": "Genkidama", "layer": IGNORE, "components": [
        {"type": "Genkidama", "fields": {"Vortex": "#Vortex:ParticleSystem",
                                         "Explosion": "#Explosion:ParticleSystem"}},
        {"type": "AttractPower", "fields": {"radius": 12}},
        {"type": "PulsePower", "fields": {"radius": 10}}],
        "children": [
            # The ball goes out with its swirl when it bursts.
            {"name": "Vortex", "layer": IGNORE, "components": [swirl(3.0, 5.0, 90, [0.4, 0.8, 1.0], play=False)],
             "children": [mesh("Ball", "Sphere", mat("Ball"), scale=(1.2, 1.2, 1.2))]},
            {"name": "Explosion", "layer": IGNORE,
             "components": [burst(160, 16.0, 0.8, 1.2, [0.7, 0.95, 1.0], [0.2, 0.4, 1.0], radius=0.6,
                                  play=False)]}]})


def head_burst():
    write("FxExplodeHead", {"name": "FxExplodeHead", "layer": IGNORE, "components": [
        {"type": "PulsePower", "fields": {"radius": 6}},
        burst(70, 9.0, 0.35, 0.8, [0.9, 0.1, 0.1], [0.4, 0.0, 0.0], radius=0.15, gravity=1.0),
        lifetime(1.5)],
        "children": [{"name": "Flash", "layer": IGNORE,
                      "components": [burst(30, 5.0, 0.9, 0.35, [1.0, 0.85, 0.5], [1.0, 0.4, 0.1])]}]})


def ally_pop():
    write("FxPopAlly", {"name": "FxPopAlly", "layer": IGNORE, "components": [
        burst(60, 6.0, 0.4, 0.8, [0.5, 1.0, 0.55], [1.0, 1.0, 1.0], radius=0.6, gravity=-0.3),
        lifetime(1.5)]})


def ally_controller():
    clips = "Animations/Humanoid/"
    write("AllyController", {
        "parameters": {"Run": "float"},
        "layers": [{"name": "Base", "default": "Move", "states": {
            "Move": {"blend": "Run", "motions": [{"clip": clips + "Idle", "threshold": 0},
                                                 {"clip": clips + "Run", "threshold": 4}]}},
            "transitions": []}]})


def big_ally_controller():
    """The big ally's steps shake the camera a little: its run is the humanoid's, with each
    footstep also calling for the mini shake."""
    run = content.read("Animations/Humanoid/Run.json")
    steps = [e["time"] for e in run.get("events", []) if e["function"] == "FootStep"]
    run["events"] = run.get("events", []) + [{"time": t, "function": "CamShakeMini"} for t in steps]
    write("AllyBigRun", run)
    write("AllyBigController", {
        "parameters": {"Run": "float"},
        "layers": [{"name": "Base", "default": "Move", "states": {
            "Move": {"blend": "Run", "motions": [{"clip": "Animations/Humanoid/Idle", "threshold": 0},
                                                 {"clip": "Powers/AllyBigRun", "threshold": 4}]}},
            "transitions": []}]})


def ally(name, body, speed, scale=1.0, controller="Powers/AllyController", extra=()):
    root = {
        "name": name,
        "layer": IGNORE,
        "components": [
            {"type": "Rig", "fields": {"description": make_enemies.RIG}},
            {"type": "AllyIA"},
            {"type": "NavMeshAgent", "fields": {
                "speed": speed, "angularSpeed": 720, "acceleration": 20, "stoppingDistance": 0,
                "radius": 0.35 * scale, "height": 1.8 * scale}},
            # Kinematic: the agent walks it; its trigger is what ends the enemies it reaches.
            {"type": "Rigidbody", "fields": {"mass": 70, "isKinematic": True}},
            {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.5, "height": 1.8,
                                                   "center": [0, 0.9, 0]}},
            {"type": "Animator", "fields": {"controller": controller}},
            {"type": "SkinnedMeshRenderer", "fields": {"partsFromRig": True,
                                                       "materials": [mat(body), mat("AllySkin")]}},
        ] + list(extra),
        "children": make_enemies.body_tree(),
    }
    if scale != 1.0:
        root["transform"] = {"scale": [scale, scale, scale]}
    write(name, root)


def spinner_blade():
    """A blade that pops out of a spinning enemy; what it touches dies as from the spinner's end."""
    write("SpinnerBlade", {"name": "SpinnerBlade", "layer": IGNORE, "components": [
        {"type": "Kill", "fields": {"fx": "Fx/Hit", "ejection": True, "force": 1000}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.65, 0], "size": [0.16, 1.1, 0.12]}}],
        "children": [mesh("Blade", "Cube", mat("Blade"), pos=(0, 0.65, 0), scale=(0.12, 1.1, 0.03)),
                     mesh("Guard", "Cube", "Materials/Gold", pos=(0, 0.08, 0), scale=(0.3, 0.05, 0.07))]})


def main():
    for name, fields in MATERIALS.items():
        write("Materials/" + name, {"type": "Material", "fields": fields})
    pulse()
    attract()
    energy_ball()
    head_burst()
    ally_pop()
    ally_controller()
    ally("Ally", "AllyBody", speed=5.0)
    big_ally_controller()
    ally("AllyBig", "AllyBodyDark", speed=4.0, scale=1.3, controller="Powers/AllyBigController",
         extra=[{"type": "ImpactCamShake", "fields": {"oneTimeOnly": False}}])
    spinner_blade()


if __name__ == "__main__":
    main()
