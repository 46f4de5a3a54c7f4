# The claw of Hazards/DragEnemy drops on each world's rider standing at the start of level 1: its
# fingers pin him, its grip takes him (the Segway rider by his root, the others by the figure
# tagged "Man") and lifts him away, and the level is lost. The copy of the assets differs from the
# real ones only by the claw.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

cp -r "$ASSETS" "$WORK/assets"
# world  rider root  what is carried
for row in "1 SegwayGuy Player" "2 DadSon Man" "3 JiangShi Man" "4 WheelChair_Guy Man"; do
    read -r world root carried <<<"$row"
    level="World${world}_Level1"
    out="$WORK/w$world"
    python3 - "$WORK/assets/scenes/$level.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
rider = next(e for e in scene["entities"] if str(e.get("template", "")).startswith("Player/"))
x, y = rider["position"][0], rider["position"][1]
scene["entities"].append({
    "template": "Hazards/DragEnemy", "name": "Claw", "position": [x + 0.3, y + 8],
    "overrides": {"Points/Bottom": {"position": [0, -6.9]}},
})
json.dump(scene, open(path, "w"))
PY
    run_game 0 "$out" --seed 5 --headless --assets "$WORK/assets" --scene "$level" --run-for 8 --log-time --trace \
        --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$out-data"
    expect_line_re() { expect_grep "$out" "$1" "$level: $2"; }
    expect_line_re "^\[[0-9.]+\] Enemy Drag; char = $world\$" "the claw did not tell the rider"
    expect_line_re "^\[[0-9.]+\] Disable_All_Scripts_On_Child: $root\$" "the rider was not stopped"
    expect_line_re "^\[[0-9.]+\] Enemy Drag; carry $carried\$" "the rider was not carried away"
    expect_line_re '^\[[0-9.]+\] Gameover$' "a carried rider did not lose"
    if grep -qE '^\[[0-9.]+\] Victory$' "$out"; then fail "$level: a carried rider is no win"; fi
done
echo "drag_enemy: ok"
