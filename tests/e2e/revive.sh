# The revive on World1_Level1: after the Segway rider's death a finished video leads to the marker,
# a drag moves it, and confirming brings a fresh rider there who rides on to the finish; a rider
# revived into a saw dies again and goes straight to the loss. A video that is not watched to its
# end lets the countdown run out, and the loss follows (sooner with blood off).
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"
require_level World1_Level1

# near A B TOLERANCE
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
# expect_at FILE LINE SECONDS: the line is logged at that time, give or take a frame.
expect_at() {
    local at
    at=$(time_of "$1" "$2")
    [ -n "$at" ] || fail "missing line: $2"
    near "$at" "$3" 0.02 || fail "'$2' at $at s, expected at $3 s"
}
DEATH="$INPUTS/world1_level1_death.txt"
# play NAME RESULT INPUT ARGS...: World1_Level1 with the rewarded video forced to RESULT.
play() {
    local name="$1" result="$2" input="$3"
    shift 3
    run_game 0 "$WORK/$name" --headless --assets "$ASSETS" --scene World1_Level1 --log-time --trace --seed 7 \
        --ads-rewarded "$result" --input "$input" --data-dir "$WORK/$name-data" "$@"
}

# When does the rider die, and where does the marker come up once the camera has come to rest?
play probe finished "$DEATH" --run-for 32
died=$(time_of "$WORK/probe" Gameover)
[ -n "$died" ] || fail "the death script did not kill the rider"
expect_line "$WORK/probe" "[$died] trace active LevelCommon/ReviveCanvas/Canvas true"
ask=$(plus "$died" 2.5)
{ cat "$DEATH"; echo "$ask click Btn_Revive"; } >"$WORK/ask.txt"
play ask finished "$WORK/ask.txt" --run-for "$(plus "$ask" 0.5)"
expect_grep "$WORK/ask" '^\[[0-9.]+\] The ad was successfully shown\.$' "the video did not finish"
expect_grep "$WORK/ask" '^\[[0-9.]+\] trace active LevelCommon/ReviveCanvas/Canvas/Panel_Revive false$' "the offer stayed"
expect_grep "$WORK/ask" '^\[[0-9.]+\] trace active LevelCommon/ReviveCanvas/Canvas/Panel_Select_Pos true$' "no placing panel"
read -r mx my < <(sed -nE 's/^\[[0-9.]+\] revive marker at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$WORK/ask")
[ -n "${mx:-}" ] || fail "the marker did not come up"
# It comes up on screen by the wreck (the camera shows about 9 m either side of its centre), not
# wherever a camera zone went on panning to after the death.
wreck=$(awk '/ trace rider / { x = $4 } / revive marker at / { print x; exit }' "$WORK/ask")
[ -n "$wreck" ] || fail "no rider position traced before the marker"
near "$mx" "$wreck" 8 || fail "the marker came up at x $mx, the rider lies at x $wreck"

# drag_to X Y FILE: the revive input, then the marker dragged to X Y and confirmed.
drag_to() {
    local t0
    t0=$(plus "$ask" 0.05)
    {
        cat "$WORK/ask.txt"
        echo "$t0 pointer-down $mx $my"
        echo "$(plus "$t0" 0.05) pointer-move $(plus "$mx" 0.5) $(plus "$my" 0.5)"
        echo "$(plus "$t0" 0.10) pointer-move $1 $2"
        echo "$(plus "$t0" 0.15) pointer-up $1 $2"
        echo "$(plus "$t0" 0.50) click Btn_Ready_Revive"
        # Once he has landed, the player rides on.
        echo "$(plus "$t0" 1.50) key-up Right"
        echo "$(plus "$t0" 1.60) key-down Right"
    } >"$3"
}

# A fresh SegwayGuy where the marker was left, who rides on and wins.
tx=$(plus "$mx" 3.2)
ty=$(plus "$my" 2.1)
drag_to "$tx" "$ty" "$WORK/revive.txt"
play revive finished "$WORK/revive.txt" --run-for "$(plus "$ask" 10)"
OUT="$WORK/revive"
read -r rx ry < <(sed -nE 's/^\[[0-9.]+\] revived SegwayGuy at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$OUT")
[ -n "${rx:-}" ] || fail "no rider was revived"
# The marker may drift with the settling camera for the few frames before it is grabbed.
near "$rx" "$tx" 0.5 && near "$ry" "$ty" 0.5 || fail "revived at $rx $ry, not where the marker was left ($tx $ty)"
expect_grep "$OUT" '^\[[0-9.]+\] trace active LevelCommon/ReviveCanvas/RevivePos false$' "the marker stayed"
expect_grep "$OUT" '^\[[0-9.]+\] Disable_All_Scripts_On_Child: Body_out$' "the severed parts were not retired"
expect_grep "$OUT" '^\[[0-9.]+\] Victory$' "the revived rider did not reach the finish"
expect_grep "$OUT" '^\[[0-9.]+\] trace store World1HighestLevel 2$' "the win after the revive was not stored"
[ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$OUT")" -eq 1 ] || fail "one death only"

# Revived into the saw he died by, he dies again: no second offer, the loss 4.5 s later.
read -r sx sy < <(python3 - "$ASSETS/scenes/World1_Level1.json" "$mx" <<'PY'
import json, sys
scene, limit = json.load(open(sys.argv[1])), float(sys.argv[2])
saws = []
def walk(e, x, y):
    p = e.get("position", [0, 0])
    x, y = x + p[0], y + p[1]
    saw = e.get("tag") == "Enemy" or e.get("template", "").startswith("Hazards/Saw")
    if saw and "saw" in e.get("name", "").lower() and x < limit:
        saws.append((x, y))
    for c in e.get("children", []):
        walk(c, x, y)
for e in scene["entities"]:
    walk(e, 0, 0)
x, y = max(saws)
print(x, y - 1.9)  # the rider's root stands below his head
PY
)
drag_to "$sx" "$sy" "$WORK/saw.txt"
play saw finished "$WORK/saw.txt" --run-for "$(plus "$ask" 8)"
OUT="$WORK/saw"
[ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$OUT")" -eq 2 ] || fail "the rider revived into the saw did not die again"
second=$(grep -E '^\[[0-9.]+\] Gameover$' "$OUT" | tail -n 1 | sed -E 's/^\[([0-9.]+)\].*/\1/')
[ "$(grep -c 'trace active LevelCommon/ReviveCanvas/Canvas true$' "$OUT")" -eq 1 ] || fail "a second revive offer"
expect_at "$OUT" "trace active LevelCommon/ReviveCanvas/Canvas false" "$second"
expect_at "$OUT" "trace active LevelCommon/Canvas/Panel_Pause true" "$(plus "$second" 4.5)"

# A skipped video: the countdown runs out 9.1 s after the death, the loss follows 4.5 s later,
# or 3 s later with blood off.
for blood in on off; do
    play "die-$blood" skipped "$DEATH" --run-for 32 --blood "$blood"
    t=$(time_of "$WORK/die-$blood" Gameover)
    [ -n "$t" ] || fail "no death with blood $blood"
    { cat "$DEATH"; echo "$(plus "$t" 1) click Btn_Revive"; } >"$WORK/skip-$blood.txt"
    play "skip-$blood" skipped "$WORK/skip-$blood.txt" --run-for "$(plus "$t" 15)" --blood "$blood"
    OUT="$WORK/skip-$blood"
    expect_grep "$OUT" '^\[[0-9.]+\] The ad was skipped before reaching the end\.$' "the video was not skipped"
    gone=$(plus "$t" 9.1)
    expect_at "$OUT" "trace active LevelCommon/ReviveCanvas/Canvas false" "$gone"
    delay=4.5
    [ "$blood" = off ] && delay=3
    expect_at "$OUT" "trace active LevelCommon/Canvas/Panel_Pause true" "$(plus "$gone" "$delay")"
    expect_at "$OUT" "trace timescale 0" "$(plus "$gone" "$delay")"
    if grep -q 'revive marker at' "$OUT"; then fail "a skipped video earned a revive"; fi
done
echo "revive: ok (died at $died s, marker at $mx $my, revived at $rx $ry)"
