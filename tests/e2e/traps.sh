# The trap kit on the real game: each case rides a copy of the trap yard with the rider placed just
# before one trap, so that only that trap meets him.
source "$(dirname "$0")/lib.bash"

# yard NAME RIDER_X [EDIT]: a copy of the assets whose TrapYard starts the rider at RIDER_X; EDIT
# is Python run on the scene dict `d` (and `T`, the placed templates by name).
yard() {
    local dir="$WORK/$1_assets"
    cp -r "$ASSETS" "$dir"
    python3 - "$dir/scenes/TrapYard.json" "$2" "${3:-}" <<'PY'
import json, sys
path, x, edit = sys.argv[1], float(sys.argv[2]), sys.argv[3]
d = json.load(open(path))
T = {e.get("name"): e for e in d["entities"]}
T["SegwayGuy"]["position"] = [x, 0.4]
exec(edit)
json.dump(d, open(path, "w"))
PY
    echo "$dir"
}
play() { # play OUT ASSETS INPUT ARGS...
    local out="$1" assets="$2" input="$3"
    shift 3
    run_game 0 "$out" --headless --assets "$assets" --scene TrapYard --seed 5 --trace --input "$input" "$@"
}
count() { grep -cxF -- "$2" "$1" || true; }

printf '0.5 key-down Right\n' >"$WORK/right.txt"
printf '# stand still\n' >"$WORK/still.txt"

# An arrow from the turret sticks in the rider and bleeds; with blood off arrows are counted, a
# head hit as two, and the count passing five kills.
a=$(yard arrows 66 'T["ArrowTurret"]["position"] = [61, 0.4]')
play "$WORK/arrow" "$a" "$WORK/still.txt" --run-for 4
grep -q '^arrow stuck in ' "$WORK/arrow" || fail "no arrow stuck in the rider"
grep -Eq '^trace active SegwayGuy/.*/Arrow/Tail/Blood true$' "$WORK/arrow" || fail "a stuck arrow does not bleed"
grep -qxF "trace sound Arrow_Hit_Player" "$WORK/arrow" || fail "no hit sound"
# Aimed at the head from level with it, with a muzzle point far out so the shots barely spread:
# head arrows count two each, so the count passes five before the sixth arrow.
h=$(yard heads 66 'T["ArrowTurret"]["position"] = [61, 1.14]; T["ArrowTurret"]["overrides"] = {"Head": {"Call_Prefab_AddForce": {"time_to_Fire": [1, 1]}}, "Head/Muzzle": {"position": [-60, 0]}}; T["SegwayGuy"]["overrides"] = {"Body/AimPoint": {"position": [0.1, 0.76]}}')
play "$WORK/count" "$h" "$WORK/still.txt" --run-for 8 --blood off
python3 - "$WORK/count" <<'PY' || fail "arrow count"
import sys
lines = [l.strip() for l in open(sys.argv[1])]
assert "Arrow killed me" in lines, "never killed by arrows"
kill = lines.index("Arrow killed me")
hits = [l[len("arrow stuck in "):] for l in lines if l.startswith("arrow stuck in ")]
total, fatal = 0, None
for i, part in enumerate(hits):
    total += 2 if part == "Head" else 1
    if total > 5 and fatal is None:
        fatal = i
assert fatal is not None, f"killed after {hits}"
assert "Head" in hits[:fatal], f"no head hit before the fatal arrow: {hits}"
before = sum(1 for l in lines[:kill] if l.startswith("arrow stuck in "))
assert before in (fatal, fatal + 1), f"killed after {before} arrows, the count passed 5 at arrow {fatal + 1}: {hits}"
assert lines.count("Arrow killed me") == 1
PY

# A lift carries the rider up.
l=$(yard lift 36 'T["Lift"]["overrides"] = {"Points/Top": {"position": [0, 3]}, "": {"ThangMay": {"speed": 0.8}}}')
play "$WORK/lift" "$l" "$WORK/still.txt" --run-for 3.5
python3 - "$WORK/lift" <<'PY' || fail "the lift did not carry the rider"
import sys
ys = [float(l.split()[3]) for l in open(sys.argv[1]) if l.startswith("trace rider ")]
# The trace follows the torso, about 1.5 m above the ground when the rider stands; the platform
# climbs 0.8 m a second up to 3 m.
assert len(ys) == 3 and ys[0] < ys[1] < ys[2] and ys[2] > 3.6, ys
PY
expect_no_line "$WORK/lift" "Gameover"

# A lift that comes down on a rider standing under it crushes him where he stands: he dies, and
# nothing of him is driven into the ground beneath.
c=$(yard crush 36 'T["Lift"]["overrides"] = {"Platform": {"position": [0, 3.2]}}')
play "$WORK/crush" "$c" "$WORK/still.txt" --run-for 3
expect_line "$WORK/crush" "Gameover"
python3 - "$WORK/crush" <<'PY' || fail "the lift buried the rider"
import sys
ys = [float(l.split()[3]) for l in open(sys.argv[1]) if l.startswith("trace rider ")]
assert len(ys) == 3 and min(ys) > 0, ys
PY

# The retracting spikes click once for each rider part that passes their switch (all fifteen).
s=$(yard spikes 18.5 'T["SwingingBlade"]["position"] = [-30, 3]; T["RetractingSpikes"]["overrides"] = {"Switch": {"BoxCollider": {"size": [0.4, 4], "offset": [0, 2]}}}')
play "$WORK/spikes" "$s" "$WORK/right.txt" --run-for 3
n=$(count "$WORK/spikes" "trace sound PingPing")
[ "$n" = 15 ] || fail "the switch clicked $n times for a rider of 15 parts"

# A collapsing bar falls when the rider crosses its trigger, and the rider with it.
c=$(yard bar 24.6)
printf '0.5 key-down Right\n1.3 key-up Right\n' >"$WORK/onto_bar.txt"
play "$WORK/bar" "$c" "$WORK/onto_bar.txt" --run-for 3
expect_line "$WORK/bar" "trace sound broken"
python3 - "$WORK/bar" <<'PY' || fail "the rider did not fall with the bar"
import sys
ys = [float(l.split()[3]) for l in open(sys.argv[1]) if l.startswith("trace rider ")]
# The torso rides about 1.5 m above the ground; the bar drops into a pit 1.2 m deep.
assert ys[0] > 1.3 and min(ys) < 1.0, ys
PY

# A homing mine glides to the rider and explodes.
m=$(yard mine 69)
play "$WORK/mine" "$m" "$WORK/still.txt" --run-for 4
expect_line "$WORK/mine" "trace active HomingMine/Mine/Explosion true"
expect_line "$WORK/mine" "trace sound explosion"
expect_line "$WORK/mine" "Gameover"
echo "traps: ok"
