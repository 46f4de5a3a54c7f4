# World 1, level 3: the Segway rider, chosen from the menu, rides the level to its finish.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 3 "$WORK/win" 3 "$INPUTS/world1_level3_win.txt" --run-for 22
expect_won "$WORK/win" 3
echo "world1_level3: ok"
