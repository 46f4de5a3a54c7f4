# World 1, level 8: the saw takes the Segway man by the torso, whose colliders switch off so that it
# drops through the ground. The camera must stay at the wreck, so that the revive marker, put where
# the camera looks, comes up above the ground there and the revived rider lands on the track.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"
require_level World1_Level8

near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
DEATH="$INPUTS/world1_level8_death.txt"
play() {
    local name="$1" input="$2"
    shift 2
    run_game 0 "$WORK/$name" --headless --assets "$ASSETS" --scene World1_Level8 --log-time --trace --seed 7 \
        --ads-rewarded finished --input "$input" --data-dir "$WORK/$name-data" "$@"
}

play probe "$DEATH" --run-for 12
died=$(time_of "$WORK/probe" Gameover)
[ -n "$died" ] || fail "the death script did not kill the rider"
# The height he rode at, and where he was, just before the saw.
read -r wx wy < <(awk '/ trace rider / { x = $4; y = $5 } / Gameover$/ { print x, y; exit }' "$WORK/probe")
[ -n "${wy:-}" ] || fail "no rider position traced before the death"
# This is the death the test is about: the torso falls through the ground.
sunk=$(awk -v t="$died" '/ trace rider / { s = substr($1, 2, length($1) - 2); if (s + 0 > t + 0 && $5 < -10) { print $5; exit } }' "$WORK/probe")
[ -n "$sunk" ] || fail "the torso did not fall through the ground; the death script no longer shows the fault"

ask=$(plus "$died" 2.5)
ready=$(plus "$ask" 0.3)
{
    cat "$DEATH"
    echo "$ask click Btn_Revive"
    echo "$ready click Btn_Ready_Revive"
} >"$WORK/revive.txt"
play revive "$WORK/revive.txt" --run-for "$(plus "$ready" 3)"
OUT="$WORK/revive"
read -r mx my < <(sed -nE 's/^\[[0-9.]+\] revive marker at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$OUT")
[ -n "${my:-}" ] || fail "the marker did not come up"
above "$my" "$wy" || fail "the marker came up at height $my, below the track the rider rode on (height $wy)"
near "$mx" "$wx" 8 || fail "the marker came up at x $mx, out of sight of the wreck at x $wx"
read -r rx ry < <(sed -nE 's/^\[[0-9.]+\] revived SegwayGuy at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$OUT")
[ -n "${ry:-}" ] || fail "no rider was revived"
near "$rx" "$mx" 0.5 && near "$ry" "$my" 0.5 || fail "revived at $rx $ry, not at the marker ($mx $my)"
# Two seconds on, the new rider stands on the track at the height the first one rode at.
settled=$(awk -v t="$(plus "$ready" 2)" '/ trace rider / { s = substr($1, 2, length($1) - 2); if (s + 0 >= t + 0) { print $5; exit } }' "$OUT")
[ -n "$settled" ] || fail "no rider position traced after the revive"
near "$settled" "$wy" 0.5 || fail "the revived rider is at height $settled, not on the track (height $wy)"
[ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$OUT")" -eq 1 ] || fail "the revived rider died again"
echo "torso_revive: ok"
