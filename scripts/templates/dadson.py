#!/usr/bin/env python3
"""Writes assets/templates/Player/DadSon.json: the father and son on their bicycle.

The rider is laid out here in code because its pose is solved: the legs reach the pedals and the
arms the handlebar, so every joint starts where both of its bodies meet. Run it again after
changing a measure:  python3 scripts/templates/dadson.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates", "Player", "DadSon.json")

INK = "#15161a"
SKIN = "#f0c08a"
SKIN_FAR = "#d9a872"
SHIRT = "#e2574c"
SHIRT_FAR = "#b8443b"
JEANS = "#3b5b92"
JEANS_FAR = "#2d4672"
SHOE = "#2a2a2e"
HAIR = "#6b4226"
FRAME = "#1f9e89"
FRAME_DARK = "#167a6a"
TYRE = "#26272b"
RIM = "#c9ced6"
BOY_SHIRT = "#f2c94c"
BOY_SHORTS = "#4a90d9"
CAP = "#3c6fd1"
WOUND = "#7a0a14"
WOUND_EDGE = "#b3122a"
BLOOD = "#8a0b12"

R_WHEEL = 0.34
BACK_AXLE = (-0.52, 0.0)
FRONT_AXLE = (0.52, 0.0)
BB = (-0.02, -0.02)
CRANK = 0.15
CRANK_START = math.radians(25.0)
HIP = (-0.2, 0.6)
BAR = (0.40, 0.80)
SEAT = (-0.64, 0.40)

TORSO_LEN = 0.56
TORSO_LEAN = -24.0  # degrees: forward over the bars
UPPER_ARM, FOREARM = 0.30, 0.29
THIGH, SHIN = 0.42, 0.42


def v(a, b):
    return [round(a, 4), round(b, 4)]


def rot_to(a, b):
    """Rotation (degrees) that turns an entity's -y axis from a towards b."""
    return round(math.degrees(math.atan2(b[0] - a[0], -(b[1] - a[1]))), 3)


def ik(a, c, l1, l2, bend):
    """Middle joint between a and c for segments l1 and l2; bend +1 puts it left of a->c."""
    dx, dy = c[0] - a[0], c[1] - a[1]
    d = min(math.hypot(dx, dy), l1 + l2 - 1e-4)
    along = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(l1 * l1 - along * along, 0.0))
    ux, uy = dx / d, dy / d
    return (a[0] + ux * along - uy * h * bend, a[1] + uy * along + ux * h * bend)


def to_local(origin, rot_deg, p):
    """p (in the root's frame) in the frame of an entity at origin turned by rot_deg."""
    r = math.radians(rot_deg)
    x, y = p[0] - origin[0], p[1] - origin[1]
    return v(math.cos(r) * x + math.sin(r) * y, -math.sin(r) * x + math.cos(r) * y)


def sprite(shape, color, order, **kw):
    s = {"type": "Sprite", "shape": shape, "color": color, "sortingOrder": order}
    if shape not in ("line",):
        s.setdefault("outlineColor", INK)
        s.setdefault("outlineWidth", 0.016)
    s.update(kw)
    return s


def comp_ref(path, kind, index):
    return {"path": path, "kind": kind, "index": index}


def gush(name, pos, order):
    return {
        "name": name, "active": False, "layer": 10, "position": pos,
        "components": [
            {"type": "Body", "mass": 0.03, "angularDrag": 0.6},
            {"type": "CircleCollider", "radius": 0.035},
            sprite("circle", BLOOD, order, radius=0.045, outlineWidth=0),
        ],
    }


def stump(name, pos, order, radius=0.05):
    return {"name": name, "active": False, "position": pos,
            "components": [sprite("circle", WOUND, order, radius=radius, outlineColor=WOUND_EDGE, outlineWidth=0.012)]}


def pieces(length, width, color, order, count=3, down=True):
    out = []
    step = length / count
    for i in range(count):
        y = -(i + 0.5) * step if down else (i + 0.5) * step
        out.append({
            "name": f"Piece_{i + 1}", "layer": 10, "position": v(0, y), "rotation": -15 + 15 * i,
            "components": [
                {"type": "Body", "mass": 0.05, "angularDrag": 0.6},
                {"type": "BoxCollider", "size": v(width * 0.9, step * 0.9)},
                sprite("roundedRect", color if i % 2 == 0 else WOUND_EDGE, order, size=v(width * 0.9, step * 0.9),
                       corner=min(width, step) * 0.3),
            ],
        })
    return {"name": "Pieces", "active": False, "children": out}


def limb(name, pid, a, b, width, color, order, mass, parent, limits, extra_joints=(), springs=(),
         objShows=(), end_stump=None, tag="ManBody", foot=None):
    """A limb segment from joint a (where it hangs on `parent`) to b."""
    r = rot_to(a, b)
    length = math.dist(a, b)
    sprites = [sprite("capsule", color, order, size=v(width, length + width * 0.6), offset=v(0, -length / 2))]
    if foot:
        sprites.append(sprite("roundedRect", SHOE, order, size=v(0.2, 0.07), offset=to_local(a, r, foot), corner=0.03))
    hinges = [{"type": "HingeJoint", "connectedBody": parent, "useLimits": True,
               "lowerAngle": limits[0], "upperAngle": limits[1]}]
    hinges += list(extra_joints)
    children = [stump("Wound", v(0, -0.01), order + 1, width * 0.45), gush("Gush", v(0, -0.02), order + 1)]
    if end_stump:
        children.append(stump(end_stump, v(0, -length), order + 1, width * 0.45))
    children.append(pieces(length, width, color, order))
    n_sprites = len(sprites)
    part = {
        "type": "BodyPartControll_An", "ID": pid,
        "objShows": [f"Man/{name}/Wound"] + list(objShows),
        "objShows_out": [f"Man/{name}/Gush"],
        "myHingeJoints": [comp_ref(f"Man/{name}", "HingeJoint", i) for i in range(len(hinges))],
        "mySpringJoints": [comp_ref(f"Man/{name}", "SpringJoint", i) for i in range(len(springs))],
        "Part_Parent": f"Man/{name}/Pieces",
        "SpriteRenders_Hide": [comp_ref(f"Man/{name}", "Sprite", i) for i in range(n_sprites)],
        "Collider_Disable": [f"Man/{name}"],
        "Force_Explore_Part_Parent": 14.0,
    }
    return {
        "name": name, "tag": tag, "layer": 8, "position": v(*a), "rotation": r,
        "components": [
            {"type": "Body", "mass": mass, "angularDrag": 1.0},
            {"type": "BoxCollider", "size": v(width * 0.9, length), "offset": v(0, -length / 2), "friction": 0.8},
            *sprites, *hinges, *springs, part,
        ],
        "children": children,
    }, r, length


def build():
    # Pedals and the legs that reach them.
    pedal_l = (BB[0] + CRANK * math.cos(CRANK_START), BB[1] + CRANK * math.sin(CRANK_START))
    pedal_r = (BB[0] - CRANK * math.cos(CRANK_START), BB[1] - CRANK * math.sin(CRANK_START))
    knee_l = ik(HIP, pedal_l, THIGH, SHIN, +1)
    knee_r = ik(HIP, pedal_r, THIGH, SHIN, +1)
    lean = math.radians(TORSO_LEAN)
    neck = (HIP[0] - TORSO_LEN * math.sin(lean), HIP[1] + TORSO_LEN * math.cos(lean))
    shoulder = (HIP[0] - (TORSO_LEN - 0.07) * math.sin(lean), HIP[1] + (TORSO_LEN - 0.07) * math.cos(lean))
    elbow = ik(shoulder, BAR, UPPER_ARM, FOREARM, -1)

    # Torso (0): hinged on the saddle, a spring keeps it upright over the bike.
    torso = {
        "name": "Torso", "tag": "ManBody", "layer": 8, "position": v(*HIP), "rotation": TORSO_LEAN,
        "components": [
            {"type": "Body", "mass": 3.0, "angularDrag": 1.0},
            {"type": "BoxCollider", "size": v(0.26, TORSO_LEN), "offset": v(0, TORSO_LEN / 2), "friction": 0.8},
            sprite("roundedRect", SHIRT, 7, size=v(0.3, TORSO_LEN + 0.06), offset=v(0, TORSO_LEN / 2), corner=0.11),
            sprite("rect", "#c2453c", 7, size=v(0.28, 0.06), offset=v(0, 0.05), outlineWidth=0),
            sprite("roundedRect", JEANS, 7, size=v(0.3, 0.14), offset=v(0, 0.02), corner=0.05),
            {"type": "HingeJoint", "connectedBody": "", "useLimits": True, "lowerAngle": -25, "upperAngle": 20},
            {"type": "SpringJoint", "connectedBody": "", "anchor": v(0, TORSO_LEN),
             "connectedAnchor": v(neck[0], neck[1]), "distance": 0, "frequency": 2.2, "dampingRatio": 0.7},
            {"type": "BodyPartControll_An", "ID": 0, "objShows": [], "objShows_out": [],
             "myHingeJoints": [comp_ref("Man/Torso", "HingeJoint", 0)],
             "mySpringJoints": [comp_ref("Man/Torso", "SpringJoint", 0)],
             "Part_Parent": "Man/Torso/Pieces", "Gameobject_Show": ["Man/Torso/Guts"],
             "SpriteRenders_Hide": [comp_ref("Man/Torso", "Sprite", i) for i in range(3)],
             "Collider_Disable": ["Man/Torso"], "Force_Explore_Part_Parent": 16.0},
        ],
        "children": [
            stump("NeckStump", v(0, TORSO_LEN), 8, 0.065),
            stump("ShoulderStump_R", v(0.02, TORSO_LEN - 0.07), 12, 0.055),
            stump("ShoulderStump_L", v(-0.02, TORSO_LEN - 0.07), 5, 0.05),
            stump("HipStump_R", v(0.02, 0.03), 10, 0.07),
            stump("HipStump_L", v(-0.02, 0.03), 5, 0.065),
            {"name": "Total_Blood_Effect", "active": False, "components": [
                sprite("polygon", BLOOD, 14, outlineWidth=0,
                       points=[v(-0.15, 0.1), v(0.05, 0.02), v(0.19, 0.16), v(0.15, 0.38), v(0.02, 0.52), v(-0.12, 0.4)]),
                sprite("circle", WOUND, 14, radius=0.07, offset=v(0.05, 0.3), outlineWidth=0),
                sprite("circle", BLOOD, 14, radius=0.05, offset=v(0.07, 0.6), outlineWidth=0)]},
            pieces(TORSO_LEN, 0.28, SHIRT, 7, count=4, down=False),
            {"name": "Guts", "active": False, "layer": 10, "position": v(0, 0.25), "components": [
                {"type": "Body", "mass": 0.2, "angularDrag": 0.6},
                {"type": "CircleCollider", "radius": 0.08},
                sprite("circle", "#b5485a", 7, radius=0.09, outlineColor=WOUND)]},
        ],
    }
    torso_rot = TORSO_LEAN

    # Head (1): hinged at the neck; a spring holds it up.
    head = {
        "name": "Head", "tag": "ManBody", "layer": 8, "position": v(*neck), "rotation": 0,
        "components": [
            {"type": "Body", "mass": 0.6, "angularDrag": 3.0},
            {"type": "CircleCollider", "radius": 0.15, "offset": v(0.03, 0.17), "friction": 0.9},
            sprite("circle", SKIN, 9, radius=0.15, offset=v(0.03, 0.17)),
            sprite("polygon", HAIR, 9, points=[v(-0.13, 0.13), v(-0.13, 0.26), v(-0.05, 0.33), v(0.06, 0.34),
                                                v(0.15, 0.29), v(0.17, 0.23), v(0.02, 0.25)]),
            sprite("circle", "#1b1b1b", 9, radius=0.019, offset=v(0.11, 0.2), outlineWidth=0),
            sprite("polygon", HAIR, 9, points=[v(0.05, 0.08), v(0.17, 0.1), v(0.17, 0.13), v(0.07, 0.12)], outlineWidth=0.01),
            sprite("polygon", SKIN, 9, points=[v(0.17, 0.16), v(0.215, 0.135), v(0.17, 0.12)], outlineWidth=0.01),
            {"type": "HingeJoint", "connectedBody": "Man/Torso", "useLimits": True, "lowerAngle": -20, "upperAngle": 20},
            {"type": "SpringJoint", "connectedBody": "Man/Torso", "anchor": v(0.03, 0.32),
             "connectedAnchor": to_local(HIP, torso_rot, (neck[0] + 0.03, neck[1] + 0.32)), "distance": 0,
             "frequency": 3.0, "dampingRatio": 0.6},
            {"type": "BodyPartControll_An", "ID": 1, "objShows": ["Man/Head/Wound", "Man/Torso/NeckStump"],
             "objShows_out": ["Man/Head/Gush"],
             "myHingeJoints": [comp_ref("Man/Head", "HingeJoint", 0)],
             "mySpringJoints": [comp_ref("Man/Head", "SpringJoint", 0)],
             "Part_Parent": "Man/Head/Pieces",
             "SpriteRenders_Hide": [comp_ref("Man/Head", "Sprite", i) for i in range(5)],
             "Collider_Disable": ["Man/Head"], "Force_Explore_Part_Parent": 12.0},
        ],
        "children": [stump("Wound", v(0.02, 0.03), 10, 0.06), gush("Gush", v(0.02, 0.0), 10),
                     pieces(0.3, 0.2, SKIN, 9, down=False)],
    }

    hand_hold = lambda: {"type": "HingeJoint", "connectedBody": "", "anchor": v(0, -FOREARM)}

    def hand_spring(arm_rot):
        return {"type": "SpringJoint", "connectedBody": "", "anchor": v(0, -FOREARM),
                "connectedAnchor": v(*BAR), "distance": 0, "frequency": 5.0, "dampingRatio": 0.7}

    arm_in_l, _, _ = limb("ArmUpper_L", 2, shoulder, elbow, 0.1, SHIRT_FAR, 4, 0.35, "Man/Torso", (-80, 80),
                          objShows=["Man/Torso/ShoulderStump_L"], end_stump="ElbowStump")
    fore_l_rot = rot_to(elbow, BAR)
    arm_out_l, _, _ = limb("ArmLower_L", 3, elbow, BAR, 0.085, SKIN_FAR, 4, 0.25, "Man/ArmUpper_L", (-10, 140),
                           extra_joints=[hand_hold()], springs=[hand_spring(fore_l_rot)],
                           objShows=["Man/ArmUpper_L/ElbowStump"])
    arm_in_r, _, _ = limb("ArmUpper_R", 4, shoulder, elbow, 0.1, SHIRT, 12, 0.35, "Man/Torso", (-80, 80),
                          objShows=["Man/Torso/ShoulderStump_R"], end_stump="ElbowStump")
    arm_out_r, _, _ = limb("ArmLower_R", 5, elbow, BAR, 0.085, SKIN, 12, 0.25, "Man/ArmUpper_R", (-10, 140),
                           extra_joints=[hand_hold()], springs=[hand_spring(fore_l_rot)],
                           objShows=["Man/ArmUpper_R/ElbowStump"])
    for arm in (arm_out_l, arm_out_r):  # a hand at the end of the forearm
        arm["components"].insert(3, sprite("circle", arm["components"][2]["color"], arm["components"][2]["sortingOrder"],
                                           radius=0.055, offset=v(0, -FOREARM)))
    for arm in (arm_out_l, arm_out_r):
        part = arm["components"][-1]
        part["SpriteRenders_Hide"] = [comp_ref(f"Man/{arm['name']}", "Sprite", i) for i in range(2)]

    leg_in_l, _, _ = limb("LegUpper_L", 6, HIP, knee_l, 0.15, JEANS_FAR, 3, 1.1, "Man/Torso", (-150, 150),
                          objShows=["Man/Torso/HipStump_L"], end_stump="KneeStump")
    pedal_hold_l = {"type": "HingeJoint", "connectedBody": "Pedals", "anchor": v(0, -SHIN)}
    leg_out_l, _, _ = limb("LegLower_L", 7, knee_l, pedal_l, 0.12, JEANS_FAR, 3, 0.8, "Man/LegUpper_L", (-170, 5),
                           extra_joints=[pedal_hold_l], objShows=["Man/LegUpper_L/KneeStump"],
                           foot=(pedal_l[0] + 0.04, pedal_l[1] - 0.03))
    leg_in_r, _, _ = limb("LegUpper_R", 8, HIP, knee_r, 0.15, JEANS, 10, 1.1, "Man/Torso", (-150, 150),
                          objShows=["Man/Torso/HipStump_R"], end_stump="KneeStump")
    leg_out_r, _, _ = limb("LegLower_R", 9, knee_r, pedal_r, 0.12, JEANS, 10, 0.8, "Man/LegUpper_R", (-170, 5),
                           objShows=["Man/LegUpper_R/KneeStump"])

    # Right leg hold (10): the right shoe, on the ankle and on the pedal.
    foot_r = {
        "name": "Foot_R", "tag": "ManBody", "layer": 8, "position": v(*pedal_r), "rotation": 0,
        "components": [
            {"type": "Body", "mass": 0.2, "angularDrag": 1.0},
            {"type": "BoxCollider", "size": v(0.18, 0.06), "offset": v(0.04, -0.03)},
            sprite("roundedRect", SHOE, 11, size=v(0.2, 0.07), offset=v(0.04, -0.03), corner=0.03),
            {"type": "HingeJoint", "connectedBody": "Man/LegLower_R", "useLimits": True, "lowerAngle": -40, "upperAngle": 40},
            {"type": "HingeJoint", "connectedBody": "Pedals"},
            {"type": "BodyPartControll_An", "ID": 10,
             "myHingeJoints": [comp_ref("Man/Foot_R", "HingeJoint", 0), comp_ref("Man/Foot_R", "HingeJoint", 1)],
             "SpriteRenders_Hide": [comp_ref("Man/Foot_R", "Sprite", 0)], "Collider_Disable": ["Man/Foot_R"]},
        ],
    }
    return dict(torso=torso, head=head, parts=[arm_in_l, arm_out_l, arm_in_r, arm_out_r, leg_in_l, leg_out_l,
                                               leg_in_r, leg_out_r, foot_r],
                pedal_l=pedal_l, pedal_r=pedal_r)


def wheel(name, pos, tag_sensor):
    spokes = [sprite("line", RIM, 2, points=[v(0, 0), v(R_WHEEL * 0.85 * math.cos(a), R_WHEEL * 0.85 * math.sin(a))],
                     lineWidth=0.012) for a in [i * math.pi / 4 for i in range(8)]]
    comps = [
        {"type": "Body", "mass": 1.2, "angularDrag": 0.3},
        {"type": "CircleCollider", "radius": R_WHEEL, "friction": 1.4},
        sprite("circle", TYRE, 2, radius=R_WHEEL, outlineWidth=0.02),
        sprite("circle", "#3a3d44", 2, radius=R_WHEEL - 0.05, outlineColor=RIM, outlineWidth=0.018),
        *spokes,
        sprite("circle", RIM, 2, radius=0.04),
        {"type": "HingeJoint", "connectedBody": ""},
    ]
    if tag_sensor:
        comps += [{"type": "SoundSource", "clip": "touch", "volume": 0.6},
                  {"type": "CheckForGround", "relativeVelocity_Sound": 5}]
    return {"name": name, "layer": 10, "position": v(*pos), "components": comps}


def frame_children():
    def tube(a, b, w=0.055, color=FRAME, order=4):
        return sprite("line", color, order, points=[v(*a), v(*b)], lineWidth=w)

    def box(a, b, w):
        cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        return {"type": "BoxCollider", "size": v(math.dist(a, b), w), "offset": v(cx, cy),
                "angle": round(math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])), 2), "friction": 0.6}

    head_top = (0.36, 0.62)
    seat_top = (HIP[0] - 0.02, HIP[1] - 0.06)
    return [
        {"name": "BikeBody", "tag": "BikeBody", "layer": 10, "components": [
            box(BACK_AXLE, BB, 0.06), box(BB, seat_top, 0.06), box(seat_top, head_top, 0.06), box(BB, head_top, 0.06),
            box(head_top, FRONT_AXLE, 0.05),
            # The rack's heavy base puts the frame's weight behind the pedals, under the riders,
            # so that a hop lifts the bike level instead of flipping it over backwards.
            dict(box((HIP[0] - 0.1, 0.12), (HIP[0] + 0.35, 0.12), 0.08), density=30.0),
            tube(BACK_AXLE, BB, 0.045, FRAME_DARK), tube(BACK_AXLE, seat_top, 0.045, FRAME_DARK),
            tube(BB, seat_top), tube(seat_top, head_top), tube(BB, head_top),
            tube(head_top, FRONT_AXLE, 0.05, "#9aa3ad"), tube(head_top, BAR, 0.045, "#9aa3ad"),
            tube((BAR[0] - 0.06, BAR[1]), (BAR[0] + 0.06, BAR[1] + 0.01), 0.05, "#2a2a2e", 13),
            tube((BACK_AXLE[0] - 0.05, 0.38), (BACK_AXLE[0] + 0.3, 0.38), 0.04, "#9aa3ad"),
            tube((BACK_AXLE[0] + 0.25, 0.38), BACK_AXLE, 0.03, "#9aa3ad"),
            sprite("polygon", "#2a2a2e", 6, points=[v(HIP[0] - 0.13, HIP[1] - 0.04), v(HIP[0] + 0.09, HIP[1] - 0.03),
                                                    v(HIP[0] + 0.06, HIP[1] - 0.09), v(HIP[0] - 0.12, HIP[1] - 0.09)]),
        ]},
    ]


def pedals(pedal_l, pedal_r):
    ll, rr = to_local(BB, 0, pedal_l), to_local(BB, 0, pedal_r)
    return {
        "name": "Pedals", "tag": "BikeBody", "layer": 8, "position": v(*BB),
        "components": [
            {"type": "Body", "mass": 0.4, "angularDrag": 0.2},
            {"type": "CircleCollider", "radius": 0.05},
            sprite("circle", "#9aa3ad", 5, radius=0.09, outlineColor=INK),
            sprite("line", "#5b626b", 2, points=[v(0, 0), ll], lineWidth=0.03),
            sprite("roundedRect", "#5b626b", 2, size=v(0.1, 0.03), offset=ll, corner=0.01),
            sprite("line", "#5b626b", 11, points=[v(0, 0), rr], lineWidth=0.03),
            sprite("roundedRect", "#5b626b", 11, size=v(0.1, 0.03), offset=rr, corner=0.01),
            {"type": "HingeJoint", "connectedBody": "", "useMotor": True, "maxMotorTorque": 150},
            {"type": "SpringJoint", "connectedBody": "Man/LegLower_L", "anchor": ll,
             "connectedAnchor": v(0, -SHIN), "distance": 0, "frequency": 4.0, "dampingRatio": 0.6},
            {"type": "SpringJoint", "connectedBody": "Man/Foot_R", "anchor": rr, "connectedAnchor": v(0, 0),
             "distance": 0, "frequency": 4.0, "dampingRatio": 0.6},
            {"type": "BodyPartControll_An", "ID": 11,
             "mySpringJoints": [comp_ref("Pedals", "SpringJoint", 0), comp_ref("Pedals", "SpringJoint", 1)]},
        ],
    }


def seat_and_son():
    seat = {
        "name": "Seat", "tag": "BikeBody", "layer": 8, "position": v(*SEAT),
        "components": [
            {"type": "Body", "mass": 0.4, "angularDrag": 1.0},
            {"type": "BoxCollider", "size": v(0.3, 0.06), "offset": v(0, 0.0)},
            sprite("polygon", "#f28c28", 6, points=[v(-0.17, 0.3), v(-0.13, 0.0), v(0.15, 0.0), v(0.16, 0.05),
                                                     v(-0.08, 0.05), v(-0.11, 0.3)]),
            {"type": "HingeJoint", "connectedBody": "", "useLimits": True, "lowerAngle": -2, "upperAngle": 2},
            {"type": "SpringJoint", "connectedBody": "", "anchor": v(-0.14, 0.28),
             "connectedAnchor": v(SEAT[0] - 0.14, SEAT[1] + 0.28), "distance": 0, "frequency": 6.0, "dampingRatio": 0.7},
            {"type": "BodyPartControll_An", "ID": 12,
             "myHingeJoints": [comp_ref("Seat", "HingeJoint", 0)], "mySpringJoints": [comp_ref("Seat", "SpringJoint", 0)]},
        ],
        "children": [
            {"name": "Strap", "position": v(0, 0), "components": [
                sprite("line", "#c8661c", 6, points=[v(-0.12, 0.22), v(-0.05, 0.1)], lineWidth=0.025)]},
        ],
    }
    son_at = (SEAT[0] + 0.02, SEAT[1] + 0.05)
    son = {
        "name": "Son", "tag": "Baby", "layer": 8, "position": v(*son_at),
        "components": [
            {"type": "Body", "mass": 0.8, "angularDrag": 2.0, "gravityScale": 1.0},
            {"type": "CircleCollider", "radius": 0.3, "offset": v(0.0, 0.25), "isTrigger": True},
            {"type": "HingeJoint", "connectedBody": "Seat", "useLimits": True, "lowerAngle": -8, "upperAngle": 8,
             "breakForce": 450},
            {"type": "Son_Controll", "Ahh_Clips": ["cry_son_1", "cry_son_2", "cry_son_3"]},
        ],
        "children": [
            {"name": "SonBody", "tag": "Baby", "layer": 8, "components": [
                {"type": "BoxCollider", "size": v(0.16, 0.26), "offset": v(0.0, 0.16), "friction": 0.8},
                sprite("roundedRect", BOY_SHIRT, 7, size=v(0.18, 0.28), offset=v(0.0, 0.16), corner=0.07),
                sprite("capsule", SKIN, 8, size=v(0.05, 0.17), offset=v(0.07, 0.2)),
            ]},
            {"name": "SonLegs", "tag": "Baby", "layer": 8, "components": [
                sprite("roundedRect", BOY_SHORTS, 7, size=v(0.2, 0.08), offset=v(0.06, 0.03), corner=0.03),
                sprite("capsule", SKIN, 7, size=v(0.05, 0.16), offset=v(0.15, -0.03)),
                sprite("roundedRect", "#d64541", 7, size=v(0.08, 0.04), offset=v(0.17, -0.11), corner=0.015),
            ]},
            {"name": "SonHead", "tag": "Baby", "layer": 8, "components": [
                {"type": "CircleCollider", "radius": 0.1, "offset": v(0.02, 0.4), "friction": 0.8},
                sprite("circle", SKIN, 8, radius=0.1, offset=v(0.02, 0.4)),
                sprite("polygon", CAP, 8, points=[v(-0.085, 0.43), v(-0.06, 0.49), v(0.02, 0.515), v(0.09, 0.48),
                                                   v(0.16, 0.45), v(0.1, 0.435)]),
                sprite("circle", "#1b1b1b", 8, radius=0.014, offset=v(0.075, 0.405), outlineWidth=0),
                sprite("line", "#a0522d", 8, points=[v(0.06, 0.35), v(0.095, 0.36)], lineWidth=0.01),
            ]},
        ],
    }
    return seat, son


def main():
    b = build()
    man_children = [b["torso"], b["head"]] + b["parts"]
    # Body list order: torso, head, arms (inner, outer) left then right, legs left then right.
    names = ["Man/Torso", "Man/Head", "Man/ArmUpper_L", "Man/ArmLower_L", "Man/ArmUpper_R", "Man/ArmLower_R",
             "Man/LegUpper_L", "Man/LegLower_L", "Man/LegUpper_R", "Man/LegLower_R", "Man/Foot_R", "Pedals", "Seat"]
    seat, son = seat_and_son()
    back = wheel("BackTire", BACK_AXLE, True)
    front = wheel("FrontTire", FRONT_AXLE, False)
    root = {
        "//": "Written by scripts/templates/dadson.py; change the script, not this file.",
        "name": "DadSon", "tag": "Player", "layer": 10,
        "components": [
            {"type": "Body", "mass": 6.0, "angularDrag": 2.5},
            {"type": "SoundSource", "clip": "rolling", "loop": True, "playOnEnable": True, "volume": 0.35, "pitch": 0},
            {"type": "WheelsControl", "backTireHinge": "BackTire", "maxBackTireTorque": -1500,
             "WheelsRight_TorqueStep": -22, "WheelsLeft_TorqueStep": 22, "brakeStep": 10, "bikeBody": "",
             "torqueForce_Left": 90, "torqueForce_Right": 150, "bikeBody_AngularVel_Max": 120,
             "isPiderEnable": True, "piderHinge": "Pedals", "speed_Ratio": -0.5, "groundChecker": "BackTire",
             "isJumpEnable": True, "Force_jump": 5000},
        ],
        "children": frame_children() + [back, front, pedals(b["pedal_l"], b["pedal_r"]), seat, son,
                                        {"name": "Man", "tag": "Man", "layer": 8, "components": [
                                            {"type": "PlayerControll_An", "Total_Blood_Effect": "Man/Torso/Total_Blood_Effect",
                                             "Body_out": "Body_out", "bodyList": names,
                                             "Ahh_Clips": ["cry_dad_1", "cry_dad_2", "cry_dad_3", "cry_dad_2",
                                                           "cry_dad_1", "cry_dad_3", "cry_dad_2"],
                                             "ArrowToDie": 5}],
                                         "children": man_children},
                                        {"name": "Body_out", "tag": "Finish"}],
    }
    # Tyre hinges hold on to the frame (the root's body).
    for w in (back, front):
        for c in w["components"]:
            if c["type"] == "HingeJoint":
                c["connectedBody"] = ""
    with open(OUT, "w") as f:
        json.dump(root, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
