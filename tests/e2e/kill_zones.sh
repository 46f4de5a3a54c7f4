# Every world's first level is closed by kill zones: a rider put down beyond the right end of the
# ground falls, the zone below removes the whole rider, and the level is lost as after any death
# (the revive offer, then the loss panel when no video is ready). The copy of the assets differs
# from the real ones only in where the rider starts.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

cp -r "$ASSETS" "$WORK/assets"
for world in 1 2 3 4; do
    level="World${world}_Level1"
    out="$WORK/w$world"
    python3 - "$WORK/assets/scenes/$level.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
by_name = {e.get("name"): e for e in scene["entities"]}
rider = next(e for e in scene["entities"] if str(e.get("template", "")).startswith("Player/"))
right = by_name["KillZone_Right"]
# Between the end of everything and the zone beyond it: nothing below but the zone under the level.
rider["position"] = [right["position"][0] - right["scale"][0] / 2 - 4, 6]
json.dump(scene, open(path, "w"))
PY
    run_game 0 "$out" --seed 3 --headless --assets "$WORK/assets" --scene "$level" --run-for 17 --log-time --trace \
        --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$out-data"
    expect_grep "$out" '^\[[0-9.]+\] Gameover$' "$level: the rider who fell into the kill zone did not lose"
    expect_grep "$out" '^\[[0-9.]+\] trace active LevelCommon/ReviveCanvas/Canvas true$' "$level: no revive offer"
    expect_grep "$out" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Pause true$' "$level: no loss panel"
    if grep -qE '^\[[0-9.]+\] Victory$' "$out"; then fail "$level: a fall is no win"; fi
    # Nothing of the rider is left falling: once he is gone the trace has no rider to report.
    died=$(awk '/\] Gameover$/ { print substr($1, 2, length($1) - 2); exit }' "$out")
    last=$(awk '/\] trace rider / { t = substr($1, 2, length($1) - 2); y = $5 } END { print t, y }' "$out")
    awk -v d="$died" -v l="${last% *}" 'BEGIN { exit !(l <= d + 1.01) }' || fail "$level: the rider was still reported after $died s ($last)"
    awk -v y="${last#* }" 'BEGIN { exit !(y > -13) }' || fail "$level: the rider fell below the kill zone ($last)"
done
echo "kill_zones: ok"
