# World 3 from the menu: the third tab's first level button loads World3_Level1; the zombie hops
# it to the finish and the progress of world 3 moves on to level 2.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world3.bash"

printf '0.5 click Play\n0.8 click Tab3\n1.2 click World3_Level1\n' >"$WORK/menu.txt"
menu_ride "$WORK/ride" "$SEED" "$WORK/ride.data" World3_Level1 "$WORK/menu.txt" "$INPUTS/world3_level1_win.txt" \
    --run-for 60
expect_grep "$WORK/ride" '^\[[0-9.]+\] Victory$' "level 1 of world 3 was not won from the menu"
expect_grep "$WORK/ride" '^\[[0-9.]+\] trace store World3HighestLevel 2$' "World3HighestLevel did not become 2"
[ "$(count_lines "$WORK/ride" Gameover)" -eq 0 ] || fail "the zombie died"
echo "world3_menu: ok"
