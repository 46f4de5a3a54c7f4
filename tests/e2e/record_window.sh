# A run played in a real window, by real key presses and mouse clicks through the display server,
# is recorded; the recording replayed headless gives the same run: the same log line for line,
# the same win at the same time, though the window's frames came as fast as the machine let them.

# A display of its own even when there is one: real key presses and clicks go to whichever window
# is focused or on top, and other tests may open windows on a shared display meanwhile.
source "$(dirname "$0")/display.bash"
own_display 1600x900x24 || true
# 77 tells ctest the test was skipped, not passed.
if [ -z "${DISPLAY:-}" ]; then
    echo "record_window: SKIPPED: no X display and no Xvfb to make one"
    exit 77
fi
if ! command -v xdotool >/dev/null 2>&1; then
    echo "record_window: SKIPPED: needs xdotool (scripts/install-deps installs it)"
    exit 77
fi
source "$(dirname "$0")/lib.bash"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

expect_grep() {
    grep -qE -- "$2" "$1" || { grep -v 'trace sound' "$1" | tail -n 30 >&2; fail "$3"; }
}

# The player looks at the screen before acting: here, at the game's log (OUT), so that a busy
# machine slows the game without the clicks missing what they are meant for.
wait_for() {
    local i
    for i in $(seq 400); do
        grep -qE -- "$1" "$OUT" && return 0
        sleep 0.05
    done
    kill "$GAME" 2>/dev/null || true
    echo "--- $OUT:" >&2
    grep -v 'trace sound' "$OUT" | tail -n 20 >&2
    fail "the player waited in vain for: $1"
}

# The window opens at 1280x720; the positions below are those of the buttons on it. Only this
# run's window: other window tests may have theirs open on the same display at the same time.
find_window() {
    WINDOW=$(xdotool search --sync --onlyvisible --pid "$GAME" --name '^Trapride$' | head -n 1)
    [ -n "$WINDOW" ] || return 1
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
    xdotool mousemove --window "$WINDOW" 100 600
}
at() { xdotool mousemove --window "$WINDOW" "$1" "$2"; }

# The window made narrower (the interface lays out anew: at 960x720 the pause button sits where
# the restart button would at 1280x720), full throttle, a pause clicked with the mouse, Escape
# to ride on, and on to the flag.
pause_and_win() {
    find_window || return 1
    xdotool windowsize "$WINDOW" 960 720
    wait_for 'trace scene-loaded Bike_Track1$'
    sleep 0.3
    xdotool keydown Right
    sleep 1.2
    at 897 62
    xdotool click 1
    wait_for 'Panel_Pause true$'
    at 100 600
    sleep 0.4
    xdotool key Escape
}

# Throttle leaning back until the bike flips; Revive, the whole video in the window, the marker
# dragged back with the mouse, "Ride here", then on to the flag.
revive_and_win() {
    find_window || return 1
    wait_for 'trace scene-loaded Bike_Track1$'
    sleep 0.3
    xdotool keydown Right keydown z
    wait_for '\] Gameover$'
    sleep 0.5
    # A track keeps its revive card at the left, out of the wreck's way.
    at 266 397
    xdotool click 1
    wait_for 'trace ad rewarded finished$'
    sleep 0.3
    at 378 360
    xdotool mousedown 1
    for x in 360 340 320 300; do
        at "$x" 360
        sleep 0.05
    done
    xdotool mouseup 1
    # Off the lean before riding on: the fresh bike takes the keys still held as held.
    xdotool keyup z
    sleep 0.2
    at 640 632
    xdotool click 1
    wait_for 'revived Bike1 at '
    xdotool keyup Right
    sleep 0.3
    xdotool keydown Right
}

ARGS=(--assets "$ASSETS" --scene Bike_Track1 --log-time --trace --seed 7 --ads-interstitial not-ready)

# ride_in_window NAME SECONDS PLAYER [ARGS...]: plays the level in a window for SECONDS while PLAYER
# presses keys and clicks, recording it; then replays the recording headless and wants the same
# output, line for line. The window run's output is in $WORK/NAME, its recording in NAME.rec.
ride_in_window() {
    local name="$1" seconds="$2" player="$3"
    shift 3
    "$BIN" "${ARGS[@]}" "$@" --windowed --run-for "$seconds" --data-dir "$WORK/$name.data" \
        --record "$WORK/$name.rec" >"$WORK/$name" 2>"$WORK/$name.err" &
    local game=$! status=0
    GAME=$game OUT="$WORK/$name"
    "$player" || { kill "$game"; xdotool keyup Right keyup z || true; fail "$name: the game's window did not show"; }
    # The player closes the game a moment after the flag, as a player would, rather than leaving
    # it to run out its time: the recording ends with the quit and the replay must stop there too.
    wait_for '^\[[0-9.]+\] Victory$'
    sleep 0.3
    # Keys let go while the game still listens: the display keeps a key held for the next run.
    xdotool keyup Right keyup z
    kill -TERM "$game"
    wait "$game" || status=$?
    [ "$status" = 0 ] || { tail -n 20 "$WORK/$name.err" >&2; fail "$name: the window run exited with $status"; }
    if grep -q "cannot open a window" "$WORK/$name.err"; then fail "$name: no window was opened"; fi
    expect_grep "$WORK/$name" '^\[[0-9.]+\] Victory$' "$name: the bike did not reach the flag"
    expect_grep "$WORK/$name.rec" '^ads window$' "$name: the recording does not say its ads were in a window"
    # Real frames are not all of one length.
    [ "$(grep '^frame ' "$WORK/$name.rec" | sort -u | wc -l)" -gt 5 ] || fail "$name: the window's frames were all alike"

    run_game 0 "$WORK/$name.replay" "${ARGS[@]}" "$@" --headless --input "$WORK/$name.rec" \
        --data-dir "$WORK/$name.replay-data"
    diff "$WORK/$name" "$WORK/$name.replay" >"$WORK/$name.diff" ||
        { head -n 20 "$WORK/$name.diff" >&2; fail "$name: the headless replay differs from the window run"; }
    echo "$name: $(grep -E '^\[[0-9.]+\] Victory$' "$WORK/$name.replay") in the window and in the replay"
}

ride_in_window pause 12 pause_and_win --ads-rewarded not-ready
expect_grep "$WORK/pause" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Pause true$' "the click did not pause"
expect_grep "$WORK/pause" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Pause false$' "Escape did not resume"
expect_grep "$WORK/pause.rec" '^[0-9.e-]+ key-down Right$' "the recording has no Right"
expect_grep "$WORK/pause.rec" '^[0-9.e-]+ key-down Escape$' "the recording has no Escape"
expect_grep "$WORK/pause.rec" '^[0-9.e-]+ pointer-down [-0-9.e]+ [-0-9.e]+$' "the recording has no click"
expect_grep "$WORK/pause.rec" '^[0-9.e-]+ screen 960 720$' "the recording missed the window's new size"

# The video runs its six seconds in the window, so the replay must show it as long.
ride_in_window revive 24 revive_and_win
expect_grep "$WORK/revive" '^\[[0-9.]+\] trace ad rewarded finished$' "the video did not play to its end"
expect_grep "$WORK/revive" '^\[[0-9.]+\] revived Bike1 at ' "no bike came back with the revive"
expect_grep "$WORK/revive.rec" '^[0-9.e-]+ pointer-move [-0-9.e]+ [-0-9.e]+$' "the recording has no drag"
echo "record_window: ok"
