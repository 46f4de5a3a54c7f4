# World 1, level 5: fire jets that blink and saws that spring up behind a line. Chosen from the menu and ridden
# to the finish, passing each jet while it is out, and lost by riding into a burning one.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 5 "$WORK/win" 5 "$INPUTS/world1_level5_win.txt" --run-for 45
expect_won "$WORK/win" 5
expect_lost 5 "$WORK/lose" "$INPUTS/world1_level5_death.txt" 24
echo "world1_level5: ok (won $(won_after "$WORK/win") s after the start)"
