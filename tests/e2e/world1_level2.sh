# World 1, level 2: the Segway rider, chosen from the menu, rides the level to its finish.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 2 "$WORK/win" 2 "$INPUTS/world1_level2_win.txt" --run-for 22
expect_won "$WORK/win" 2
echo "world1_level2: ok"
