# World 1, level 8: homing mines and buried charges. Chosen from the menu and ridden to the finish at
# full speed under the mines, and lost by stopping under the first one, which glides down onto the
# rider and blows up.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 8 "$WORK/win" 8 "$INPUTS/world1_level8_win.txt" --run-for 48
expect_won "$WORK/win" 8
expect_lost 8 "$WORK/lose" "$INPUTS/world1_level8_death.txt" 22
expect_grep "$WORK/lose" '^\[[0-9.]+\] trace active HomingMine_1/Mine/Explosion true$' "the mine did not blow up"
echo "world1_level8: ok (won $(won_after "$WORK/win") s after the start)"
