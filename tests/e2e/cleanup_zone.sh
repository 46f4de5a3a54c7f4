# A clean-up zone removes only what enters it: one hung at head height over the start of
# World1_Level1 takes the Segway rider's head as he passes, and the rest of him rides the winning
# script on to the finish. The copy of the assets differs from the real ones only by the zone.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK/assets/scenes/World1_Level1.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
scene["entities"].append({"template": "Hazards/CleanupZone", "name": "Cleanup", "position": [8, 2.3], "scale": [0.6, 0.3]})
json.dump(scene, open(path, "w"))
PY
run_game 0 "$WORK/out" --seed 1 --headless --assets "$WORK/assets" --scene World1_Level1 --run-for 32 --log-time --trace \
    --input "$INPUTS/world1_level1_win.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/data"
expect_grep "$WORK/out" '^\[[0-9.]+\] removed SegwayGuy/Head$' "the zone did not take the head"
[ "$(grep -cE '\] removed ' "$WORK/out")" -eq 1 ] || fail "the zone took more than the head"
expect_grep "$WORK/out" '^\[[0-9.]+\] Victory$' "the rider did not ride on to the finish"
if grep -qE '^\[[0-9.]+\] Gameover$' "$WORK/out"; then fail "losing a part to the clean-up zone is no death"; fi
echo "cleanup_zone: ok"
