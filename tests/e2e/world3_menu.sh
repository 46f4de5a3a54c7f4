# World 3 from the menu: the third tab's first level button loads World3_Level1; the zombie hops
# it to the finish and the progress of world 3 moves on to level 2.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world3.bash"

printf '0.5 click Play\n0.8 click Tab3\n1.2 click World3_Level1\n' >"$WORK/menu.txt"
run_game 0 "$WORK/probe" --headless --assets "$ASSETS" --scene Menu --seed "$SEED" --run-for 3 --log-time --trace \
    --input "$WORK/menu.txt" --ads-interstitial not-ready --data-dir "$WORK/probe.data"
start=$(awk 'substr($0, index($0, "] ") + 2) == "trace scene-loaded World3_Level1" {
    print substr($1, 2, length($1) - 2); exit }' "$WORK/probe")
[ -n "$start" ] || fail "the level button World3_Level1 did not load its level"
{
    cat "$WORK/menu.txt"
    awk -v d="$start" '/^[ \t]*(#|$)/ { next } { $1 = sprintf("%.4f", $1 + d); print }' "$INPUTS/world3_level1_win.txt"
} >"$WORK/ride.txt"
run_game 0 "$WORK/ride" --headless --assets "$ASSETS" --scene Menu --seed "$SEED" --run-for 60 --log-time --trace \
    --input "$WORK/ride.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/ride.data"
expect_grep "$WORK/ride" '^\[[0-9.]+\] Victory$' "level 1 of world 3 was not won from the menu"
expect_grep "$WORK/ride" '^\[[0-9.]+\] trace store World3HighestLevel 2$' "World3HighestLevel did not become 2"
[ "$(count_lines "$WORK/ride" Gameover)" -eq 0 ] || fail "the zombie died"
echo "world3_menu: ok"
