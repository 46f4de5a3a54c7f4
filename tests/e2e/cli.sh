# The command line: help, version, bad arguments, bad data, and a headless run of a shipped scene.
source "$(dirname "$0")/lib.bash"

run_game 0 "$WORK/help" --help
grep -q -- "--headless" "$WORK/help" || fail "help does not list --headless"
run_game 0 "$WORK/version" --version
grep -q "^trapride " "$WORK/version" || fail "version line"

run_game 2 "$WORK/bad" --headless --no-such-flag
[ "$(wc -l <"$WORK/bad.err")" -eq 1 ] || fail "a bad argument gives one line"
run_game 2 "$WORK/bad2" --headless --run-for soon
run_game 2 "$WORK/bad3" --headless --scene NoSuchScene --assets "$ASSETS"

# A shipped scene runs headless and prints its log and trace lines with times.
run_game 0 "$WORK/run" --seed 1 --headless --assets "$ASSETS" --scene Sandbox --run-for 2 --log-time --trace \
    --data-dir "$WORK/data"
grep -qE '^\[0\.0[0-9]{2}\] trace scene-loaded Sandbox$' "$WORK/run" || fail "scene-loaded trace with time"
grep -qE '^\[[0-9]+\.[0-9]{3}\] tick 3$' "$WORK/run" || fail "routine log line"
grep -qE '^\[[0-9.]+\] trace sound button$' "$WORK/run" || fail "sound trace"

# A broken scene file: exit 3, and each message names the file and the entity on a line of its own.
cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK/assets/scenes/Sandbox.json" <<'PY'
import json, sys
p = sys.argv[1]
scene = json.load(open(p))
scene["entities"][1]["children"][0]["components"] += [{"type": "NoSuchBehaviour"}, {"type": "NoSuchOther"}]
json.dump(scene, open(p, "w"))
PY
run_game 3 "$WORK/broken" --seed 1 --headless --assets "$WORK/assets" --scene Sandbox --run-for 1
for type in NoSuchBehaviour NoSuchOther; do
    grep -q "^trapride: scenes/Sandbox.json: Holder/Bell.*$type" "$WORK/broken.err" ||
        fail "the $type error does not name file and entity: $(cat "$WORK/broken.err")"
done
run_game 3 "$WORK/check" --check --assets "$WORK/assets"
grep -q "NoSuchBehaviour" "$WORK/check.err" || fail "--check lists the error"

# A broken sound recipe is bad data to --check, naming the file and the field; a run plays on.
cp -r "$ASSETS" "$WORK/sound-assets"
echo '{"parts": [{"type": "tone", "length": 0.1, "frequency": 880}]}' >"$WORK/sound-assets/sounds/zz_broken.json"
run_game 3 "$WORK/check-sound" --check --assets "$WORK/sound-assets"
grep -q "^trapride: .*sounds/zz_broken.json: /parts/0/frequency: unknown field 'frequency'" "$WORK/check-sound.err" ||
    fail "--check does not name the broken recipe: $(cat "$WORK/check-sound.err")"
run_game 0 "$WORK/run-sound" --seed 1 --headless --assets "$WORK/sound-assets" --scene Sandbox --run-for 0.5 \
    --data-dir "$WORK/sound-data"

# The input example of docs/cli.md does what it says on a level: the rider rides right (a key
# pressed before he touches the ground counts), the pause panel comes up and goes again.
DOCS="$(dirname "$0")/../../docs/cli.md"
awk '/^Example: ride right/ { f = 1; next } f && /^```$/ { if (++n == 2) exit; next } f && n == 1' "$DOCS" >"$WORK/example.txt"
grep -q "key-down    Right" "$WORK/example.txt" || fail "the input example was not found in docs/cli.md"
run_game 0 "$WORK/example" --headless --assets "$ASSETS" --scene World1_Level1 --input "$WORK/example.txt" \
    --run-for 6 --log-time --trace --seed 1 --data-dir "$WORK/example-data"
x4=$(awk '$2 == "trace" && $3 == "rider" && $1 == "[4.000]" { print $4 }' "$WORK/example")
awk -v x="$x4" 'BEGIN { exit !(x > 8) }' || fail "the example's rider was at x '$x4' after 4 s, not riding right"
grep -qxF "[4.500] trace active LevelCommon/Canvas/Panel_Pause true" "$WORK/example" || fail "the example did not pause"
grep -qxF "[5.000] trace active LevelCommon/Canvas/Panel_Pause false" "$WORK/example" || fail "the example did not resume"
! grep -q "scripted input:" "$WORK/example.err" || fail "the example names a button that is not there: $(cat "$WORK/example.err")"

# The bad-script example: each bad line reported as FILE:LINE, exit status 3.
printf '0 key-down Right\n1 key-down Left\n2 key-down Q\n' >"$WORK/win.txt"
run_game 3 "$WORK/badscript" --headless --assets "$ASSETS" --input "$WORK/win.txt" --seed 1
grep -qF "win.txt:3: unknown key 'Q' (expected Left, Right, Up, Down, Space, Z, C, Escape, F3, F11, R or Enter)" \
    "$WORK/badscript.err" || fail "the bad-script message differs from docs/cli.md: $(cat "$WORK/badscript.err")"

# The shipped data is clean.
run_game 0 "$WORK/check-ok" --check --assets "$ASSETS"
echo "cli: ok"
