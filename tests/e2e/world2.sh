# World 2, the father and son on their bicycle. Level 1 chosen from the menu is won by its script
# and stores World2HighestLevel 2. The father dies through both legs (level 1's spikes), the torso
# and the head; the son comes loose under a hazard and his seat follows. Without blood the first
# hit ends the ride. After a death a revive brings back a fresh "Player/DadSon".
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"
WIN="$INPUTS/world2_level1_win.txt"
DEATH="$INPUTS/world2_level1_death.txt"


"$BIN" --list-scenes --assets "$ASSETS" | awk '{ print $2 }' | grep -qxF World2_Level8 ||
    fail "world 2 is not in the build order"

# From the menu: Play, the world 2 tab, the level 1 button; then the winning ride.
printf '0.5 click Play\n0.8 click Tab2\n1.2 click World2_Level1\n' >"$WORK/menu.txt"
menu_ride "$WORK/win" 1 "$WORK/menu-data" World2_Level1 "$WORK/menu.txt" "$WIN" --run-for 20
expect_grep "$WORK/win" '^\[[0-9.]+\] Victory$' "level 1 was not won"
expect_grep "$WORK/win" '^\[[0-9.]+\] trace store World2HighestLevel 2$' "progress did not move to level 2"
if grep -qE '^\[[0-9.]+\] Gameover$' "$WORK/win"; then fail "the father died on the winning ride"; fi

# Level 2's button is locked until level 1 is won, and open after it.
printf '0.5 click Play\n0.8 click Tab2\n1.2 click World2_Level2\n' >"$WORK/second.txt"
mkdir -p "$WORK/locked-data"
echo '{"World2HighestLevel": 1}' >"$WORK/locked-data/progress.json"
run_game 0 "$WORK/locked" --headless --assets "$ASSETS" --scene Menu --run-for 3 --input "$WORK/second.txt" --seed 1 \
    --log-time --trace --ads-interstitial not-ready --data-dir "$WORK/locked-data"
if grep -qE 'trace scene-loaded World2_Level2$' "$WORK/locked"; then fail "level 2 opened before level 1 was won"; fi
run_game 0 "$WORK/open" --headless --assets "$ASSETS" --scene Menu --run-for 3 --input "$WORK/second.txt" --seed 1 \
    --log-time --trace --ads-interstitial not-ready --data-dir "$WORK/menu-data"
expect_grep "$WORK/open" 'trace scene-loaded World2_Level2$' "winning level 1 did not open level 2"

# The losing ride, with blood: both legs go and he lets go of the bike.
run_game 0 "$WORK/blood" --headless --assets "$ASSETS" --scene World2_Level1 --run-for 16 --input "$DEATH" \
    --seed 1 --log-time --trace --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/blood-data"
expect_grep "$WORK/blood" '^\[[0-9.]+\] ID : (7|9);Enemy Name = Spikes_1$' "the spikes did not reach a leg"
expect_grep "$WORK/blood" '^\[[0-9.]+\] Get Man Alone$' "the father did not let go of the bike"
expect_grep "$WORK/blood" '^\[[0-9.]+\] Gameover$' "the father did not die"
expect_grep "$WORK/blood" '^\[[0-9.]+\] (LegLower_L|LegLower_R) moved to Body_out$' "no leg went to the severed parts"
if grep -qE '^\[[0-9.]+\] (Victory|body break)$' "$WORK/blood"; then fail "a bloody death is neither a win nor bloodless"; fi

# The father dies of the torso: level 4's saw, after the son came loose on its first strip and his
# seat followed him about 4 s later, with the ride still going on.
run_game 0 "$WORK/torso" --headless --assets "$ASSETS" --scene World2_Level4 --run-for 20 \
    --input "$INPUTS/world2_level4_death.txt" --seed 1 --log-time --trace --ads-interstitial not-ready \
    --ads-rewarded not-ready --data-dir "$WORK/torso-data"
loose=$(time_of "$WORK/torso" "son die")
[ -n "$loose" ] || fail "the son did not come loose under the spikes"
expect_grep "$WORK/torso" '^\[[0-9.]+\] SonControll _ after break$' "the son's loosening did not run"
expect_grep "$WORK/torso" '^\[[0-9.]+\] trace sound cry_son_[123]$' "the son did not cry"
fell=$(time_of "$WORK/torso" "seat fell")
[ -n "$fell" ] || fail "the seat did not follow the son"
awk -v a="$loose" -v b="$fell" 'BEGIN { d = b - a; exit !(d > 3.9 && d < 4.2) }' ||
    fail "the seat fell at $fell, not about 4 s after the son ($loose)"
died=$(time_of "$WORK/torso" Gameover)
awk -v a="$fell" -v b="$died" 'BEGIN { exit !(b > a) }' || fail "the son's fall ended the ride"
expect_grep "$WORK/torso" '^\[[0-9.]+\] ID : 0;Enemy Name = Saw_1$' "the saw did not reach the torso"
expect_grep "$WORK/torso" '^\[[0-9.]+\] body break$' "the torso hit did not kill"

# The father dies of the head: a hop too early on level 5 throws him head first into the spikes.
run_game 0 "$WORK/head" --headless --assets "$ASSETS" --scene World2_Level5 --run-for 10 \
    --input "$INPUTS/world2_level5_head.txt" --seed 1 --log-time --trace --ads-interstitial not-ready \
    --ads-rewarded not-ready --data-dir "$WORK/head-data"
first=$(grep -E '^\[[0-9.]+\] ID : ' "$WORK/head" | head -n 1)
case "$first" in *"ID : 1;Enemy Name = Spikes_1") ;; *) fail "the first hit was not on the head: $first" ;; esac
expect_grep "$WORK/head" '^\[[0-9.]+\] trace active DadSon/Man/Head/Wound true$' "the head did not come off"
expect_grep "$WORK/head" '^\[[0-9.]+\] Gameover$' "losing the head did not kill"

# Without blood the first hit ends the ride, once.
run_game 0 "$WORK/dry" --headless --assets "$ASSETS" --scene World2_Level1 --run-for 16 --input "$DEATH" \
    --seed 1 --log-time --trace --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/dry-data" \
    --blood off
expect_grep "$WORK/dry" '^\[[0-9.]+\] body break$' "no bloodless death"
[ "$(grep -cE '^\[[0-9.]+\] body break$' "$WORK/dry")" -eq 1 ] || fail "one bloodless death only"
expect_grep "$WORK/dry" '^\[[0-9.]+\] trace active DadSon/Man/Torso/Total_Blood_Effect true$' "no stain after the bloodless death"
if grep -qE 'moved to Body_out$' "$WORK/dry"; then fail "nothing is cut off without blood"; fi

# A revive after the death brings back the whole rider from its template.
died=$(time_of "$WORK/blood" Gameover)
ask=$(plus "$died" 2.5)
{ cat "$DEATH"; echo "$ask click Btn_Revive"; echo "$(plus "$ask" 1.5) click Btn_Ready_Revive"; } >"$WORK/revive.txt"
run_game 0 "$WORK/revive" --headless --assets "$ASSETS" --scene World2_Level1 --run-for "$(plus "$ask" 3)" \
    --input "$WORK/revive.txt" --seed 1 --log-time --trace --ads-interstitial not-ready --ads-rewarded finished \
    --data-dir "$WORK/revive-data"
expect_grep "$WORK/revive" '^\[[0-9.]+\] revived DadSon at ' "no father and son were revived"
echo "world2: ok"
