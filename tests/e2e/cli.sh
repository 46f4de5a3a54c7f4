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

# A broken scene file: exit 3, and the message names the file and the entity.
cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK/assets/scenes/Sandbox.json" <<'PY'
import json, sys
p = sys.argv[1]
scene = json.load(open(p))
scene["entities"][1]["children"][0]["components"].append({"type": "NoSuchBehaviour"})
json.dump(scene, open(p, "w"))
PY
run_game 3 "$WORK/broken" --seed 1 --headless --assets "$WORK/assets" --scene Sandbox --run-for 1
grep -q "scenes/Sandbox.json: Holder/Bell" "$WORK/broken.err" || fail "error names file and entity"
run_game 3 "$WORK/check" --check --assets "$WORK/assets"
grep -q "NoSuchBehaviour" "$WORK/check.err" || fail "--check lists the error"

# The shipped data is clean.
run_game 0 "$WORK/check-ok" --check --assets "$ASSETS"
echo "cli: ok"
