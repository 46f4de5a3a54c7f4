# A run played in a real window, by real key presses and mouse clicks through the display server,
# is recorded; the recording replayed headless gives the same run: the same log line for line,
# the same win at the same time, though the window's frames came as fast as the machine let them.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null 2>&1 && [ -z "${TRAPRIDE_UNDER_XVFB:-}" ]; then
        TRAPRIDE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x900x24" bash "$0" "$@"
    fi
    # 77 tells ctest the test was skipped, not passed.
    echo "record_window: SKIPPED: no display and no xvfb-run to make one"
    exit 77
fi
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null 2>&1; then
    echo "record_window: SKIPPED: needs an X display and xdotool (scripts/install-deps installs it)"
    exit 77
fi
source "$(dirname "$0")/lib.bash"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The player: full throttle, a pause with Escape, Resume clicked with the mouse, on to the flag.
# The window is 1280x720 and the Resume button sits at the middle of it, 285 pixels down.
play() {
    local window
    window=$(xdotool search --sync --onlyvisible --name '^Trapride$' | head -n 1)
    [ -n "$window" ] || return 1
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool mousemove --window "$window" 100 600
    sleep 0.3
    xdotool keydown Right
    sleep 1.2
    xdotool key Escape
    sleep 0.7
    xdotool mousemove --window "$window" 640 285 click 1
    sleep 0.3
    xdotool mousemove --window "$window" 100 600
}

ARGS=(--assets "$ASSETS" --scene Bike_Track1 --log-time --trace --seed 7 --ads-interstitial not-ready
    --ads-rewarded not-ready)
"$BIN" "${ARGS[@]}" --windowed --run-for 12 --data-dir "$WORK/data" --record "$WORK/window.rec" \
    >"$WORK/window" 2>"$WORK/window.err" &
game=$!
play || { kill "$game"; fail "the game's window did not show"; }
status=0
wait "$game" || status=$?
xdotool keyup Right
[ "$status" = 0 ] || { tail -n 20 "$WORK/window.err" >&2; fail "the window run exited with $status"; }
if grep -q "running headless\|cannot open a window" "$WORK/window.err"; then fail "no window was opened"; fi

# The session did what the player did, and the recording holds it as it came.
expect_grep() {
    grep -qE -- "$2" "$1" || { grep -v 'trace sound' "$1" | tail -n 30 >&2; fail "$3"; }
}
expect_grep "$WORK/window" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Pause true$' "Escape did not pause"
expect_grep "$WORK/window" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Pause false$' \
    "the mouse click did not resume"
expect_grep "$WORK/window" '^\[[0-9.]+\] Victory$' "the bike did not reach the flag"
expect_grep "$WORK/window.rec" '^[0-9.e-]+ key-down Right$' "the recording has no Right"
expect_grep "$WORK/window.rec" '^[0-9.e-]+ key-down Escape$' "the recording has no Escape"
expect_grep "$WORK/window.rec" '^[0-9.e-]+ pointer-down [-0-9.e]+ [-0-9.e]+$' "the recording has no click"
expect_grep "$WORK/window.rec" '^ads window$' "the recording does not say its ads were in a window"
# Real frames are not all of one length.
[ "$(grep '^frame ' "$WORK/window.rec" | sort -u | wc -l)" -gt 5 ] || fail "the window's frames were all alike"

run_game 0 "$WORK/replay" "${ARGS[@]}" --headless --input "$WORK/window.rec" --data-dir "$WORK/replay-data"
diff "$WORK/window" "$WORK/replay" >"$WORK/diff" ||
    { head -n 20 "$WORK/diff" >&2; fail "the headless replay differs from the window run"; }
echo "record_window: ok ($(grep -E '^\[[0-9.]+\] Victory$' "$WORK/replay") in the window and in the replay)"
