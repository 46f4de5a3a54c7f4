# World 1, level 1: the Segway rider, chosen from the menu, rides the level to its finish.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 1 "$WORK/win" 1 "$INPUTS/world1_level1_win.txt" --run-for 40
expect_won "$WORK/win" 1
echo "world1_level1: ok (won $(won_after "$WORK/win") s after the start)"
