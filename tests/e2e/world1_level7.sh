# World 1, level 7: arrow turrets along the track. Chosen from the menu and ridden to the finish
# under fire: arrows are fired, stick in the rider and bleed, and with blood on do not kill him.
# Lost by a jump under the saw hanging past the first ditch.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

ride_from_menu 7 "$WORK/win" 7 "$INPUTS/world1_level7_win.txt" --run-for 46
expect_won "$WORK/win" 7
expect_grep "$WORK/win" '^\[[0-9.]+\] trace sound Arrow_Fly$' "no turret fired"
expect_grep "$WORK/win" '^\[[0-9.]+\] trace sound Arrow_Hit_Player$' "no arrow stuck in the rider"
expect_lost 7 "$WORK/lose" "$INPUTS/world1_level7_death.txt" 31
echo "world1_level7: ok (won $(won_after "$WORK/win") s after the start)"
