# World 1, level 6: push strips, two launch pads and headwinds. Chosen from the menu and ridden
# to the finish, carried over a ditch and up a wall by the launch pads, and lost by a jump under the
# saw past the wall.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 6 "$WORK/win" 6 "$INPUTS/world1_level6_win.txt" --run-for 48
expect_won "$WORK/win" 6
expect_lost 6 "$WORK/lose" "$INPUTS/world1_level6_death.txt" 38
echo "world1_level6: ok (won $(won_after "$WORK/win") s after the start)"
