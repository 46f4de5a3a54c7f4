# World 1, level 4: lifts up to the high roads and planks that tip. Chosen from the menu and ridden
# to the finish, both lifts taken on time, and lost by a jump under the saw over the first high road.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 4 "$WORK/win" 4 "$INPUTS/world1_level4_win.txt" --run-for 55
expect_won "$WORK/win" 4
expect_lost 4 "$WORK/lose" "$INPUTS/world1_level4_death.txt" 33
echo "world1_level4: ok (won $(won_after "$WORK/win") s after the start)"
