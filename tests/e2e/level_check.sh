# --check knows what a level needs: small broken copies of a shipped level are each reported with
# the file, the place and what is wrong, with exit status 3; the shipped levels pass.
source "$(dirname "$0")/lib.bash"

run_game 0 "$WORK/shipped" --check --assets "$ASSETS"

# broken NAME PYTHON: a copy of the assets whose World1_Level1 is changed by PYTHON (on `scene`).
broken() {
    rm -rf "$WORK/assets"
    cp -r "$ASSETS" "$WORK/assets"
    python3 - "$WORK/assets/scenes/World1_Level1.json" "$2" <<'PY'
import json, sys
path, change = sys.argv[1], sys.argv[2]
scene = json.load(open(path))
ents = scene["entities"]
exec(change)
json.dump(scene, open(path, "w"))
PY
    run_game 3 "$WORK/$1" --check --assets "$WORK/assets"
}

broken no_finish 'scene["entities"] = [e for e in ents if e.get("template") != "Level/Finish"]'
grep -qxF 'trapride: scenes/World1_Level1.json: (top): a level needs a finish area: no entity has a Victory_Trigger' \
    "$WORK/no_finish.err" || fail "a level without a finish area passed: $(cat "$WORK/no_finish.err")"

broken no_container 'scene["entities"] = [e for e in ents if e.get("tag") != "Finish"]'
grep -qF 'scenes/World1_Level1.json: (top): a level needs an entity tagged "Finish"' "$WORK/no_container.err" ||
    fail "a level without a container for severed parts passed"

broken no_rider 'scene["entities"] = [e for e in ents if e.get("name") != "SegwayGuy"]'
grep -qF 'scenes/World1_Level1.json: (top): a level needs a rider: no entity is tagged "Player"' "$WORK/no_rider.err" ||
    fail "a level without a rider passed"

broken twins 'ents.append({"name": "Body_out"})'
grep -qF 'scenes/World1_Level1.json: (top): two entities named "Body_out" side by side' "$WORK/twins.err" ||
    fail "two siblings of one name passed"
grep -qF '1 error(s)' "$WORK/twins.err" || fail "one broken rule is one error: $(cat "$WORK/twins.err")"
echo "level_check: ok"
