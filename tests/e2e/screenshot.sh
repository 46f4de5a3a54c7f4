# Headless screenshots of the drawing demo: the picture holds what the scene says, the same run gives
# the same picture, buttons react to scripted presses at their place on screen, and a screenshot
# that cannot be taken fails the run.
source "$(dirname "$0")/lib.bash"

"$BIN" --list-scenes --assets "$ASSETS" | grep -q " RenderDemo$" || fail "RenderDemo is not in assets/build.json"


# Play's centre is at (162, 640) on the 1280x720 picture, Locked's at (1118, 640); the camera shows
# 72 pixels a metre around the origin, so they are at (-6.64, -3.89) and (6.64, -3.89) in the world.
cat >"$WORK/input.txt" <<'IN'
0.2 pointer-down -6.64 -3.89
0.25 pointer-up -6.64 -3.89
0.4 pointer-down 6.64 -3.89
0.45 pointer-up 6.64 -3.89
0.6 click Locked
IN
run_game 0 "$WORK/run" --seed 1 --headless --assets "$ASSETS" --scene RenderDemo --run-for 2 --input "$WORK/input.txt" \
    --screenshot "$WORK/shot.png" --screenshot-at 1 --data-dir "$WORK/data"
expect_line "$WORK/run" "play clicked"
expect_no_line "$WORK/run" "locked clicked"
if grep -q "Locked" "$WORK/run.err"; then fail "a locked button is refused quietly"; fi

probe "$WORK/shot.png" \
    "size 1280 720" \
    "20 20 #9fd3e8" \
    "172 324 #d94b3d" \
    "316 504 #2b6fd6" \
    "352 547 #f07a1a" \
    "640 130 !#9fd3e8" \
    "45 610 #2e9e5b" \
    "1001 610 !#2e9e5b" \
    "1001 610 !#5b4a3a" \
    "ink 190 24 1090 90 #9fd3e8 800" ||
    fail "the headless picture is not what the scene draws"

# The star slides 7 m a second: half a second later it has left the middle.
run_game 0 "$WORK/later" --seed 1 --headless --assets "$ASSETS" --scene RenderDemo --run-for 2 \
    --screenshot "$WORK/later.png" --screenshot-at 1.5 --data-dir "$WORK/data"
probe "$WORK/later.png" "640 130 #9fd3e8" "892 130 !#9fd3e8" || fail "the animation does not move the star"

# A headless run is the same on every machine, and so is its picture.
run_game 0 "$WORK/again" --seed 1 --headless --assets "$ASSETS" --scene RenderDemo --run-for 2 --input "$WORK/input.txt" \
    --screenshot "$WORK/again.png" --screenshot-at 1 --data-dir "$WORK/data"
cmp -s "$WORK/shot.png" "$WORK/again.png" || fail "the same run gave another picture"

# A screenshot that cannot be taken fails the run and says why.
run_game 1 "$WORK/late" --seed 1 --headless --assets "$ASSETS" --scene RenderDemo --run-for 1 \
    --screenshot "$WORK/late.png" --screenshot-at 3 --data-dir "$WORK/data"
grep -q "the run ended before --screenshot-at 3" "$WORK/late.err" || fail "no word on a screenshot never taken"
run_game 1 "$WORK/nowhere" --seed 1 --headless --assets "$ASSETS" --scene RenderDemo --run-for 1 \
    --screenshot "$WORK/no/such/dir/shot.png" --screenshot-at 0.5 --data-dir "$WORK/data"
grep -q "cannot save the screenshot" "$WORK/nowhere.err" || fail "no word on a screenshot not saved"
echo "screenshot: ok"
