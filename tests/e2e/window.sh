# The real window under a display (a virtual one of its own when there is none): the game opens it, runs its
# frames on real time, takes scripted input, and saves what the window shows.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    source "$(dirname "$0")/display.bash"
    own_display 1600x900x24 || true
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # 77 tells ctest the test was skipped, not passed.
    echo "window: SKIPPED: no display and no Xvfb to make one"
    exit 77
fi
source "$(dirname "$0")/lib.bash"
# In the sanitizer build: the display's own libraries (D-Bus, the GL driver SDL loads and unloads)
# leak at exit, which is none of the game's doing; the headless tests watch the game's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

"$BIN" --list-scenes --assets "$ASSETS" | grep -q " RenderDemo$" || fail "RenderDemo is not in assets/build.json"


cat >"$WORK/input.txt" <<'IN'
0.3 click Play
0.5 click Locked
IN
run_game 0 "$WORK/run" --seed 1 --assets "$ASSETS" --scene RenderDemo --run-for 2 --input "$WORK/input.txt" \
    --screenshot "$WORK/window.png" --screenshot-at 1 --data-dir "$WORK/data"
if grep -q "running headless" "$WORK/run.err"; then cat "$WORK/run.err" >&2; fail "no window was opened"; fi
expect_line "$WORK/run" "Demo started"
expect_line "$WORK/run" "play clicked"
expect_no_line "$WORK/run" "locked clicked"

# The star slides with real time, so only look for it around the middle of its path.
probe "$WORK/window.png" \
    "size 1280 720" \
    "20 20 #9fd3e8" \
    "172 324 #d94b3d" \
    "316 504 #2b6fd6" \
    "352 547 #f07a1a" \
    "45 610 #2e9e5b" \
    "1001 610 !#2e9e5b" \
    "ink 190 24 1090 90 #9fd3e8 800" \
    "ink 440 90 840 175 #9fd3e8 400" ||
    fail "the window did not show what the scene draws"
echo "window: ok"
