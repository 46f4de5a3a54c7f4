# World 1, level 2: spinning saws and swinging blades. Chosen from the menu and ridden to the finish
# (stopping for a moment before each blade), and lost by riding straight into the first blade.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 2 "$WORK/win" 2 "$INPUTS/world1_level2_win.txt" --run-for 42
expect_won "$WORK/win" 2
expect_lost 2 "$WORK/lose" "$INPUTS/world1_level2_death.txt" 25
expect_grep "$WORK/lose" '^\[[0-9.]+\] trace active SegwayGuy/Head/Wound true$' "the blade did not take the head"
echo "world1_level2: ok (won $(won_after "$WORK/win") s after the start)"
