#!/usr/bin/env python3
"""Writes the world 2 level scenes (assets/scenes/World2_Level*.json): the father and son's rides.

Each level is a ground line, the traps and tyres placed from templates, and the finish. Run it
again after changing a level:  python3 scripts/templates/world2.py
"""
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
RIDER_Y = 0.36  # the axles above the ground: the tyres rest on it

GROUND = "#7d6a4f"
GROUND_EDGE = "#5e4f3a"
GRASS = "#6dbb4a"
GRASS_DARK = "#4b8f34"
SKY = "#a8dcf0"


def ground(name, pts, depth=-10.0):
    fill = pts + [[pts[-1][0], depth], [pts[0][0], depth]]
    grass = [[x, y - 0.08] for x, y in pts]
    grass2 = [[x, y - 0.24] for x, y in pts]
    return {"name": name, "layer": 9, "components": [
        {"type": "EdgeCollider", "points": pts, "twoSided": True, "friction": 1.0},
        {"type": "Sprite", "shape": "polygon", "color": GROUND, "sortingOrder": -10, "points": fill,
         "outlineColor": GROUND_EDGE, "outlineWidth": 0.08},
        {"type": "Sprite", "shape": "line", "color": GRASS, "sortingOrder": -9, "points": grass, "lineWidth": 0.28},
        {"type": "Sprite", "shape": "line", "color": GRASS_DARK, "sortingOrder": -9, "points": grass2, "lineWidth": 0.06},
    ]}


def saw(n, x, y, scale=1.0, post=0.0):
    e = {"template": "Hazards/Saw", "name": f"Saw_{n}", "position": [x, y]}
    if scale != 1.0:
        e["scale"] = scale
    return e


def spikes(n, x, y, width):
    return {"template": "Hazards/Spikes", "name": f"Spikes_{n}", "position": [x, y],
            "overrides": {"": {"SpikeRow": {"width": width, "height": 0.4}}}}


def tyre(n, x, y, radius=0.45, body=True):
    comps = []
    if body:
        comps.append({"type": "Body", "mass": 40.0, "angularDrag": 2.0})
    comps += [
        {"type": "CircleCollider", "radius": radius, "friction": 1.0, "bounciness": 0.5},
        {"type": "Sprite", "shape": "circle", "color": "#23252b", "radius": radius, "outlineColor": "#0f1012",
         "outlineWidth": 0.05},
        {"type": "Sprite", "shape": "circle", "color": SKY, "radius": radius * 0.45, "outlineColor": "#3a3d44",
         "outlineWidth": 0.05},
    ]
    return {"name": f"Tire_{n}", "tag": "tire", "position": [x, y], "components": comps}


def finish(x, y):
    squares = []
    for i in range(4):
        for j in range(3):
            squares.append({"type": "Sprite", "shape": "rect", "color": "#1c1c1c" if (i + j) % 2 == 0 else "#fafafa",
                            "sortingOrder": 3, "size": [0.3, 0.3], "offset": [0.21 + 0.3 * i, 2.95 - 0.3 * j]})
    return {"name": "FinishArea", "position": [x, y], "components": [
        {"type": "BoxCollider", "size": [2.6, 8], "offset": [1.6, 3.5], "isTrigger": true_()},
        {"type": "Victory_Trigger"},
        {"type": "Sprite", "shape": "rect", "color": "#f4f4f4", "sortingOrder": 2, "size": [0.12, 3.2],
         "offset": [0, 1.6], "outlineColor": "#555555", "outlineWidth": 0.03},
        {"type": "Sprite", "shape": "circle", "color": "#f2c200", "sortingOrder": 3, "radius": 0.12, "offset": [0, 3.25]},
        *squares]}


def claw(n, x, y):
    """A claw hanging 8.5 m above the track at (x, y); it drops to 1.6 m above y."""
    return {"template": "Hazards/DragEnemy", "name": f"Claw_{n}", "position": [x, y + 8.5],
            "overrides": {"Points/Bottom": {"position": [0, -6.9]}}}


def true_():
    return True


def kill_zones(ground_pieces):
    """Kill zones below the ground and 25 m beyond both of its ends."""
    xs = [x for pts in ground_pieces for x, _ in pts]
    top = max(y for pts in ground_pieces for _, y in pts)
    lo, hi = min(xs), max(xs)
    side_y, side_h = round((top + 44) / 2, 2), round(top + 70, 2)
    return [
        {"template": "Hazards/KillZone", "name": "KillZone_Below", "position": [(lo + hi) / 2, -10],
         "scale": [hi - lo + 80, 6]},
        {"template": "Hazards/KillZone", "name": "KillZone_Left", "position": [lo - 25, side_y], "scale": [10, side_h]},
        {"template": "Hazards/KillZone", "name": "KillZone_Right", "position": [hi + 25, side_y], "scale": [10, side_h]},
    ]


def level(n, ground_pieces, traps, finish_at, camera_size=4.4):
    ents = [
        {"template": "Level/LevelCommon", "name": "LevelCommon", "overrides": {"Main Camera": {
            "position": [1, 1.5, -10], "Camera": {"size": camera_size, "background": SKY},
            "CameraFollow1": {"target": "DadSon/BikeBody", "offset": -1.2, "cameraSpeed": 4}}}},
        {"template": "Player/DadSon", "name": "DadSon", "position": [0, RIDER_Y]},
    ]
    ents += [ground(f"Ground_{i + 1}", pts) for i, pts in enumerate(ground_pieces)]
    ents += traps
    ents.append(finish(*finish_at))
    ents += kill_zones(ground_pieces)
    scene = {"physics": {"ignore": [[8, 8], [10, 10], [8, 10]]}, "entities": ents}
    with open(os.path.join(SCENES, f"World2_Level{n}.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def flat_with(points):
    """A ground line from the start wall through the given points."""
    return [[-12, 4], [-11.9, 0]] + points


def main():
    # 1: a gentle ride: two bumps and one short strip of spikes to hop.
    level(1, [flat_with([[14, 0], [17, 0.6], [20, 0], [34, 0], [38, 1.0], [44, 1.0], [48, 0], [64, 0],
                         [80, 3.2], [86, 3.2], [92, 4.4], [112, 4.4]])],
          [saw(1, 27, 3.4), spikes(1, 52, 0, 2.4), claw(1, 66, 0)], (100, 4.4))
    # 2: rolling hills and two strips.
    level(2, [flat_with([[12, 0], [20, 1.2], [28, 1.2], [36, 0], [66, 0], [72, 0.8], [90, 0.8], [96, 1.6], [110, 1.6]])],
          [spikes(1, 30, 1.2, 1.2), spikes(2, 50, 0, 1.2), saw(1, 58, 3.6)], (84, 0.8))
    # 3: a saw low on the track and a tyre lying about.
    level(3, [flat_with([[16, 0], [19, 0.5], [22, 0], [90, 0], [106, 3.2], [112, 3.2], [118, 4.4], [138, 4.4]])],
          [spikes(1, 30, 0, 1.2), saw(1, 50, 0.12, 0.8), tyre(1, 60, -0.3, body=False), spikes(2, 72, 0, 1.2)],
          (126, 4.4))
    # 4: three strips; a saw over the second one punishes a hop too high.
    level(4, [flat_with([[12, 0], [15, 0.5], [18, 0], [100, 0], [116, 3.2], [122, 3.2], [128, 4.4], [148, 4.4]])],
          [spikes(1, 28, 0, 1.6), saw(1, 48, 0.12, 0.8), spikes(2, 66, 0, 1.6), saw(2, 67.1, 4.2),
           tyre(1, 76, -0.3, body=False), spikes(3, 86, 0, 1.6)], (136, 4.4))
    # 5: a heavy tyre lies across the track between the strips: hop it too.
    level(5, [flat_with([[10, 0], [13, 0.5], [16, 0], [116, 0], [132, 3.2], [138, 3.2], [144, 4.4], [164, 4.4]])],
          [spikes(1, 26, 0, 2.0), saw(1, 27.2, 3.6), tyre(1, 46, 0.45), spikes(2, 64, 0, 2.0),
           saw(2, 82, 0.12, 0.8), spikes(3, 100, 0, 2.0)], (152, 4.4))
    # 6: four traps close together.
    level(6, [flat_with([[20, 0], [23, 0.5], [26, 0], [112, 0], [128, 3.2], [134, 3.2], [140, 4.4], [160, 4.4]])],
          [spikes(1, 32, 0, 1.2), saw(1, 46, 0.12, 0.8), spikes(2, 58, 0, 1.2), saw(2, 59, 3.4),
           spikes(3, 72, 0, 1.2), tyre(1, 84, -0.3, body=False), spikes(4, 94, 0, 1.2)], (148, 4.4))
    # 7: five traps; saws over the strips keep the hops low.
    level(7, [flat_with([[14, 0], [17, 0.5], [20, 0], [134, 0], [150, 3.2], [156, 3.2], [162, 4.4], [182, 4.4]])],
          [spikes(1, 28, 0, 2.0), saw(1, 29.1, 3.8), saw(2, 46, 0.12, 0.8), spikes(3, 64, 0, 2.0), saw(3, 65.1, 3.7),
           spikes(4, 82, 0, 2.0), tyre(1, 98, -0.3, body=False), spikes(5, 116, 0, 2.0), saw(4, 117.1, 3.7)], (170, 4.4))
    # 8: the long ride: every trap of the world.
    level(8, [flat_with([[186, 0], [202, 3.2], [208, 3.2], [214, 4.4], [234, 4.4]])],
          [spikes(1, 26, 0, 2.0), saw(1, 42, 0.12, 0.8), spikes(2, 58, 0, 2.0), saw(2, 59.2, 3.7),
           tyre(1, 74, -0.3, body=False), spikes(3, 90, 0, 2.0), saw(3, 106, 0.12, 0.8), spikes(4, 122, 0, 2.0), saw(4, 123.2, 3.7),
           tyre(2, 138, -0.3, body=False), tyre(3, 146, -0.3, body=False), spikes(5, 162, 0, 2.0)], (222, 4.4))

if __name__ == "__main__":
    main()
