# The flow of a level on the small test level: pausing and resuming from the panel's buttons,
# restarting, going to the menu, and winning, whose next button carries the level number on so
# that winning the next level unlocks the one after it.
source "$(dirname "$0")/lib.bash"

# later A B: A is a later time than B.
later() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Pausing for a second holds the sliding crate: the win comes about a second later than unpaused.
run_game 0 "$WORK/plain" --seed 1 --headless --assets "$ASSETS" --scene FlowTest --run-for 7 --log-time --trace \
    --data-dir "$WORK/plain-data"
cat >"$WORK/pause.txt" <<'IN'
1.0 click Btn_Pause
2.0 click Btn_Resume
IN
run_game 0 "$WORK/pause" --seed 1 --headless --assets "$ASSETS" --scene FlowTest --run-for 8 --log-time --trace \
    --input "$WORK/pause.txt" --data-dir "$WORK/pause-data"
expect_line "$WORK/plain" "[0.000] trace scene-loaded FlowTest"
plain=$(time_of "$WORK/plain" Victory)
paused=$(time_of "$WORK/pause" Victory)
[ -n "$plain" ] && [ -n "$paused" ] || fail "the crate never reached the finish"
later "$paused" "$(awk -v t="$plain" 'BEGIN { print t + 0.95 }')" || fail "the pause did not hold the level ($plain, $paused)"
grep -q '^\[1\.0[0-9]*\] trace timescale 0$' "$WORK/pause" || fail "pause button did not stop time"
grep -q '^\[2\.0[0-9]*\] trace timescale 1$' "$WORK/pause" || fail "resume button did not start time"
grep -q '^\[2\.0[0-9]*\] trace active LevelCommon/Canvas/Panel_Pause false$' "$WORK/pause" || fail "pause panel stayed"
[ "$(grep -c 'trace sound button$' "$WORK/pause")" -eq 2 ] || fail "each panel button clicks once"

# The victory panel comes half a second after the win, without stopping time.
panel=$(time_of "$WORK/plain" "trace active LevelCommon/Canvas/Panel_Victory true")
[ -n "$panel" ] || fail "no victory panel"
awk -v v="$plain" -v p="$panel" 'BEGIN { d = p - v; exit !(d > 0.48 && d < 0.52) }' || fail "victory panel at $panel after $plain"
expect_line "$WORK/plain" "[$panel] trace sound Victory"
expect_no_line "$WORK/plain" "trace timescale 0"

# Restart from the pause panel reloads the level; the menu button goes to the menu.
cat >"$WORK/restart.txt" <<'IN'
1.0 click Btn_Pause
1.5 click Btn_Restart
2.5 click Btn_Pause
3.0 click Btn_Menu
IN
run_game 0 "$WORK/restart" --seed 1 --headless --assets "$ASSETS" --scene FlowTest --run-for 4 --trace \
    --input "$WORK/restart.txt" --data-dir "$WORK/restart-data"
[ "$(grep -c '^trace scene-loaded FlowTest$' "$WORK/restart")" -eq 2 ] || fail "restart did not reload the level"
expect_line "$WORK/restart" "trace scene-loaded Menu"
expect_no_line "$WORK/restart" "Victory"

# Next: two copies of the test level as levels 1 and 2 of a world. The first is started directly
# and knows from its name that it is world 6, level 1; its next button makes the second world 6
# level 2, so winning it unlocks level 3 of world 6.
cp -r "$ASSETS" "$WORK/assets"
cp "$ASSETS/scenes/FlowTest.json" "$WORK/assets/scenes/World6_Level1.json"
cp "$ASSETS/scenes/FlowTest.json" "$WORK/assets/scenes/World6_Level2.json"
python3 - "$WORK/assets/build.json" <<'PY'
import json, sys
p = sys.argv[1]
build = json.load(open(p))
build["scenes"] += ["World6_Level1", "World6_Level2"]
json.dump(build, open(p, "w"))
PY
cat >"$WORK/next.txt" <<'IN'
6.0 click Btn_Next
IN
run_game 0 "$WORK/next" --seed 1 --headless --assets "$WORK/assets" --scene World6_Level1 --run-for 13 --trace \
    --input "$WORK/next.txt" --data-dir "$WORK/next-data"
expect_line "$WORK/next" "trace store World6HighestLevel 2"
expect_no_line "$WORK/next" "trace store World1HighestLevel 2"
expect_line "$WORK/next" "trace scene-loaded World6_Level2"
expect_line "$WORK/next" "trace store World6HighestLevel 3"
[ "$(grep -c '^Victory$' "$WORK/next")" -eq 2 ] || fail "both levels are won"
echo "level_flow: ok (won at $plain, $paused after a pause; panel at $panel)"
