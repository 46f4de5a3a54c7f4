# The on-screen touch buttons: level 1 of each world won by finger events alone (no key events),
# with drive and jump, rocket or lean held by two fingers at once; after a revive the next press
# drives the new rider; letting go of the scooter's left button while the right one is held stops it.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"

# Button centres in reference pixels (1280x720, y down), as laid out in Level/LevelCommon's panel.
LEFT="111 609"
RIGHT="281 609"
ACTION="1164 604"
LEAN_FORWARD="999 619"
LEAN_BACK="$(awk 'BEGIN { print 1280 - 376 - 65, 720 - 36 - 65 }')"

# fingers RIDER FILE: the key events of an input script as finger events on that rider's buttons,
# one finger per key, so keys held together become fingers held together. A button acts in the
# frame's input stage, a key in the rider's frame step after that frame's physics: one frame later
# the finger meets the physics exactly where the key did, so the keyboard's winning script wins.
fingers() {
    local rider="$1"
    awk -v rider="$rider" -v left="$LEFT" -v right="$RIGHT" -v action="$ACTION" \
        -v fwd="$LEAN_FORWARD" -v back="$LEAN_BACK" '
        /^[ \t]*(#|$)/ { next }
        $2 != "key-down" && $2 != "key-up" { print; next }
        {
            key = $3; where = ""; id = 0
            if (key == "Right") { where = right; id = 1 }
            else if (key == "Left") { where = left; id = 2 }
            else if (key == "Z") { where = back; id = 4 }
            else if (key == "C") { where = fwd; id = 5 }
            else if (key == "Space" || key == "Up") { where = action; id = 3 }
            if (where == "") { print "# no button for " key; next }
            printf "%.4f %s %d %s\n", $1 + 1 / 60, ($2 == "key-down" ? "finger-down" : "finger-up"), id, where
        }' "$2"
}

ride() { # ride WORLD RIDER SCRIPT SECONDS GROUP SEED (the seed its keyboard e2e test rides with)
    local world="$1" rider="$2" script="$3" seconds="$4" seed="$6" out="$WORK/w$1"
    fingers "$rider" "$script" >"$out.input"
    if grep -q 'key-' "$out.input"; then fail "world $world: the touch script still has key events"; fi
    grep -q 'finger-down' "$out.input" || fail "world $world: no finger events in the touch script"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "World${world}_Level1" --seed "$seed" \
        --input "$out.input" --run-for "$seconds" --ads-interstitial not-ready --ads-rewarded not-ready \
        --data-dir "$WORK/data$world" --trace
    grep -qxF "Victory" "$out" || { grep -v 'trace sound' "$out" | tail -n 30 >&2; fail "world $world level 1 was not won by touch"; }
    if grep -qxF "Gameover" "$out"; then fail "world $world: the rider died on the way"; fi
    # The panel appeared at the first touch, with this rider's buttons only.
    grep -q "^trace active LevelCommon/Canvas/Panel_Control/$5 true$" "$out" ||
        fail "world $world: the $5 buttons did not show"
    echo "touch: world $world level 1 won by fingers"
}

ride 1 segway "$INPUTS/world1_level1_win.txt" 40 SegwayGuy 1
ride 2 dadson "$INPUTS/world2_level1_win.txt" 40 DadSon 1
ride 3 zombie "$INPUTS/world3_level1_win.txt" 40 JiangShi 3
ride 4 wheelchair "$INPUTS/world4_level1_win.txt" 40 WheelChair_Guy 7
for other in DadSon JiangShi WheelChair_Guy; do
    if grep -q "Panel_Control/$other true" "$WORK/w1"; then fail "world 1 showed the $other buttons too"; fi
done

# The motorbike: throttle and brake under the left thumb, the leans in the right corner. Track 1
# is won by the throttle finger; the crash script's wheelie, leant back by a second finger, lays
# the rider down.
bike() { # bike NAME SCRIPT
    LEAN_FORWARD="1169 609" LEAN_BACK="999 609" fingers bike "$2" >"$WORK/$1.input"
    if grep -q 'key-' "$WORK/$1.input"; then fail "bike: the touch script still has key events"; fi
    run_game 0 "$WORK/$1" --headless --assets "$ASSETS" --scene Bike_Track1 --seed 7 --input "$WORK/$1.input" \
        --run-for 20 --ads-interstitial not-ready --ads-rewarded "${REWARDED:-not-ready}" --data-dir "$WORK/$1.data" --trace
    grep -q '^trace active LevelCommon/Canvas/Panel_Control/Bike1 true$' "$WORK/$1" || fail "bike: the motorbike buttons did not show"
}
bike bikewin "$INPUTS/bike_track1_win.txt"
grep -qxF "Victory" "$WORK/bikewin" || fail "track 1 was not won by touch"
grep -qE '^(Gameover|bike crashed)' "$WORK/bikewin" && fail "the bike crashed on its way by touch"
bike bikecrash "$INPUTS/bike_track1_crash.txt"
grep -q 'finger-down 4 999 609' "$WORK/bikecrash.input" || fail "bike: the crash script leans back with no finger"
grep -qE '^bike crashed: (Head|Rider) hit the ground$' "$WORK/bikecrash" || fail "leaning back by touch did not flip the bike"
# A finger kept on the throttle through the crash and the revive drives the fresh bike on, as a
# held key does: the finger never comes down again, so the buttons carry it over.
REWARDED=finished bike bikeheld "$INPUTS/bike_track1_revive_held.txt"
grep -q '^revived Bike1 at ' "$WORK/bikeheld" || fail "bike: no bike came back with the revive"
grep -q 'finger-up 1 ' "$WORK/bikeheld.input" && fail "bike: the held script lets go of the throttle"
grep -qxF "Victory" "$WORK/bikeheld" || fail "bike: the throttle finger held through the revive did not drive the fresh bike"
# With the buttons on from the start, the stored model put in place of the track's bike is what the
# camera follows, not the button group that bears the bike's name.
mkdir -p "$WORK/bikeon.data"
echo '{"selectedBike": 3}' >"$WORK/bikeon.data/progress.json"
run_game 0 "$WORK/bikeon" --headless --assets "$ASSETS" --scene Bike_Track1 --seed 7 --touch-buttons on \
    --input "$INPUTS/bike_track1_win.txt" --run-for 5.05 --ads-interstitial not-ready --data-dir "$WORK/bikeon.data" --trace
grep -qxF 'bike model 1 replaced by model 3' "$WORK/bikeon" || fail "bike: the stored model did not ride"
awk '/^trace rider / { x = $3 } END { exit !(x > 20) }' "$WORK/bikeon" ||
    fail "bike: with the buttons on, the camera did not follow the bike ($(grep '^trace rider' "$WORK/bikeon" | tail -n 1))"
echo "touch: the motorbike rides and leans by fingers"

# Letting go of the left button while the right one is held stops the scooter (the release is shared).
cat >"$WORK/stop.input" <<EOT
0.5 finger-down 1 $RIGHT
3.0 finger-down 2 $LEFT
3.1 finger-up 2 $LEFT
EOT
run_game 0 "$WORK/stop" --headless --assets "$ASSETS" --scene World1_Level1 --seed 1 --input "$WORK/stop.input" \
    --run-for 7.05 --trace --data-dir "$WORK/stopdata"
x_at() { awk -v n="$2" '/^trace rider / { if (++i == n) { print $3; exit } }' "$1"; }
x3=$(x_at "$WORK/stop" 3) x5=$(x_at "$WORK/stop" 5) x7=$(x_at "$WORK/stop" 7)
[ -n "$x3" ] && [ -n "$x7" ] || fail "no rider trace lines"
awk -v a="$x3" -v b="$x5" -v c="$x7" 'BEGIN { exit !(a > 2 && c - b < 0.5) }' ||
    fail "the scooter did not stop when the left button was let go (x at 3, 5, 7 s: $x3 $x5 $x7)"
echo "touch: the shared release stops the scooter"

# After a revive, the next press drives the new rider: the panel picks up the rider the revive made.
DEATH="$INPUTS/world1_level1_death.txt"
revive_run() { # revive_run NAME INPUT SECONDS
    run_game 0 "$WORK/$1" --headless --assets "$ASSETS" --scene World1_Level1 --log-time --trace --seed 7 \
        --ads-rewarded finished --ads-interstitial not-ready --input "$2" --run-for "$3" --data-dir "$WORK/$1-data"
}
revive_run probe "$DEATH" 32
died=$(time_of "$WORK/probe" Gameover)
[ -n "$died" ] || fail "the death script did not kill the rider"
ask=$(plus "$died" 2.5)
{ cat "$DEATH"; echo "$ask click Btn_Revive"; } >"$WORK/ask.txt"
revive_run ask "$WORK/ask.txt" "$(plus "$ask" 0.5)"
read -r mx my < <(sed -nE 's/^\[[0-9.]+\] revive marker at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$WORK/ask")
[ -n "${mx:-}" ] || fail "the revive marker did not come up"
confirm=$(plus "$ask" 0.5)
press=$(plus "$confirm" 1.5)
{
    cat "$WORK/ask.txt"
    # Every key is let go before the death's offer; from here on only fingers drive.
    echo "$(plus "$ask" 0.05) key-up Right"
    # Away from the hazard he died by, as a player would place him.
    echo "$(plus "$ask" 0.10) pointer-down $mx $my"
    echo "$(plus "$ask" 0.15) pointer-move $(plus "$mx" 0.5) $(plus "$my" 0.5)"
    echo "$(plus "$ask" 0.20) pointer-move $(plus "$mx" 3.2) $(plus "$my" 2.1)"
    echo "$(plus "$ask" 0.25) pointer-up $(plus "$mx" 3.2) $(plus "$my" 2.1)"
    echo "$confirm click Btn_Ready_Revive"
} >"$WORK/still.txt"
{ cat "$WORK/still.txt"; echo "$press finger-down 1 $RIGHT"; } >"$WORK/driven.txt"
revive_run still "$WORK/still.txt" "$(plus "$press" 4)"
revive_run driven "$WORK/driven.txt" "$(plus "$press" 4)"
grep -qE '^\[[0-9.]+\] revived SegwayGuy at ' "$WORK/driven" || fail "no rider was revived"
last_x() { awk '/ trace rider / { x = $4 } END { print x }' "$1"; }
still=$(last_x "$WORK/still") driven=$(last_x "$WORK/driven")
awk -v s="$still" -v d="$driven" 'BEGIN { exit !(d - s > 3) }' ||
    fail "the press after the revive did not drive the new rider (x $driven with the press, $still without)"
echo "touch: after a revive the next press drives the new rider"
