#!/usr/bin/env python3
"""Writes a random input script: keys, clicks, held buttons, pointer strokes and fingers (several at
once, some sliding off their buttons, some never lifted), as a player who mashes everything would
give them. The same seed gives the same script.

usage: random_input.py SEED SECONDS SCENE_FILE [TEMPLATES_DIR]

Button names are the entity names found in the scene and in the templates, so that clicks land on
real buttons often enough to change scenes, pause, revive and quit, with a few names that match
nothing at all.
"""
import json
import os
import random
import sys

KEYS = ["Left", "Right", "Up", "Down", "Space", "Z", "C", "Escape", "F3", "F11"]


def names_in(value, out, buttons):
    if isinstance(value, dict):
        name = value.get("name")
        if isinstance(name, str) and name.strip() and "#" not in name:
            out.add(name.strip())
            parts = value.get("components")
            if isinstance(parts, list) and any(isinstance(c, dict) and c.get("type") == "Button" for c in parts):
                buttons.add(name.strip())
        for v in value.values():
            names_in(v, out, buttons)
    elif isinstance(value, list):
        for v in value:
            names_in(v, out, buttons)


def main():
    seed, seconds, scene = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    rng = random.Random(seed)
    names, buttons = set(), set()
    files = [scene]
    if len(sys.argv) > 4:
        for root, _, found in os.walk(sys.argv[4]):
            files += [os.path.join(root, f) for f in found if f.endswith(".json")]
    for path in files:
        try:
            with open(path) as f:
                names_in(json.load(f), names, buttons)
        except (OSError, ValueError):
            pass
    names = sorted(names) + ["NoSuchButton", "Canvas/Nowhere"]
    buttons = sorted(buttons) or names

    def pick():
        # Mostly real buttons, so that runs pause, resume, restart, revive and move between scenes.
        return rng.choice(buttons) if rng.random() < 0.8 else rng.choice(names)

    lines = []
    held = set()
    t = 0.0
    while t < seconds:
        t += rng.expovariate(6.0)  # about six events a second, in bursts
        kind = rng.random()
        stamp = f"{t:.3f}"
        if kind < 0.45:
            key = rng.choice(KEYS)
            if key in held and rng.random() < 0.8:
                lines.append(f"{stamp} key-up {key}")
                held.discard(key)
            else:
                lines.append(f"{stamp} key-down {key}")
                held.add(key)
        elif kind < 0.65:
            lines.append(f"{stamp} click {pick()}")
        elif kind < 0.75:
            name = pick()
            lines.append(f"{stamp} button-down {name}")
            lines.append(f"{t + rng.uniform(0.0, 1.5):.3f} button-up {name}")
        elif kind < 0.87:
            # Fingers on the reference screen (1280x720), mostly where the touch buttons are, up to
            # three at once, with ids that are reused, moves that slide off, and stray lifts.
            for _ in range(rng.randint(1, 3)):
                finger = rng.randint(0, 4)
                if rng.random() < 0.7:
                    x, y = rng.choice([(111, 609), (281, 609), (1164, 604), (999, 619), (839, 619)])
                else:
                    x, y = rng.uniform(-100, 1400), rng.uniform(-100, 800)
                u = t + rng.uniform(0.0, 0.1)
                lines.append(f"{u:.3f} finger-down {finger} {x:.1f} {y:.1f}")
                for _ in range(rng.randint(0, 4)):
                    u += rng.uniform(0.01, 0.3)
                    x += rng.uniform(-120, 120)
                    y += rng.uniform(-120, 120)
                    lines.append(f"{u:.3f} finger-move {finger} {x:.1f} {y:.1f}")
                if rng.random() < 0.9:
                    lines.append(f"{u + rng.uniform(0.0, 2.0):.3f} finger-up {rng.choice([finger, finger, 7])} {x:.1f} {y:.1f}")
        else:
            # A stroke: down, a few moves, up (sometimes never up, as a finger that leaves the glass).
            x, y = rng.uniform(-30, 250), rng.uniform(-15, 40)
            lines.append(f"{stamp} pointer-down {x:.2f} {y:.2f}")
            u = t
            for _ in range(rng.randint(0, 6)):
                u += rng.uniform(0.01, 0.2)
                x += rng.uniform(-5, 5)
                y += rng.uniform(-5, 5)
                lines.append(f"{u:.3f} pointer-move {x:.2f} {y:.2f}")
            if rng.random() < 0.9:
                lines.append(f"{u + 0.02:.3f} pointer-up {x:.2f} {y:.2f}")
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
