# Recorded runs: --record writes the run's input as a script, and that script replayed headless
# gives the same run: the same log, the same win or death at the same time.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"
ADS=(--ads-interstitial not-ready --ads-rewarded not-ready)

# round_trip NAME SCENE SCRIPT SECONDS END [ARGS...]: plays SCRIPT on SCENE with --record, checks
# that the run ended with END ("Victory" or "Gameover"), then replays the recording and wants the
# very same output, line for line and time for time.
round_trip() {
    local name="$1" scene="$2" script="$3" seconds="$4" end="$5"
    shift 5
    run_game 0 "$WORK/$name.run" --headless --assets "$ASSETS" --scene "$scene" --input "$script" --run-for "$seconds" \
        --log-time --trace --seed 7 --data-dir "$WORK/$name.data" --record "$WORK/$name.rec" "$@"
    grep -qxF "seed 7" "$WORK/$name.rec" || fail "$name: the recording does not name its seed"
    local first
    first=$(grep -m1 -E '^\[[0-9.]+\] (Victory|Gameover)$' "$WORK/$name.run" || true)
    [ "${first#* }" = "$end" ] || fail "$name: the recorded run ended with '${first:-nothing}', not $end"
    # The replay is given no script of its own and no --run-for: the recording ends it.
    run_game 0 "$WORK/$name.replay" --headless --assets "$ASSETS" --scene "$scene" --input "$WORK/$name.rec" \
        --log-time --trace --seed 7 --data-dir "$WORK/$name.replay-data" "$@"
    diff "$WORK/$name.run" "$WORK/$name.replay" >"$WORK/$name.diff" ||
        { head -n 20 "$WORK/$name.diff" >&2; fail "$name: the replay differs from the recorded run"; }
    grep -qxF -- "$first" "$WORK/$name.replay" || fail "$name: the replay did not reach '$first'"
    echo "$name: '$first' in both"
}

round_trip segway World1_Level1 "$INPUTS/world1_level1_win.txt" 31 Victory "${ADS[@]}"
round_trip segway-death World1_Level1 "$INPUTS/world1_level1_death.txt" 29 Gameover "${ADS[@]}"
round_trip dadson World2_Level1 "$INPUTS/world2_level1_win.txt" 15 Victory "${ADS[@]}"
round_trip zombie World3_Level1 "$INPUTS/world3_level1_win.txt" 15 Victory "${ADS[@]}"
round_trip wheelchair World4_Level1 "$INPUTS/world4_level1_win.txt" 8 Victory "${ADS[@]}"
# The motorbike crashes, is revived by the video and then wins: the ad and the buttons replay too.
round_trip motorbike Bike_Track1 "$INPUTS/bike_track1_revive.txt" 20 Gameover --ads-interstitial not-ready \
    --ads-rewarded finished
grep -qE '^\[[0-9.]+\] Victory$' "$WORK/motorbike.replay" || fail "the revived bike did not win in the replay"

# The recording's seed is only a default: a --seed given to the replay wins. The father's cries
# are drawn at random, so another seed gives another cry when he dies.
round_trip dadson-death World2_Level1 "$INPUTS/world2_level1_death.txt" 16 Gameover "${ADS[@]}" --blood on
run_game 0 "$WORK/reseeded" --headless --assets "$ASSETS" --scene World2_Level1 --input "$WORK/dadson-death.rec" \
    --log-time --trace --seed 8 --data-dir "$WORK/reseeded.data" "${ADS[@]}" --blood on
! cmp -s "$WORK/dadson-death.run" "$WORK/reseeded" || fail "the replay's --seed 8 did not win over the recorded seed 7"

# The recording holds the progress its run started from: level 3 of world 1 opens from the menu
# in the replay too, on a data directory that has no progress at all, and the replay saves nothing,
# not even into the directory of the recorded run, whose progress moved on meanwhile.
mkdir -p "$WORK/menu.data"
echo '{"World1HighestLevel": 3}' >"$WORK/menu.data/progress.json"
printf '0.5 click Play\n1.0 click World1_Level3\n1.5 key-down Right\n' >"$WORK/menu.txt"
run_game 0 "$WORK/menu.run" --headless --assets "$ASSETS" --scene Menu --input "$WORK/menu.txt" --run-for 6 \
    --log-time --trace --seed 7 --data-dir "$WORK/menu.data" --record "$WORK/menu.rec" "${ADS[@]}"
grep -qxF "progress World1HighestLevel=3" "$WORK/menu.rec" || fail "the recording does not hold the progress it started from"
expect_line "$WORK/menu.run" "[1.000] trace scene-loaded World1_Level3"
echo '{"World1HighestLevel": 5}' >"$WORK/menu.data/progress.json"
cp "$WORK/menu.data/progress.json" "$WORK/menu.progress"
for dir in "$WORK/menu.fresh" "$WORK/menu.data"; do
    run_game 0 "$WORK/menu.replay" --headless --assets "$ASSETS" --scene Menu --input "$WORK/menu.rec" --log-time --trace \
        --seed 7 --data-dir "$dir" "${ADS[@]}"
    cmp -s "$WORK/menu.run" "$WORK/menu.replay" || fail "the replay on $dir differs from the recorded run"
done
[ ! -e "$WORK/menu.fresh/progress.json" ] || fail "the replay saved progress"
cmp -s "$WORK/menu.data/progress.json" "$WORK/menu.progress" || fail "the replay changed the player's progress"

# A recording is replaced only once its run starts: a run that stops on bad data leaves it alone.
cp "$WORK/segway.rec" "$WORK/kept.rec"
printf '0 key-down Q\n' >"$WORK/bad.txt"
run_game 3 "$WORK/baddata" --headless --assets "$ASSETS" --scene World1_Level1 --input "$WORK/bad.txt" --seed 7 \
    --record "$WORK/kept.rec"
cmp -s "$WORK/segway.rec" "$WORK/kept.rec" || fail "a run that never started changed the recording"
if ls "$WORK"/kept.rec.tmp.* >/dev/null 2>&1; then fail "a temporary recording was left behind"; fi

# A place the recording cannot go is a bad argument, before anything is created.
for bad in "$WORK" "$WORK/no-such-dir/run.rec"; do
    run_game 2 "$WORK/badpath" --headless --assets "$ASSETS" --scene World1_Level1 --seed 7 --record "$bad" \
        --data-dir "$WORK/untouched"
    grep -q "^trapride: --record: " "$WORK/badpath.err" || fail "the bad --record $bad is not named: $(cat "$WORK/badpath.err")"
    [ ! -e "$WORK/untouched" ] || fail "a bad --record still created the data directory"
done

# A recording that was tampered with is bad data naming its file and line.
awk 'NR == 6 { $0 = "frame soon" } { print }' "$WORK/segway.rec" >"$WORK/corrupt.rec"
run_game 3 "$WORK/corrupt" --headless --assets "$ASSETS" --scene World1_Level1 --input "$WORK/corrupt.rec" --seed 7
grep -qF "corrupt.rec:6: frame needs its length in seconds, from 0 to 1, not 'soon'" "$WORK/corrupt.err" ||
    fail "the corrupt line is not named: $(cat "$WORK/corrupt.err")"

# A run killed halfway still leaves a recording that replays up to where it was killed.
"$BIN" --headless --assets "$ASSETS" --scene World1_Level1 --input "$INPUTS/world1_level1_win.txt" --seed 7 \
    --run-for 100000 --data-dir "$WORK/killed.data" --record "$WORK/killed.rec" "${ADS[@]}" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 50); do
    n=$(grep -c '^frame ' "$WORK/killed.rec" 2>/dev/null || true)
    [ "${n:-0}" -gt 600 ] && break
    sleep 0.1
done
{ kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true
frames=$(grep -c '^frame ' "$WORK/killed.rec")
[ "$frames" -gt 600 ] || fail "the killed run recorded only $frames frames"
! grep -q ' quit$' "$WORK/killed.rec" || fail "a killed run wrote its end"
run_game 0 "$WORK/killed" --headless --assets "$ASSETS" --scene World1_Level1 --input "$WORK/killed.rec" \
    --run-for 5 --seed 7 --data-dir "$WORK/killed.replay" "${ADS[@]}"
# The recording shown in docs/cli.md plays as the page says: its frames, its keys, then it stops.
DOCS="$(dirname "$0")/../../docs/cli.md"
awk '/^Example: a short recording/ { f = 1; next } f && /^```$/ { if (++n == 2) exit; next } f && n == 1' "$DOCS" \
    >"$WORK/doc.rec"
grep -q "^frame " "$WORK/doc.rec" || fail "the recording example was not found in docs/cli.md"
# --run-for only guards against a replay that would not stop; the rider's first trace is at 1 s.
run_game 0 "$WORK/doc" --headless --assets "$ASSETS" --scene World1_Level1 --input "$WORK/doc.rec" --run-for 10 \
    --log-time --trace --seed 7 --data-dir "$WORK/doc.data"
expect_line "$WORK/doc" "[0.000] trace scene-loaded World1_Level1"
! grep -q "trace rider" "$WORK/doc" || fail "the example recording did not stop at its quit"
echo "record: ok"
