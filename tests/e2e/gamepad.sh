# A level ridden with a game controller in the real window: SDL's virtual controller, plugged in,
# played and pulled out by the input script, its events on the same road as a real pad's. The
# stick drives, the south button jumps, the shoulders lean, Start pauses and resumes, pulling it
# out lets go of the stick and plugging it in again drives at once.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null 2>&1 && [ -z "${TRAPRIDE_UNDER_XVFB:-}" ]; then
        TRAPRIDE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$@"
    fi
    echo "gamepad: SKIPPED: no display and no xvfb-run to make one"
    exit 77
fi
source "$(dirname "$0")/lib.bash"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat >"$WORK/pad.txt" <<'IN'
0.3 pad-plug
0.5 pad-stick 0.8
1.4 pad-stick 0
1.8 pad-down a
1.9 pad-up a
2.3 pad-down leftshoulder
2.5 pad-up leftshoulder
2.6 pad-down rightshoulder
2.8 pad-up rightshoulder
3.0 pad-down start
3.1 pad-up start
3.6 pad-down start
3.7 pad-up start
3.9 pad-stick 1
4.3 pad-unplug
6.0 pad-plug
6.3 pad-stick 1
IN
run_game 0 "$WORK/run" --seed 2 --assets "$ASSETS" --scene World1_Level1 --run-for 8.7 --input "$WORK/pad.txt" \
    --record "$WORK/keys.txt" --trace --log-time --data-dir "$WORK/data"
if grep -q "running headless" "$WORK/run.err"; then cat "$WORK/run.err" >&2; fail "no window was opened"; fi
[ "$(grep -c 'gamepad connected: ' "$WORK/run")" -eq 2 ] || fail "the controller was not opened at both plug-ins"
grep -q 'gamepad disconnected$' "$WORK/run" || fail "pulling the controller out went unnoticed"

# What the game saw, as the recording keeps it: the keys the pad stands for, each at its time.
python3 - "$WORK/keys.txt" "$WORK/run" <<'PY' || { grep -v "trace sound" "$WORK/run" | head -n 60 >&2; fail "the controller did not play as its keys"; }
import sys
keys = []
for line in open(sys.argv[1]):
    w = line.split()
    if len(w) == 3 and w[1] in ("key-down", "key-up"):
        keys.append((float(w[0]), w[1], w[2]))
def at(action, key, lo, hi):
    hits = [t for t, a, k in keys if a == action and k == key and lo <= t <= hi]
    assert hits, f"no {action} {key} between {lo} and {hi} s: {keys}"
at("key-down", "Right", 0.5, 0.6)
at("key-up", "Right", 1.4, 1.5)
at("key-down", "Space", 1.8, 1.9)
at("key-up", "Space", 1.9, 2.0)
at("key-down", "Z", 2.3, 2.4)
at("key-up", "Z", 2.5, 2.6)
at("key-down", "C", 2.6, 2.7)
at("key-up", "C", 2.8, 2.9)
at("key-down", "Escape", 3.0, 3.1)
at("key-down", "Escape", 3.6, 3.7)
at("key-down", "Right", 3.9, 4.0)
at("key-up", "Right", 4.3, 4.4)  # pulled out with the stick leant: it lets go
at("key-down", "Right", 6.3, 6.4)
assert not [k for k in keys if k[2] not in ("Right", "Space", "Z", "C", "Escape")], keys

# The game's side: the jump sound, the pause panel while paused, and the rider's ride.
lines = []
for line in open(sys.argv[2]):
    stamp, _, msg = line.rstrip("\n").partition("] ")
    lines.append((float(stamp[1:]), msg))
def first(msg, lo=0.0):
    return next(t for t, m in lines if m == msg and t >= lo)
assert 1.8 <= first("trace sound tach") <= 2.0, "the south button did not jump"
paused = first("trace active LevelCommon/Canvas/Panel_Pause true")
resumed = first("trace active LevelCommon/Canvas/Panel_Pause false")
assert 3.0 <= paused <= 3.2 and 3.6 <= resumed <= 3.8, (paused, resumed)
assert first("trace timescale 0") <= first("trace timescale 1", paused)
rider = [(t, float(m.split()[2])) for t, m in lines if m.startswith("trace rider ")]
def x(at):
    return min(rider, key=lambda r: abs(r[0] - at))[1]
# A loaded machine may start the window slowly, so only ask that the first two leans moved him.
assert x(4.3) > 0.5, f"the stick did not drive: {rider}"
assert x(6.0) - x(5.2) < 0.5, f"pulled out, the controller kept driving: {rider}"
assert rider[-1][0] > 8.0 and rider[-1][1] - x(6.3) > 2.0, f"plugged in again, the stick did not drive: {rider}"
PY
echo "gamepad: ok"
