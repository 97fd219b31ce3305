#!/usr/bin/env python3
"""Writes the level maps under assets/Resources/Maps (Map0 ... MapN) from the compact
descriptions below, and the step materials they use under Maps/Materials.

A step is described in its own frame: the controller lands 1.5 above its origin facing its
local +z (the step turns it there during the jump), so "ahead" is +z and "right" is +x.
Floors are rectangles (x0, x1, z0, z1) with their top at the step's height; the gaps
between them are holes an enemy falls through. Every enemy stands ahead of the landing point,
facing it, inside the camera's view and beyond its attack range plus two seconds of its
walk; the generator refuses a map that breaks this, and the game's tests check it again on
the running maps.

It also sets the game scene's lowest map of the random choice past the tutorial maps.

Run: python3 tools/make_maps.py   (then commit the maps it writes)
"""
import json, math, os, sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources")
OUT = os.path.join(ROOT, "Maps")

# The enemies' templates with their attack range and walking speed (tools/make_enemies.py).
ENEMIES = {"fist": ("Enemies/EnemyFist", 3.0, 2.0), "sword": ("Enemies/EnemySword", 3.0, 2.0),
           "runner": ("Enemies/EnemyRunner", 3.0, 3.5)}
LANDING_HEIGHT = 1.5
# How far the controller's laser reaches (the player's ray).
LASER_RANGE = 35.0
# The controller's camera (tools/make_gamepads.py) and the reference portrait screen.
CAMERA_OFFSET, CAMERA_PITCH, CAMERA_FOV, ASPECT = (0.0, 1.8, -3.4), 24.0, 60.0, 1248 / 2688
VIEW_MARGIN = 0.85
WALK_SECONDS = 2.0
SLAB = 0.35
# How high a stand lifts an explosive block that a slash must reach.
STAND = 0.7
IGNORE = "Ignore Raycast"
# The slider template's travel along its local x (tools/make_props.py).
SLIDER, SLIDE = "Props/Slider", 2.0

# Pastel tops with a darker side, one pair per step colour.
COLOURS = {"Mint": ("#5FAF86", "#3E7A5B"), "Peach": ("#D98C5F", "#9A5C3A"), "Lilac": ("#8E7BC0", "#5E4F88"),
           "Olive": ("#9DB35A", "#6A7A35"), "Butter": ("#C9B24A", "#8C7A2A"), "Rose": ("#CC7088", "#8E4A5C")}
PALETTE = list(COLOURS)
WOOD, STONE = "Materials/Wood", "Materials/Stone"


# ---- Building blocks of the descriptions ----

def enemy(kind, x, z, name=None):
    return {"kind": kind, "x": x, "z": z, "name": name}


def prop(template, x, z, y=0.0, yaw=0.0, name=None, fields=None, children=None, scale=None):
    """A prop template placed on the step. fields: component type -> overriding fields."""
    return {"template": template, "x": x, "y": y, "z": z, "yaw": yaw, "name": name or template.split("/")[-1],
            "fields": fields or {}, "children": children or [], "scale": scale}


def block(name, x0, x1, z0, z1, y0, y1, mat=STONE):
    """A solid box that is no floor: a rail, a ledge, a ramp's support."""
    return {"block": name, "box": (x0, x1, z0, z1, y0, y1), "mat": mat}


def step(enemies, props=(), floors=None, pos=(0, 0, 0), yaw=0.0, power=None, duration=None, jumps=None):
    return {"enemies": list(enemies), "props": list(props),
            "floors": floors or [(-3.5, 3.5, -2.0, 10.0)], "pos": pos, "yaw": yaw,
            "jump": {k: v for k, v in (("jumpPower", power), ("jumpDuration", duration), ("jumpNb", jumps))
                     if v is not None}}


def call(step_index, name, component, method, arg=None):
    entry = {"target": "#Steps/Step%d/%s:%s" % (step_index, name, component), "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def path(step_index, name):
    return "#Steps/Step%d/%s" % (step_index, name)


def marker(name, pos):
    return {"name": name, "transform": {"position": list(pos)}}


def after(prev, distance, turn=0.0, rise=0.0):
    """A step `distance` ahead of the step `prev` (its position and heading), turned by `turn`."""
    px, py, pz = prev["pos"]
    yaw = prev["yaw"]
    r = math.radians(yaw)
    return (round(px + math.sin(r) * distance, 2), round(py + rise, 2), round(pz + math.cos(r) * distance, 2)), \
        yaw + turn


def world(s, x, z, y=0.0):
    """A point of step s's frame in the map's frame."""
    r = math.radians(s["yaw"])
    px, py, pz = s["pos"]
    return (px + x * math.cos(r) + z * math.sin(r), py + y, pz - x * math.sin(r) + z * math.cos(r))


def landing(s):
    return world(s, 0, 0, LANDING_HEIGHT)


def far_enough(steps, s):
    """Whether every enemy of s lies beyond the laser's reach from every landing before it."""
    for e in s["enemies"]:
        at = world(s, e["x"], e["z"], 0.9)
        if any(math.dist(landing(prev), at) <= LASER_RANGE + 1.0 for prev in steps):
            return False
    return True


def chain(first, *rest):
    """Places each later step ahead of the one before: rest holds (step, distance, turn, rise).
    The distance grows until no landing before it can reach the step's enemies with the laser,
    which takes any enemy it touches and would wake it early."""
    steps = [first]
    for s, distance, turn, rise in rest:
        while True:
            s["pos"], s["yaw"] = after(steps[-1], distance, turn, rise)
            if far_enough(steps, s):
                break
            distance += 1
        steps.append(s)
    return steps


# ---- The maps, in the order of the levels ----
# Each entry: intent (for the people who solve and test them), what wins it, its steps and
# its map fields.

MAPS = []


def level(intent, wins, steps, hide=(), cta=-1, exclude=None):
    MAPS.append({"intent": intent, "wins": wins, "steps": steps, "hide": set(hide), "cta": cta,
                 "exclude": exclude})


ONLY_ARROWS = ("hideAction1", "hideAction2", "hideAction3", "hideAction4")

# 1. Walk: one enemy straight ahead, held by the laser at landing; holding forward walks it off
# the far edge.
level("walk: the enemy is held at landing", "hold forward (W / up) until it falls off the far edge",
      [step([enemy("fist", 0, 7.8)], floors=[(-3.0, 3.0, -2.0, 9.0)])], hide=ONLY_ARROWS)

# 2. Aim: the enemy stands to one side, free; swipe onto it, then walk it off.
level("swipe: the enemies stand to one side, not held", "swipe onto each one, hold forward",
      chain(step([enemy("fist", 1.8, 7.8)], floors=[(-3.0, 3.5, -2.0, 9.0)]),
            (step([enemy("fist", -1.8, 7.8)], floors=[(-3.5, 3.0, -2.0, 9.0)]), 18, 25, 0.5)),
      hide=ONLY_ARROWS)

# 3. Slash: a sword enemy held at landing with an unarmed one just behind it on its left, whose
# walk to the controller passes close beside the swordsman and on in front of its blade.
level("slash: the held swordsman cuts down its neighbour", "slash (J) as the neighbour passes, then walk the "
      "swordsman off; or walk both off one after the other",
      chain(step([enemy("sword", 0, 8.2), enemy("fist", 0.9, 9.6)]),
            (step([enemy("sword", -1.4, 8.0), enemy("sword", 1.4, 8.0)]), 19, -20, 1.0)),
      hide=("hideAction1", "hideAction3", "hideAction4"), cta=0)

# 4. Jump: a low ledge along the far edge that the held enemy hops over.
level("jump: a low ledge guards the far edge; jump (Space) it",
      "hold the enemy, jump (Space) and hold forward over the ledge; or walk it off a side",
      chain(step([enemy("fist", 0, 7.6)],
                 props=[block("Ledge", -3.5, 3.5, 8.8, 9.2, 0.0, 0.35, WOOD)]),
            (step([enemy("sword", -1.2, 7.8), enemy("fist", 1.6, 8.2)],
                  props=[block("Ledge", -3.5, 3.5, 9.0, 9.4, 0.0, 0.35, WOOD)]), 19, 15, -0.5)),
      hide=("hideAction3", "hideAction4"))

# 5. Weapons: an unarmed enemy walks over a weapon on the ground and picks it up.
level("weapons: walk the unarmed enemy back over the sword on the floor to take it",
      "hold the front enemy, down (S) onto the sword, slash the other; or walk both off",
      chain(step([enemy("fist", 0, 8.0), enemy("fist", -1.6, 8.4)],
                 props=[prop("Weapons/LootSword", 0, 6.4)]),
            (step([enemy("fist", 1.4, 8.0), enemy("sword", -1.4, 8.4)],
                  props=[prop("Weapons/LootAxe", 1.4, 6.2), prop("Weapons/LootMass", -2.4, 5.0)]), 19, -25, 0.5)),
      hide=("hideAction3",))


# A trap on an enemy's way is drawn half as big again as the template, so the pit it opens
# stays under the enemy long enough for a held one to reach the switch first.
WIDE_TRAP = 1.5
TRAP_HALF = 0.75


def trap(x, z, size=WIDE_TRAP, name="Trap"):
    return prop("Props/Trap", x, z, name=name, scale=[size, 1.0, size] if size != 1.0 else None)


def on_way(x, z, metres):
    """The point `metres` along the way from (x, z) to the landing point: an enemy standing at
    (x, z) walks straight there once the step lands, so a trap under its feet would be left
    behind in a moment, while one on its way is crossed a while later."""
    d = math.hypot(x, z)
    k = (d - metres) / d
    return round(x * k, 2), round(z * k, 2)


def tnt_on_stand(x, z):
    """An explosive block on a stand that lifts it into a swing's reach: the blade sweeps at the
    height of the hand and above, over a block on the floor."""
    return [block("Stand", x - 0.4, x + 0.4, z - 0.4, z + 0.4, 0.0, STAND),
            prop("Props/Tnt", x, z, y=STAND + 0.4)]


def trap_floor(x, z, half=TRAP_HALF * WIDE_TRAP, area=(-3.5, 3.5, -2.0, 10.0)):
    """Floor rectangles around a trap's pit at (x, z), so what drops through the doors falls."""
    x0, x1, z0, z1 = area
    return [(x0, x1, z0, z - half), (x0, x1, z + half, z1), (x0, x - half, z - half, z + half),
            (x + half, x1, z - half, z + half)]


# How far ahead of an enemy its trap lies: a fist walks 2 a second, a runner 3.5, and a held
# enemy beside the switch needs a second or so of the player's to use it.
FIST_LEAD, RUNNER_LEAD = 3.2, 5.5

# 6. Carry and the switch: a crate to carry, and a switch that opens the trap on the far
# enemy's way.
level("carry and switches: pick up the crate (L); the switch (L) opens the trap on the far enemy's way",
      "hold the front enemy beside the switch, use it (L) at once: the other walks into the pit; walk the first off",
      chain(step([enemy("fist", 0, 7.6), enemy("fist", 2.2, 11.0)],
                 props=[prop("Props/PushSwitch", -0.8, 6.6, yaw=180, name="Switch", fields={
                     "ActivatorInteractable": {"onUse": [call(0, "Trap", "Trap", "Open")]}}),
                        trap(*on_way(2.2, 11.0, FIST_LEAD)), prop("Props/Crate", -2.0, 5.0, y=0.3)],
                 floors=trap_floor(*on_way(2.2, 11.0, FIST_LEAD), area=(-3.5, 3.5, -2.0, 12.4))),
            (step([enemy("sword", 0, 8.0)],
                  props=[prop("Props/Crate", 1.2, 5.5, y=0.3), prop("Props/Crate", -1.6, 6.0, y=0.3)]),
             15, 20, 0.0)),
      hide=("hideAction3",))


def plates_steps():
    s0 = step([enemy("fist", 0, 7.8), enemy("sword", -1.8, 8.6)],
              props=[prop("Props/PressurePlate", 0, 6.0, name="Plate", fields={
                  "Activator": {"onActivate": [call(0, "Bridge", "MovingObject", "Activate")],
                                "onDeactivate": [call(0, "Bridge", "MovingObject", "Deactivate")],
                                "isSwitchButton": True}}),
                     prop("Props/MovingPlatform", 1.0, 10.8, name="Bridge", children=[marker("Out", (3.0, 0, 0))],
                          fields={"MovingObject": {"endPosition": path(0, "Bridge/Out")}})],
              floors=[(-3.5, 3.5, -2.0, 9.8)])
    # Two plates of one group: both pressed together open the trap; each also moves the lift a step.
    group = [path(1, "PlateA:Activator"), path(1, "PlateB:Activator")]
    s1 = step([enemy("fist", -1.3, 7.6), enemy("fist", 1.3, 7.6)],
              props=[prop("Props/PressurePlate", -1.3, 5.8, name="PlateA", fields={"Activator": {
                  "associatedButtons": group[1:], "onAllActivated": [call(1, "Trap", "Trap", "Open")],
                  "onActivate": [call(1, "Lift", "MovingObject", "ActivateStep", 0.5)]}}),
                     prop("Props/PressurePlate", 1.3, 5.8, name="PlateB", fields={"Activator": {
                         "associatedButtons": group[:1], "onAllActivated": [call(1, "Trap", "Trap", "Open")],
                         "onActivate": [call(1, "Lift", "MovingObject", "ActivateStep", 1.0)]}}),
                     trap(0, 8.8, size=1.0),
                     prop("Props/MovingPlatform", -2.5, 10.6, name="Lift", children=[marker("Up", (0, 1.5, 0))],
                          fields={"MovingObject": {"endPosition": path(1, "Lift/Up")}})],
              floors=trap_floor(0, 8.8, half=TRAP_HALF))
    return chain(s0, (s1, 15, 30, 1.0))


# 7. Plates: an enemy on a plate moves a platform; a group of two plates opens a trap.
level("plates: a plate slides the bridge; two plates together open the trap",
      "walk a held enemy onto the plate, or both onto the two plates; walking off the edge still wins",
      plates_steps(), hide=("hideAction3",))


# 8. Falling blocks: a plate drops a block in the enemies' way; another falls by itself.
level("falling blocks: a plate drops a block; another drops at the start",
      "hold the front enemy onto the plate, walk both off the far edge",
      chain(step([enemy("fist", 0, 7.8), enemy("fist", 1.8, 8.4)],
                 props=[prop("Props/PressurePlate", 0, 6.2, name="Plate", fields={
                     "Activator": {"onActivate": [call(0, "Block", "FallingObject", "Activate")]}}),
                        prop("Props/FallingBlock", 2.4, 4.6, y=-0.2, name="Block")]),
            (step([enemy("sword", -1.5, 8.0), enemy("fist", 1.5, 8.0)],
                  props=[prop("Props/FallingBlock", 0, 4.5, y=-0.2, name="Drop",
                              fields={"FallingObject": {"automaticMove": True}})]), 19, -30, 0.5)),
      hide=("hideAction3",))

# 9. Fire and traps: fire burns what walks into it; a switch puts it out or lights it.
level("fire and traps: walk enemies into the flames; the switch lights the second fire and opens a trap",
      "hold each enemy into the fire in front of it; use the switch (L) on the second step, then walk the "
      "swordsman into the pit",
      chain(step([enemy("fist", -1.2, 7.8), enemy("fist", 1.2, 7.8)],
                 props=[prop("Props/Fire", -1.2, 5.0), prop("Props/Fire", 1.2, 5.0, name="Fire2")]),
            (step([enemy("sword", 0, 8.2), enemy("fist", 2.0, 8.4)],
                  props=[prop("Props/Fire", 2.0, 5.2, name="Fire", fields={"FireEmitter": {"startActivated": False}}),
                         prop("Props/PushSwitch", -1.0, 7.0, yaw=180, name="Switch", fields={
                             "ActivatorInteractable": {"onUse": [call(1, "Fire", "FireEmitter", "SwitchState"),
                                                                 call(1, "Trap", "Trap", "Open")]}}),
                         trap(*on_way(0, 8.2, FIST_LEAD))], floors=trap_floor(*on_way(0, 8.2, FIST_LEAD))),
             19, 20, 0.0)),
      hide=("hideAction3",))

# 10. Breakables and explosives: crates and a wall shatter, an explosive block takes its neighbours.
level("breakables: slash the explosive block beside the enemies; crates and walls break",
      "hold the swordsman, slash the red block as the others pass it; or walk them off",
      chain(step([enemy("sword", 0, 8.0), enemy("fist", -1.8, 8.6)],
                 props=[*tnt_on_stand(-1.0, 6.6), prop("Props/BreakableCrate", 1.4, 6.0, y=0.3),
                        prop("Props/BreakableCrate", 2.2, 7.0, y=0.3)]),
            (step([enemy("sword", -1.3, 8.0), enemy("sword", 1.3, 8.0)],
                  props=[prop("Props/BreakableWall", 0, 9.3), *tnt_on_stand(0, 6.4),
                         prop("Props/Tnt", 2.4, 6.0, y=0.4, fields={"TNT": {"_unbreakable": True}})]),
             15, -20, 1.0)),
      hide=("hideAction3",))

# 11. The turret: the held enemy uses the switch and is seated at the gun, which fires ahead.
level("turret: the held enemy uses the switch and mans the turret, which shoots the others",
      "hold the front enemy, walk it to the switch, use it (L); the bullets sweep the lane",
      chain(step([enemy("fist", 0, 7.6), enemy("fist", -1.4, 8.8), enemy("sword", 1.4, 8.8)],
                 props=[prop("Props/Turret", -1.8, 5.0, yaw=90, name="Turret"),
                        prop("Props/PushSwitch", 0.9, 6.6, yaw=180, name="Switch", fields={
                            "ActivatorInteractable": {"onUse": [call(0, "Turret", "Turret", "Fire")]}})],
                 floors=[(-3.5, 3.5, -2.0, 10.2)]),), hide=("hideAction3",))

# 12. The cannon: a plate fires a salvo at the area in front of the landing point.
level("cannon: an enemy on the plate fires the cannon at the area the others cross",
      "hold one enemy onto the plate as the others come near the target; walk the last one off",
      chain(step([enemy("fist", -1.5, 8.0), enemy("sword", 1.5, 8.0)],
                 props=[prop("Props/PressurePlate", -2.8, 3.2, name="Plate", fields={
                     "Activator": {"onActivate": [call(0, "Cannon", "Cannon", "Shoot")], "isSwitchButton": True}}),
                        prop("Props/Cannon", 2.8, 9.4, yaw=180, name="Cannon", children=[marker("Aim", (0, 0, 5.0))],
                             fields={"Cannon": {"shootTarget": path(0, "Cannon/Aim"), "shootDelay": 2.0}})]),
            (step([enemy("fist", 0, 8.0), enemy("fist", 1.8, 8.4)],
                  props=[prop("Props/PressurePlate", 0, 6.0, name="Plate", fields={
                      "Activator": {"onActivate": [call(1, "Cannon", "Cannon", "Shoot")]}}),
                         prop("Props/Cannon", -2.8, 9.4, yaw=180, name="Cannon",
                              children=[marker("Aim", (-2.3, 0, 5.9))],
                              fields={"Cannon": {"shootTarget": path(1, "Cannon/Aim")}})]), 19, 25, 0.5)),
      hide=("hideAction3",))

# 13. Water: a pool in the floor; what falls through it is gone.
level("water: a pool sits in a hole of the floor; walk the enemies into it",
      "hold each enemy into the pool between it and the landing point",
      chain(step([enemy("fist", -1.0, 8.0), enemy("sword", 1.4, 8.2)],
                 props=[prop("Props/Water", 0, 5.0, y=-0.2)],
                 floors=[(-3.5, 3.5, -2.0, 3.0), (-3.5, 3.5, 7.0, 10.0), (-3.5, -2.0, 3.0, 7.0),
                         (2.0, 3.5, 3.0, 7.0)]),
            (step([enemy("runner", 0, 10.6), enemy("fist", -1.8, 8.0)],
                  props=[prop("Props/Water", 0, 14.0, y=-1.5)], floors=[(-3.5, 3.5, -2.0, 12.0)]),
             15, -15, 0.0)), exclude=["METEOR"])

# 14. Spiked balls: the balls wake with the level and drop onto the floor; they kill what they touch.
level("spiked balls: the balls wake at the start; hold enemies into them",
      "walk each enemy into a ball",
      chain(step([enemy("fist", 0, 8.0), enemy("fist", 2.0, 8.4)],
                 props=[prop("Props/SpikeBall", -1.6, 5.8, y=0.5), prop("Props/SpikeBall", 1.6, 5.4, y=0.5)]),
            (step([enemy("sword", -1.4, 8.0), enemy("runner", 0.6, 10.8)],
                  props=[prop("Props/SpikeBall", 0, 6.0, y=0.5), prop("Props/SpikeBall", 2.4, 8.0, y=0.5)],
                  floors=[(-3.5, 3.5, -2.0, 12.0)]), 20, 30, 1.0)))

# 15. Rotators and sliders: a spinning bar and a sliding blade sweep the middle of the step.
level("rotators and sliders: the spinning bar and the sliding blade kill what they sweep",
      "hold each enemy into a blade's sweep; or walk them off the sides",
      chain(step([enemy("fist", -1.2, 8.0), enemy("sword", 1.2, 8.0)],
                 props=[prop("Props/Spinner", 0, 5.2)]),
            (step([enemy("fist", 0, 8.0), enemy("runner", -1.0, 10.6)],
                  props=[prop("Props/Slider", -1.0, 5.0), prop("Props/Spinner", 1.8, 7.0)],
                  floors=[(-3.5, 3.5, -2.0, 12.0)]), 20, -25, 0.5)))

# 16. Heights and headings: four steps that climb, drop and turn, with different jumps.
level("heights and headings: each step higher or lower and turned; jumps of different heights",
      "walk each enemy off its step",
      chain(step([enemy("fist", 0, 7.6)], floors=[(-3.0, 3.0, -2.0, 9.0)]),
            (step([enemy("sword", 1.2, 7.8)], floors=[(-3.0, 3.0, -2.0, 9.0)], power=6, duration=2.4), 17, 60, 3.0),
            (step([enemy("fist", -1.2, 7.8)], floors=[(-3.0, 3.0, -2.0, 9.0)], power=2, duration=1.6), 17, -80, -2.0),
            (step([enemy("runner", 0, 10.4)], floors=[(-3.0, 3.0, -2.0, 11.5)], power=3, jumps=2,
                  duration=2.6), 18, 45, 1.5)))

# 17-25. Combinations, with all three kinds.
level("mix: switch and trap, then fire; three kinds of enemies",
      "use the switch to drop the runner, walk the others into the fire or off",
      chain(step([enemy("fist", 0, 7.6), enemy("runner", 1.8, 10.8)],
                 props=[prop("Props/PushSwitch", -0.8, 6.6, yaw=180, name="Switch", fields={
                     "ActivatorInteractable": {"onUse": [call(0, "Trap", "Trap", "Open")]}}),
                        trap(*on_way(1.8, 10.8, RUNNER_LEAD))],
                 floors=trap_floor(*on_way(1.8, 10.8, RUNNER_LEAD), area=(-3.5, 3.5, -2.0, 12.4))),
            (step([enemy("sword", -1.4, 8.0), enemy("fist", 1.4, 8.0)],
                  props=[prop("Props/Fire", 0, 5.0), prop("Props/BreakableCrate", -2.4, 5.0, y=0.3)]), 20, 20, 0.5)))

level("mix: cannon and explosive blocks",
      "fire the cannon from the plate, set off the blocks with a slash",
      chain(step([enemy("sword", 0, 8.0), enemy("fist", -1.8, 8.4), enemy("runner", 1.6, 10.8)],
                 props=[*tnt_on_stand(-1.2, 6.4), *tnt_on_stand(1.4, 7.0),
                        prop("Props/PressurePlate", 2.6, 5.4, name="Plate", fields={
                            "Activator": {"onActivate": [call(0, "Cannon", "Cannon", "Shoot")]}}),
                        prop("Props/Cannon", -3.0, 10.8, yaw=180, name="Cannon", children=[marker("Aim", (-0.5, 0, 6.0))],
                             fields={"Cannon": {"shootTarget": path(0, "Cannon/Aim")}})],
                 floors=[(-3.5, 3.5, -2.0, 12.0)]),
            (step([enemy("sword", -1.3, 8.0), enemy("sword", 1.3, 8.0)],
                  props=[prop("Props/BreakableWall", -1.5, 9.4), *tnt_on_stand(1.0, 6.0)]), 20, -30, 1.0)))

level("mix: water and sliders",
      "walk the enemies into the pool or the blade's sweep",
      chain(step([enemy("fist", -1.4, 8.0), enemy("sword", 1.4, 8.0)],
                 props=[prop("Props/Slider", -1.0, 5.4), prop("Props/Water", 2.6, 5.0, y=-0.2)],
                 floors=[(-3.5, 0.6, -2.0, 10.0), (0.6, 3.5, -2.0, 3.0), (0.6, 3.5, 7.0, 10.0)]),
            (step([enemy("runner", 0, 10.6), enemy("fist", 2.0, 8.0), enemy("fist", -2.0, 8.0)],
                  props=[prop("Props/Spinner", 0, 6.0)], floors=[(-3.5, 3.5, -2.0, 12.0)]), 20, 35, -1.0)),
      exclude=["SPIKE_BALL", "METEOR"])

level("mix: moving shuttle and plates",
      "ride or dodge the shuttle; press the plates together to open the trap",
      chain(step([enemy("fist", 0, 7.8), enemy("sword", -1.8, 8.4)],
                 props=[prop("Props/MovingPlatform", 2.6, 4.0, name="Shuttle", children=[marker("Far", (0, 0, 5.0))],
                             fields={"MovingObject": {"endPosition": path(0, "Shuttle/Far"), "automaticMove": True,
                                                      "infiniteMovement": True, "movementSpeed": 2.5}})],
                 floors=[(-3.5, 1.5, -2.0, 10.0)]),
            (step([enemy("fist", -1.3, 7.6), enemy("fist", 1.3, 7.6), enemy("runner", 0, 10.8)],
                  props=[prop("Props/PressurePlate", -1.3, 5.8, name="PlateA", fields={"Activator": {
                      "associatedButtons": [path(1, "PlateB:Activator")],
                      "onAllActivated": [call(1, "Trap", "Trap", "Open")]}}),
                         prop("Props/PressurePlate", 1.3, 5.8, name="PlateB", fields={"Activator": {
                             "associatedButtons": [path(1, "PlateA:Activator")],
                             "onAllActivated": [call(1, "Trap", "Trap", "Open")]}}),
                         trap(0, 10.8, size=1.0)],
                  floors=trap_floor(0, 10.8, half=TRAP_HALF, area=(-3.5, 3.5, -2.0, 12.4))), 20, -20, 0.5)))

level("mix: the turret's lane and the falling blocks",
      "man the turret with the held enemy; drop the block with the plate",
      chain(step([enemy("sword", 0, 7.8), enemy("runner", -1.0, 13.0), enemy("fist", -1.8, 8.6)],
                 props=[prop("Props/Turret", -1.8, 5.0, yaw=35, name="Turret"),
                        prop("Props/PushSwitch", -0.9, 6.4, yaw=180, name="Switch", fields={
                            "ActivatorInteractable": {"onUse": [call(0, "Turret", "Turret", "Fire")]}})],
                 floors=[(-3.5, 3.5, -2.0, 14.0)]),
            (step([enemy("fist", -1.4, 8.0), enemy("sword", 1.4, 8.0)],
                  props=[prop("Props/PressurePlate", 0, 6.0, name="Plate", fields={
                      "Activator": {"onActivate": [call(1, "Block", "FallingObject", "Activate")]}}),
                         prop("Props/FallingBlock", 1.2, 5.6, y=-0.2, name="Block"), prop("Props/Fire", -1.4, 5.0)]),
             16, 40, 1.5)))

level("mix: spiked balls and rotators, higher steps",
      "walk enemies into the balls and the bar",
      chain(step([enemy("fist", -1.2, 8.0), enemy("runner", 1.2, 10.8)],
                 props=[prop("Props/SpikeBall", 0, 6.2, y=0.5), prop("Props/Spinner", 1.8, 7.6)],
                 floors=[(-3.5, 3.5, -2.0, 12.0)]),
            (step([enemy("sword", 0, 8.0), enemy("fist", -2.0, 8.2)],
                  props=[prop("Props/Slider", 0, 5.0), prop("Props/BreakableCrate", 2.0, 6.0, y=0.3)],
                  power=6, duration=2.4), 19, -50, 3.0),
            (step([enemy("runner", 0, 10.8), enemy("fist", 1.6, 8.0)],
                  props=[prop("Props/SpikeBall", -1.4, 6.0, y=0.5)], floors=[(-3.5, 3.5, -2.0, 12.0)]),
             16, 60, -2.0)))

level("mix: every trick on three steps",
      "switch the trap, press the plate for the cannon, walk the rest into the water",
      chain(step([enemy("fist", 0, 7.6), enemy("sword", 2.2, 11.0)],
                 props=[prop("Props/PushSwitch", -0.8, 6.6, yaw=180, name="Switch", fields={
                     "ActivatorInteractable": {"onUse": [call(0, "Trap", "Trap", "Open")]}}),
                        trap(*on_way(2.2, 11.0, FIST_LEAD))],
                 floors=trap_floor(*on_way(2.2, 11.0, FIST_LEAD), area=(-3.5, 3.5, -2.0, 12.4))),
            (step([enemy("fist", -1.5, 8.0), enemy("runner", 1.2, 10.8)],
                  props=[prop("Props/PressurePlate", -1.5, 6.0, name="Plate", fields={
                      "Activator": {"onActivate": [call(1, "Cannon", "Cannon", "Shoot")]}}),
                         prop("Props/Cannon", 3.0, 11.2, yaw=180, name="Cannon", children=[marker("Aim", (1.5, 0, 6.0))],
                              fields={"Cannon": {"shootTarget": path(1, "Cannon/Aim")}})],
                  floors=[(-3.5, 3.5, -2.0, 12.0)]), 20, 30, 1.0),
            (step([enemy("sword", -1.4, 8.0), enemy("fist", 1.4, 8.0), enemy("runner", 0, 10.8)],
                  props=[prop("Props/Water", 0, 5.0, y=-0.2), prop("Props/Tnt", -2.4, 6.0, y=0.4)],
                  floors=[(-3.5, 3.5, -2.0, 3.0), (-3.5, 3.5, 7.0, 12.0), (-3.5, -2.0, 3.0, 7.0),
                          (2.0, 3.5, 3.0, 7.0)]), 20, -35, 0.5)))

level("finale: four steps, every kind, every hazard",
      "use what each step offers: fire, blades, the lift plate and the trap switch",
      chain(step([enemy("sword", -1.3, 8.0), enemy("fist", 1.3, 8.0)],
                 props=[prop("Props/Fire", 0, 5.4), prop("Props/BreakableWall", 0, 9.5)]),
            (step([enemy("runner", 0, 10.8), enemy("fist", -1.8, 8.2), enemy("fist", 1.8, 8.2)],
                  props=[prop("Props/Spinner", 0, 6.0), prop("Props/Slider", 1.6, 4.0)],
                  floors=[(-3.5, 3.5, -2.0, 12.0)]), 20, 30, 1.0),
            (step([enemy("sword", 0, 7.8), enemy("runner", -1.6, 10.8)],
                  props=[prop("Props/PressurePlate", 1.6, 6.0, name="Plate", fields={
                      "Activator": {"onActivate": [call(2, "Lift", "MovingObject", "Activate")]}}),
                         prop("Props/MovingPlatform", -1.0, 13.0, name="Lift", children=[marker("Over", (0, 0, 2.0))],
                              fields={"MovingObject": {"endPosition": path(2, "Lift/Over")}}),
                         prop("Props/Tnt", 2.6, 8.0, y=0.4)], floors=[(-3.5, 3.5, -2.0, 12.0)]), 20, -40, 1.0),
            (step([enemy("fist", 0, 7.6), enemy("sword", -1.8, 8.6), enemy("runner", 1.6, 10.8)],
                  props=[trap(*on_way(1.6, 10.8, RUNNER_LEAD)),
                         prop("Props/PushSwitch", -0.8, 6.6, yaw=180, name="Switch", fields={
                             "ActivatorInteractable": {"onUse": [call(3, "Trap", "Trap", "Open")]}}),
                         prop("Props/SpikeBall", -2.6, 5.0, y=0.5)],
                  floors=trap_floor(*on_way(1.6, 10.8, RUNNER_LEAD), area=(-3.5, 3.5, -2.0, 12.4))),
             16, 45, -1.0)), exclude=["BLACK_HOLE"])

level("bonus round: a crowd on one wide step, a pool and two fires",
      "take them one at a time into the fires and the pool",
      chain(step([enemy("fist", -2.0, 8.2), enemy("fist", 0, 7.6), enemy("fist", 2.0, 8.2)],
                 props=[prop("Props/Fire", -2.0, 5.0), prop("Props/Fire", 2.0, 5.0, name="Fire2"),
                        prop("Props/Crate", 0, 4.0, y=0.3)],
                 floors=[(-4.0, 4.0, -2.0, 10.0)]),
            (step([enemy("runner", -1.0, 10.8), enemy("runner", 1.0, 10.8)],
                  props=[prop("Props/Water", 0, 6.0, y=-0.2), prop("Props/SpikeBall", 2.6, 8.0, y=0.5)],
                  floors=[(-3.5, 3.5, -2.0, 4.0), (-3.5, 3.5, 8.0, 12.0), (-3.5, -2.0, 4.0, 8.0),
                          (2.0, 3.5, 4.0, 8.0)]), 20, 20, 0.0)))


# 26. Stand still: the held swordsman waits beside an explosive block among the others; one
# slash sets it off and the blast takes them all. Walking is not needed, so the arrows hide.
level("stand still: one slash at the explosive block takes the whole group",
      "slash (J) at once; nothing else",
      [step([enemy("sword", 0, 8.2), enemy("fist", -1.3, 8.4), enemy("fist", 1.3, 8.4)],
            props=[prop("Props/Tnt", 0, 7.3, y=0.4)])],
      hide=("hideArrows", "hideAction1", "hideAction3", "hideAction4"))


# ---- Checks: what the game's tests also prove on the running maps ----

def camera_view(x, y, z):
    """(horizontal, vertical) tangents of a step-frame point seen by the landed controller's camera."""
    cx, cy, cz = CAMERA_OFFSET
    vx, vy, vz = x - cx, y - (LANDING_HEIGHT + cy), z - cz
    p = math.radians(CAMERA_PITCH)
    depth = vz * math.cos(p) - vy * math.sin(p)
    up = vy * math.cos(p) + vz * math.sin(p)
    return vx / depth, up / depth, depth


def check(index, m):
    half_v = math.tan(math.radians(CAMERA_FOV / 2))
    half_h = half_v * ASPECT
    for si, s in enumerate(m["steps"]):
        for e in s["enemies"]:
            _, attack, speed = ENEMIES[e["kind"]]
            reach = attack + WALK_SECONDS * speed
            d = math.sqrt(e["x"] ** 2 + e["z"] ** 2 + LANDING_HEIGHT ** 2)
            where = "Map%d step %d %s at (%.1f, %.1f)" % (index, si, e["kind"], e["x"], e["z"])
            if d <= reach + 0.1:
                sys.exit("%s is %.2f from the controller, within %.2f" % (where, d, reach))
            for y in (0.0, 1.8):
                h, v, depth = camera_view(e["x"], y, e["z"])
                if depth <= 0 or abs(h) > half_h * VIEW_MARGIN or abs(v) > half_v * VIEW_MARGIN:
                    sys.exit("%s is out of the camera's view" % where)
            on_trap = any(p.get("template") == "Props/Trap" and abs(p["x"] - e["x"]) < 0.7 and abs(p["z"] - e["z"]) < 0.7
                          for p in s["props"])
            if not on_trap and not any(x0 < e["x"] < x1 and z0 < e["z"] < z1 for x0, x1, z0, z1 in s["floors"]):
                sys.exit("%s stands on no floor" % where)


# ---- Writing the templates ----

def material_path(name):
    return "Maps/Materials/" + name


def write_materials():
    for name, (top, side) in COLOURS.items():
        for suffix, colour in (("", top), ("Side", side)):
            full = os.path.join(OUT, "Materials", name + suffix + ".json")
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                json.dump({"type": "Material", "fields": {"color": colour}}, f, indent=2)
                f.write("\n")


def box_node(name, centre, size, mat, collider=True, walkable=False, mesh="Cube"):
    node = {"name": name, "transform": {"position": [round(c, 3) for c in centre],
                                        "scale": [round(s, 3) for s in size]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": [mat]}}]}
    if collider:
        node["components"].append({"type": "BoxCollider", "fields": {"navArea": "Walkable"} if walkable else {}})
    return node


def floor_nodes(floors, colour):
    nodes = []
    for i, (x0, x1, z0, z1) in enumerate(floors):
        cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        # A light top slab that enemies walk on, over a slightly narrower darker body.
        nodes.append(box_node("Floor%d" % i, (cx, -SLAB / 2, cz), (w, SLAB, d), material_path(colour),
                              walkable=True))
        nodes.append(box_node("Side%d" % i, (cx, -SLAB - 0.3, cz), (w - 0.12, 0.6, d - 0.12),
                              material_path(colour + "Side"), collider=False, mesh="RoundedBox"))
    return nodes


def face_controller(x, z):
    return round(math.degrees(math.atan2(-x, -z)), 1)


def step_node(index, s, colour):
    children = floor_nodes(s["floors"], colour)
    children.append(box_node("Pillar", (0, -3.4, 2.0), (1.2, 5.0, 1.2), WOOD, collider=False))
    for p in s["props"]:
        if "block" in p:
            x0, x1, z0, z1, y0, y1 = p["box"]
            children.append(box_node(p["block"], ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                                     (x1 - x0, y1 - y0, z1 - z0), p["mat"]))
            continue
        node = {"template": p["template"], "name": p["name"],
                "transform": {"position": [p["x"], p["y"], p["z"]], "rotation": [0, p["yaw"], 0]}}
        if p["template"] == SLIDER:
            # A slider travels between where it is placed and a point measured from its parent's
            # origin: under a spot of its own it sweeps SLIDE units across that spot.
            node["transform"]["position"] = [0, 0, 0]
            node = {"name": p["name"] + "Spot", "children": [node], "transform": {
                "position": [round(p["x"] - SLIDE / 2, 3), p["y"], p["z"]], "rotation": [0, p["yaw"], 0]}}
        if p["scale"]:
            node["transform"]["scale"] = p["scale"]
        if p["fields"]:
            node["components"] = [{"type": t, "fields": f} for t, f in p["fields"].items()]
        if p["children"]:
            node["children"] = p["children"]
        children.append(node)
    for i, e in enumerate(s["enemies"]):
        children.append({"template": ENEMIES[e["kind"]][0], "name": e["name"] or "Enemy%d" % i,
                         "transform": {"position": [e["x"], 0, e["z"]], "rotation": [0, face_controller(e["x"], e["z"]), 0]}})
    return {"name": "Step%d" % index,
            "transform": {"position": list(s["pos"]), "rotation": [0, s["yaw"], 0]},
            "components": [{"type": "Step", "fields": {"jumpPower": 4} | s["jump"]}],
            "children": children}


def map_doc(index, m):
    fields = {"stepsParent": "#Steps", "activeCharacterCTA": m["cta"]}
    for flag in sorted(m["hide"]):
        fields[flag] = True
    components = [{"type": "Map", "fields": fields}, {"type": "NavMeshSurface"}]
    if m["exclude"]:
        components.append({"type": "ExcludeBonus", "fields": {"bonuses": m["exclude"]}})
    steps = [step_node(i, s, PALETTE[(index + i) % len(PALETTE)]) for i, s in enumerate(m["steps"])]
    return {"name": "Map%d" % index, "components": components, "children": [
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "fields": {"color": [1.0, 0.95, 0.88, 1], "intensity": 1.1}}]},
        {"name": "Steps", "children": steps}]}


# Once every authored level is played, levels are drawn at random from the maps after the two
# tutorial ones.
FIRST_RANDOM_MAP = 2
SCENE = os.path.join(ROOT, "Scenes", "Game.json")


def set_random_range():
    """Sets the ResourcesManager's lowest random map in the game scene, leaving the rest as it is."""
    with open(SCENE) as f:
        scene = json.load(f)
    for root in scene["roots"]:
        for component in root.get("components", []):
            if component.get("type") == "ResourcesManager":
                component.setdefault("fields", {})["ignoreFirstMapRandom"] = FIRST_RANDOM_MAP
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def main():
    set_random_range()
    write_materials()
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.startswith("Map") and old.endswith(".json"):
            os.remove(os.path.join(OUT, old))
    for index, m in enumerate(MAPS):
        check(index, m)
        with open(os.path.join(OUT, "Map%d.json" % index), "w") as f:
            json.dump(map_doc(index, m), f, indent=1)
            f.write("\n")
    if "--list" in sys.argv:
        for index, m in enumerate(MAPS):
            kinds = sorted({e["kind"] for s in m["steps"] for e in s["enemies"]})
            print("Map%d (level %d, %d steps, %s): %s. Wins: %s." % (
                index, index + 1, len(m["steps"]), "/".join(kinds), m["intent"], m["wins"]))


if __name__ == "__main__":
    main()
