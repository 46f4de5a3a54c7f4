# World 1, level 3: spikes that pop up as the rider passes their switch and bridges that collapse
# under him. Chosen from the menu and ridden to the finish, and lost by a jump into the saw over the
# second bridge.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 3 "$WORK/win" 3 "$INPUTS/world1_level3_win.txt" --run-for 42
expect_won "$WORK/win" 3
expect_grep "$WORK/win" '^\[[0-9.]+\] trace sound PingPing$' "no spike switch clicked"
[ "$(grep -cE '^\[[0-9.]+\] trace sound broken$' "$WORK/win")" -eq 6 ] || fail "the six bridge bars did not all collapse"
# Started straight by its name, the level knows which it is: a win moves progress to 4, not 2.
run_game 0 "$WORK/direct" --headless --assets "$ASSETS" --scene World1_Level3 --run-for 42 --log-time --trace \
    --input "$INPUTS/world1_level3_win.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
    --data-dir "$WORK/direct.data" --seed 1
expect_grep "$WORK/direct" '^\[[0-9.]+\] trace store World1HighestLevel 4$' "a level started by name stored the wrong progress"
# The winning time is kept as the level's best, and the next run's level select shows it.
expect_grep "$WORK/direct" '^\[[0-9.]+\] trace store World1_Level3_BestMs [0-9]+$' "no best time stored"
best=$(sed -nE 's/^\[[0-9.]+\] trace store World1_Level3_BestMs ([0-9]+)$/\1/p' "$WORK/direct")
won=$(awk '$2 == "Victory" { print substr($1, 2, length($1) - 2); exit }' "$WORK/direct")
awk -v b="$best" -v w="$won" 'BEGIN { d = b / 1000 - w; if (d < 0) d = -d; exit !(d < 0.1) }' ||
    fail "best time $best ms for a win at $won s"
grep -q '"World1_Level3_BestMs"' "$WORK/direct.data/progress.json" || fail "the best time is not in progress.json"
printf '0.5 click Play\n' >"$WORK/select.txt"
run_game 0 "$WORK/select" --headless --assets "$ASSETS" --scene Menu --input "$WORK/select.txt" --run-for 1.5 --trace \
    --data-dir "$WORK/direct.data" --seed 1
expect_grep "$WORK/select" '^trace active .*/World1_Level3/Best true$' "the level button does not show its best time"
if grep -qE '^trace active .*/World1_Level[^3]/Best true$' "$WORK/select"; then fail "a level never won shows a best time"; fi
expect_lost 3 "$WORK/lose" "$INPUTS/world1_level3_death.txt" 33
expect_grep "$WORK/lose" '^\[[0-9.]+\] trace active SegwayGuy/Head/Wound true$' "the saw did not take the head"
echo "world1_level3: ok (won $(won_after "$WORK/win") s after the start)"
