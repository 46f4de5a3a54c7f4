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
expect_lost 3 "$WORK/lose" "$INPUTS/world1_level3_death.txt" 33
expect_grep "$WORK/lose" '^\[[0-9.]+\] trace active SegwayGuy/Head/Wound true$' "the saw did not take the head"
echo "world1_level3: ok (won $(won_after "$WORK/win") s after the start)"
