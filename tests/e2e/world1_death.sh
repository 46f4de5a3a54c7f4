# World 1, level 1: jumping into the saw that hangs over the track kills the Segway rider. With
# blood, his head comes off in a spray of blood and what is cut off gathers in the container of
# severed parts; without blood, the same saw throws him off the scooter whole.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"
require_level World1_Level1

run_game 0 "$WORK/blood" --seed 1 --headless --assets "$ASSETS" --scene World1_Level1 --run-for 32 --log-time --trace \
    --input "$INPUTS/world1_level1_death.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
    --data-dir "$WORK/blood-data"
expect_grep "$WORK/blood" '^\[[0-9.]+\] Gameover$' "the rider did not die"
expect_grep "$WORK/blood" '^\[[0-9.]+\] trace sound blood_splat$' "no blood burst"
expect_grep "$WORK/blood" '^\[[0-9.]+\] trace active SegwayGuy/Head/Wound true$' "the head was not cut off"
expect_grep "$WORK/blood" '^\[[0-9.]+\] Head moved to Body_out$' "the head did not go to the severed parts"
expect_grep "$WORK/blood" '^\[[0-9.]+\] (Hand_L|Hand_R|Foot_L|Foot_R) moved to Body_out$' "no limb went to the severed parts"
if grep -qE '^\[[0-9.]+\] (Victory|body break)$' "$WORK/blood"; then fail "a bloody death is neither a win nor bloodless"; fi

run_game 0 "$WORK/dry" --seed 1 --headless --assets "$ASSETS" --scene World1_Level1 --run-for 32 --log-time --trace \
    --input "$INPUTS/world1_level1_death.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
    --data-dir "$WORK/dry-data" --blood off
expect_grep "$WORK/dry" '^\[[0-9.]+\] body break$' "no bloodless death"
expect_grep "$WORK/dry" '^\[[0-9.]+\] Gameover$' "the rider did not die without blood"
expect_grep "$WORK/dry" '^\[[0-9.]+\] trace active SegwayGuy/Body/Total_Blood_Effect true$' "no stain after the bloodless death"
if grep -qE 'Wound true$' "$WORK/dry"; then fail "nothing is cut off without blood"; fi
[ "$(grep -cE '^\[[0-9.]+\] body break$' "$WORK/dry")" -eq 1 ] || fail "one bloodless death only"
echo "world1_death: ok"
