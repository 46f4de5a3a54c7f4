# The motorbike tracks: full throttle wins each with the engine heard on the ground and in the air over
# the jumps, and the finish silences the engine; a wheelie held too long lays the rider on the
# ground, which crashes the bike: the crash sound once and the level lost.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"

expect_grep() {
    grep -qE -- "$2" "$1" || { echo "--- $1:" >&2; grep -v 'trace contact' "$1" | tail -n 40 >&2; fail "$3"; }
}
ride() {
    local name="$1" script="$2" track="${TRACK:-1}"
    mkdir -p "$WORK/$name-data"
    [ -z "${3:-}" ] || echo "{\"selectedBike\": $3}" >"$WORK/$name-data/progress.json"
    run_game 0 "$WORK/$name" --headless --assets "$ASSETS" --scene "Bike_Track$track" --run-for 20 --input "$script" \
        --seed 7 --log-time --trace --ads-interstitial not-ready --ads-rewarded "${REWARDED:-not-ready}" \
        --data-dir "$WORK/$name-data"
}

for t in 1 2; do
    "$BIN" --list-scenes --assets "$ASSETS" | awk '{ print $2 }' | grep -qxF "Bike_Track$t" || fail "Bike_Track$t is not in the build order"
done

ride win "$INPUTS/bike_track1_win.txt"
OUT="$WORK/win"
expect_grep "$OUT" '^\[[0-9.]+\] Victory$' "the full-throttle ride did not win"
expect_grep "$OUT" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Victory true$' "no victory panel"
if grep -qE '^\[[0-9.]+\] (Gameover|bike crashed)' "$OUT"; then fail "the winning ride crashed"; fi
expect_grep "$OUT" '^\[[0-9.]+\] sound riding $' "no engine sound on the ground"
expect_grep "$OUT" '^\[[0-9.]+\] sound freeSpin $' "the bike never left the ground over the jumps"
won=$(grep -E '^\[[0-9.]+\] Victory$' "$OUT" | head -n 1 | sed -E 's/^\[([0-9.]+)\].*/\1/')
after=$(awk -v t="$won" '/^\[[0-9.]+\] sound (riding|freeSpin) $/ { s = substr($1, 2, length($1) - 2); if (s + 0 > t + 0.02) n++ } END { print n + 0 }' "$OUT")
[ "$after" -eq 0 ] || fail "the engine started again after the finish at $won s"

ride crash "$INPUTS/bike_track1_crash.txt"
OUT="$WORK/crash"
expect_grep "$OUT" '^\[[0-9.]+\] bike crashed: (Head|Rider) hit the ground$' "the rider struck the ground without a crash"
[ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$OUT")" -eq 1 ] || fail "the crash did not lose the level exactly once"
[ "$(grep -cE '^\[[0-9.]+\] trace sound bike_crash$' "$OUT")" -eq 1 ] || fail "the crash sound did not play exactly once"
if grep -qE '^\[[0-9.]+\] Victory$' "$OUT"; then fail "the crashed ride was won"; fi
# The revive offer comes up with the crash, but as a card at the left under a light dimming, so
# the wreck in the middle of the screen stays in sight: no card where it used to cover the bike,
# and the bike drawn there.
run_game 0 "$WORK/crashshot" --headless --assets "$ASSETS" --scene Bike_Track1 --run-for 2 --seed 7 \
    --input "$INPUTS/bike_track1_crash.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
    --data-dir "$WORK/crashshot-data" --screenshot "$WORK/crash.png" --screenshot-at 1.7
probe "$WORK/crash.png" "size 1280 720" "100 300 #1d3557" "700 200 !#1d3557" \
    "ink 580 340 800 480 #c6b79b 2000" || fail "the revive offer hides the crashed bike"
# Track 2 as well, and a slow roll into the pit of each track loses rather than leaves the bike stuck.
TRACK=2 ride win2 "$INPUTS/bike_track2_win.txt"
expect_grep "$WORK/win2" '^\[[0-9.]+\] Victory$' "track 2 was not won"
if grep -qE '^\[[0-9.]+\] Gameover$' "$WORK/win2"; then fail "the winning ride of track 2 crashed"; fi
TRACK=2 ride crash2 "$INPUTS/bike_track2_crash.txt"
expect_grep "$WORK/crash2" '^\[[0-9.]+\] bike crashed: (Head|Rider) hit the ground$' "no crash on track 2"
if grep -qE '^\[[0-9.]+\] Victory$' "$WORK/crash2"; then fail "the crashed ride of track 2 was won"; fi
for t in 1 2; do
    TRACK=$t ride "pit$t" "$INPUTS/bike_pit.txt"
    [ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$WORK/pit$t")" -eq 1 ] || fail "the bike in the pit of track $t did not lose"
    if grep -qE '^\[[0-9.]+\] Victory$' "$WORK/pit$t"; then fail "the slow roll on track $t was won"; fi
done

# A revive after the crash brings a fresh bike that can still win.
REWARDED=finished ride revive "$INPUTS/bike_track1_revive.txt"
OUT="$WORK/revive"
expect_grep "$OUT" '^\[[0-9.]+\] revived Bike1 at ' "no bike came back with the revive"
[ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$OUT")" -eq 1 ] || fail "the revived bike crashed again"
expect_grep "$OUT" '^\[[0-9.]+\] Victory$' "the revived bike did not win"
# The throttle held through the crash and the revive drives the fresh bike without a new press.
REWARDED=finished ride held "$INPUTS/bike_track1_revive_held.txt"
expect_grep "$WORK/held" '^\[[0-9.]+\] revived Bike1 at ' "no bike came back with the revive"
expect_grep "$WORK/held" '^\[[0-9.]+\] Victory$' "the bike revived with the throttle held did not ride on to the flag"

# The stored model rides in place of the track's own bike, and the camera stays on it.
for n in 2 3; do
    ride "model$n" "$INPUTS/bike_track1_win.txt" "$n"
    OUT="$WORK/model$n"
    expect_grep "$OUT" "^\[0\.[0-9]+\] bike model 1 replaced by model $n\$" "stored model $n did not take the bike's place"
    expect_grep "$OUT" '^\[[0-9.]+\] Victory$' "model $n did not win the track"
    expect_grep "$OUT" '^\[5\.000\] trace rider [2-9][0-9]\.' "the camera did not follow model $n down the track"
done
if grep -qE 'replaced by model' "$WORK/win"; then fail "with nothing stored, model 1 was replaced"; fi
# The light model turns over where the heavy one flies straight: on track 2 full throttle alone
# lands it on the rider, and a lean forward over the pit brings it to the flag.
TRACK=2 ride light2 "$INPUTS/bike_track2_win.txt" 2
expect_grep "$WORK/light2" '^\[[0-9.]+\] bike crashed: (Head|Rider) hit the ground$' "the light model flew track 2's pit like the heavy one"
TRACK=2 ride light2lean "$INPUTS/bike_track2_light_win.txt" 2
expect_grep "$WORK/light2lean" '^\[0\.[0-9]+\] bike model 1 replaced by model 2$' "the light model did not ride"
expect_grep "$WORK/light2lean" '^\[[0-9.]+\] Victory$' "the light model leaning forward over the pit did not win track 2"
echo "bike_track: ok"
