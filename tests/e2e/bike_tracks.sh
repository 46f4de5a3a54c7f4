# Motorbike tracks 3 and up: each is won by its script within its time window on the default model,
# with no crash on the way, and crashed by another: the rider strikes the ground or a trap, the crash
# sound plays once and the level is lost, never won.
# Then every track is won on each of the other two models.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"

expect_grep() {
    grep -qE -- "$2" "$1" || { echo "--- $1:" >&2; grep -v 'trace contact' "$1" | tail -n 40 >&2; fail "$3"; }
}
count() { grep -cE -- "^\[[0-9.]+\] $2\$" "$1" || true; }
# when FILE LINE: the time of the first line that reads LINE.
when() {
    awk -v want="$2" 'substr($0, index($0, "] ") + 2) == want { print substr($1, 2, length($1) - 2); exit }' "$1"
}
ride() { # TRACK KIND [MORE OPTIONS...]
    local track="$1" kind="$2" out="$WORK/track$1_$2"
    shift 2
    mkdir -p "$out.data"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "Bike_Track$track" --run-for 30 --seed 7 --log-time --trace \
        --input "$INPUTS/bike_track${track}_$kind.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
        --data-dir "$out.data" "$@" </dev/null
}

# The tracks follow each other in the build order, so that each one's next level is the next track.
order=$("$BIN" --list-scenes --assets "$ASSETS" | awk '$2 ~ /^Bike_Track/ { printf "%s%s", sep, $2; sep = " " }')
[ "$order" = "Bike_Track1 Bike_Track2 Bike_Track3 Bike_Track4 Bike_Track5 Bike_Track6" ] ||
    fail "the tracks are not in the build order one after another: $order"
"$BIN" --list-scenes --assets "$ASSETS" | awk '$2 ~ /^Bike_Track/ { if (last != "" && $1 != last + 1) bad = 1; last = $1 }
    END { exit bad }' || fail "another scene comes between two tracks in the build order"

# track, earliest and latest win (seconds), what the crash ride hits
while read -r track lo hi hit; do

    ride "$track" win --screenshot "$WORK/track${track}_win.png" --screenshot-at "$(awk -v t="$hi" 'BEGIN { print t + 2 }')"
    out="$WORK/track${track}_win"
    # The camera comes to rest past the flag: the ground goes on under the end wall, not into the sky.
    probe "$WORK/track${track}_win.png" "1270 700 #312521" || fail "track $track: no ground past the end wall"
    expect_grep "$out" '^\[[0-9.]+\] Victory$' "track $track was not won"
    expect_grep "$out" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Victory true$' "track $track: no victory panel"
    [ "$(count "$out" 'Gameover')" -eq 0 ] || fail "the winning ride of track $track crashed"
    expect_grep "$out" '^\[[0-9.]+\] sound freeSpin $' "track $track: the bike never left the ground"
    won=$(when "$out" Victory)
    awk -v t="$won" -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(t >= lo && t <= hi) }' ||
        fail "track $track won at $won s, outside $lo..$hi s"

    ride "$track" crash
    out="$WORK/track${track}_crash"
    expect_grep "$out" "^\[[0-9.]+\] bike crashed: $hit\$" "track $track: the crash ride did not end in: $hit"
    [ "$(count "$out" 'Gameover')" -eq 1 ] || fail "the crash on track $track did not lose the level exactly once"
    [ "$(count "$out" 'trace sound bike_crash')" -eq 1 ] || fail "track $track: the crash sound did not play once"
    [ "$(count "$out" 'Victory')" -eq 0 ] || fail "the crashed ride of track $track was won"
    echo "track $track: won at $won s, crashed"
done <<'TABLE'
3 10.5 12.5 (Head|Rider) hit the ground
4 11.5 13.0 (Head|Rider) hit Blade
5 12.8 14.0 (Head|Rider) hit the ground
6 18.0 19.8 (Head|Rider) hit the ground
TABLE

# Every model wins every track: the chosen model rides in the track's bike's place, on the heavy
# one's script where that wins and on its own where the model rides differently.
# track, model, script, earliest and latest win (seconds)
while read -r track model script lo hi; do
    out="$WORK/track${track}_model$model"
    mkdir -p "$out.data"
    echo "{\"selectedBike\": $model}" >"$out.data/progress.json"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "Bike_Track$track" --run-for 30 --seed 7 --log-time \
        --input "$INPUTS/$script.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$out.data" </dev/null
    expect_grep "$out" "^\[0\.[0-9]+\] bike model 1 replaced by model $model\$" "track $track: model $model did not ride"
    expect_grep "$out" '^\[[0-9.]+\] Victory$' "track $track was not won on model $model with $script"
    [ "$(count "$out" 'Gameover')" -eq 0 ] || fail "model $model crashed on its winning ride of track $track"
    won=$(when "$out" Victory)
    awk -v t="$won" -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(t >= lo && t <= hi) }' ||
        fail "track $track on model $model won at $won s, outside $lo..$hi s"
    echo "track $track: won on model $model at $won s"
done <<'TABLE'
1 2 bike_track1_win 6.4 7.5
1 3 bike_track1_win 5.9 7.0
2 2 bike_track2_light_win 8.8 9.9
2 3 bike_track2_win 8.1 9.2
3 2 bike_track3_win 10.8 11.9
3 3 bike_track3_win 9.6 10.7
4 2 bike_track4_win 11.7 12.8
4 3 bike_track4_fast_win 10.3 11.3
5 2 bike_track5_light_win 13.6 14.7
5 3 bike_track5_win 12.5 13.6
6 2 bike_track6_light_win 18.3 19.4
6 3 bike_track6_win 16.7 17.8
TABLE
echo "bike_tracks: ok"
