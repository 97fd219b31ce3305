#!/usr/bin/env python3
"""Writes the enemy templates under assets/Resources/Enemies from the humanoid rig.

The body's rig parts are written into each template (rather than built when the enemy wakes)
so that references to the head, the carry socket and the weapon socket resolve, and so that
the weapons can sit in the hand socket. The ragdoll's parts are left to its rig, built at the
death, so the body's renderer, which takes every rig part below the enemy, draws only the body. Weapon templates under assets/Resources/Weapons are
nested in the socket when they exist; the holder's list is indexed by weapon type.
"""
import json, os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources")
OUT = os.path.join(ROOT, "Enemies")
RIG = "Rigs/Humanoid"
CONTROLLER = "Animations/Humanoid/Controller"
# Index = the holder's weapon type value; entry 0 is "no weapon".
WEAPONS = ["", "Axe", "Bow", "Mass", "Spear0", "Spear1", "Sword"]
DEFAULT_LAYER_MASK = 1
POWERS = "Powers/"
# The spinner's blades, out to either side of the hips, hidden until the spinner shows them.
BLADES = [("SpinBladeL", [-0.3, 0.5, 0], [0, 0, 90]), ("SpinBladeR", [0.3, 0.5, 0], [0, 0, -90])]


def rig_parts():
    with open(os.path.join(ROOT, RIG + ".json")) as f:
        return json.load(f)["parts"]


def part_node(p):
    fields = {}
    for key in ("shape", "size", "radius", "height", "center", "material", "ragdoll"):
        if key in p:
            fields[key] = p[key]
    if "shapeRotation" in p:
        fields["shapeRotation"] = p["shapeRotation"]
    node = {"name": p["name"], "transform": {"position": p.get("position", [0, 0, 0])},
            "components": [{"type": "RigPart", "fields": fields}] if fields else [{"type": "RigPart"}]}
    if "rotation" in p:
        node["transform"]["rotation"] = p["rotation"]
    return node


def body_tree(extra_children=None):
    """The rig's parts as nested nodes; extra_children maps a part name to nodes below it."""
    parts = rig_parts()
    nodes, roots = {}, []
    for p in parts:
        nodes[p["name"]] = part_node(p)
    for p in parts:
        node = nodes[p["name"]]
        parent = p.get("parent")
        (nodes[parent].setdefault("children", []) if parent else roots).append(node)
    for name, children in (extra_children or {}).items():
        nodes[name].setdefault("children", []).extend(children)
    return roots


def holder_takes_fields():
    """Whether the weapon holder registers its list and current weapon yet."""
    path = os.path.join(os.path.dirname(__file__), "..", "Src", "Scripts", "WeaponsHolder.cpp")
    with open(path) as f:
        text = f.read()
    return '.Field("weapons"' in text and '.Field("currentWeapon"' in text


def weapon_nodes(current):
    """The weapons in the hand socket (all but the current one inactive) and the holder's list."""
    nodes, refs = [], []
    for index, name in enumerate(WEAPONS):
        if index == 0:
            refs.append(None)
            continue
        if not os.path.exists(os.path.join(ROOT, "Weapons", name + ".json")):
            return [], []
        # The wielder is the one its own swing never harms.
        nodes.append({"template": "Weapons/" + name, "name": name, "active": name == current,
                      "components": [{"type": "Kill", "fields": {"origin": "#"}}]})
        refs.append("#Pelvis/Spine/ArmR/ForearmR/HandR/WeaponSocket/" + name)
    return nodes, refs


def blade_nodes():
    """The spinner's blades; the wielder is the one they never harm."""
    if not os.path.exists(os.path.join(ROOT, POWERS + "SpinnerBlade.json")):
        return [], []
    nodes = [{"template": POWERS + "SpinnerBlade", "name": name, "active": False,
              "transform": {"position": pos, "rotation": rot},
              "components": [{"type": "Kill", "fields": {"origin": "#"}}]} for name, pos, rot in BLADES]
    return nodes, ["#Pelvis/" + name for name, _, _ in BLADES]


def power_fields():
    """The power templates that exist under Powers/, by the enemy field that holds them."""
    def have(name):
        return os.path.exists(os.path.join(ROOT, POWERS + name + ".json"))
    fields = {field: POWERS + name for field, name in (
        ("FxExplodeHead", "FxExplodeHead"), ("Genkidama", "Genkidama"), ("Pulse", "Pulse"),
        ("Attract", "Attract"), ("FxPopAlly", "FxPopAlly")) if have(name)}
    allys = [POWERS + name for name in ("Ally", "AllyBig") if have(name)]
    if allys:
        fields["allys"] = allys
    return fields


def material(name, color, emission=None, transparent=False):
    fields = {"color": color}
    if emission:
        fields["emission"] = emission
    if transparent:
        fields["mode"] = "Transparent"
    path = os.path.join(OUT, "Materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"type": "Material", "fields": fields}, f, indent=2)
        f.write("\n")
    return "Enemies/Materials/" + name


def enemy(name, body, skin, controlled, boost, weapon, speed, is_runner, scale=1.0, mass=1.0):
    weapons, weapon_refs = weapon_nodes(weapon)
    blades, blade_refs = blade_nodes()
    powers = power_fields()
    if blade_refs:
        powers["_swords"] = blade_refs
    current = weapon if weapons and weapon else "None"
    root = {
        "name": name,
        "tag": "Enemy",
        "layer": "Default",
        "components": [
            {"type": "Rig", "fields": {"description": RIG}},
            {"type": "Enemy", "fields": {
                "range": 3,
                "interactionController": "#:InteractionController",
                "Head": "#Pelvis/Spine/Head",
                "materials": [controlled, skin],
                "lookPoint": "#Pelvis/Spine/Head",
                "ragdoll": "#Ragdoll",
                "mask": DEFAULT_LAYER_MASK,
                "fxBoost": "#FxBoost",
                "fxFall": "Fx/Puff",
                "carryPlace": "#Pelvis/Spine/CarrySocket",
                "isRunner": is_runner} | powers},
            {"type": "AIEnemy", "fields": {"navAgent": "#:NavMeshAgent"}},
            {"type": "NavMeshAgent", "fields": {
                "speed": speed, "angularSpeed": 360, "acceleration": 12, "stoppingDistance": 0.5,
                "radius": 0.35 * scale, "height": 1.8 * scale}},
            # Kinematic while the brain walks it; upright whatever pushes it once dynamic.
            {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True, "constraints": 112}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}},
            {"type": "Animator", "fields": {"controller": CONTROLLER}},
            {"type": "LookAtConstraint", "enabled": False,
             "fields": {"sources": [{"weight": 1}], "upright": True}},
            {"type": "SkinnedMeshRenderer", "fields": {"partsFromRig": True, "materials": [body, skin]}},
            {"type": "WeaponsHolder", "fields": {"weapons": weapon_refs, "currentWeapon": current}}
            if weapons and holder_takes_fields() else {"type": "WeaponsHolder"},
            {"type": "InteractionController"},
            {"type": "EnemySound"},
            # The attack clip's hit shakes the camera, at every attack.
            {"type": "ImpactCamShake", "fields": {"oneTimeOnly": False}},
        ],
        # The body's parts come second: the spinner turns the enemy's second child.
        "children": [
            {"name": "FxBoost", "active": False, "transform": {"position": [0, 1, 0], "scale": [1.6, 2.2, 1.6]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "materials": [boost]}}]},
        ] + body_tree({"WeaponSocket": weapons, "Pelvis": blades}) + [
            {"name": "Ragdoll", "active": False,
             "components": [
                 {"type": "Rig", "fields": {"description": RIG}},
                 {"type": "Ragdoll", "fields": {"active": True}},
                 {"type": "SkinnedMeshRenderer", "fields": {"partsFromRig": True, "materials": [body, skin]}}]},
        ],
    }
    if scale != 1.0:
        root["transform"] = {"scale": [scale, scale, scale]}
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(root, f, indent=1)
        f.write("\n")


def main():
    skin = material("Skin", "#E8B796")
    controlled = material("Controlled", "#8E5BFF", emission="#3A1F80")
    boost = material("Boost", "#FFD54A80", emission="#FFB300", transparent=True)
    enemy("EnemySword", material("BodyRed", "#C8413A"), skin, controlled, boost, "Sword", speed=2.0,
          is_runner=False)
    enemy("EnemyFist", material("BodyOrange", "#E8842C"), skin, controlled, boost, None, speed=2.0,
          is_runner=False)
    enemy("EnemyRunner", material("BodyMagenta", "#E0457B"), skin, controlled, boost, None, speed=3.5,
          is_runner=True, scale=1.25, mass=1.5)


if __name__ == "__main__":
    main()
