# A level ridden with a game controller in the real window: SDL's virtual controller, plugged in,
# played and pulled out by the input script, its events on the same road as a real pad's. The
# stick drives, the south button jumps, the shoulders lean, Start pauses and resumes, pulling it
# out lets go of the stick, plugging it in again drives at once, and Back restarts the level.
# A display of its own whenever it can have one: on a display shared with other windows, one of
# them taking the focus pauses this level (as losing focus should) and the ride goes wrong.
source "$(dirname "$0")/display.bash"
own_display 1280x720x24 || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "gamepad: SKIPPED: no display and no Xvfb to make one"
    exit 77
fi
source "$(dirname "$0")/lib.bash"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat >"$WORK/pad.txt" <<'IN'
0.3 pad-plug
0.5 pad-stick 0.8
1.4 pad-stick 0
1.8 pad-down a
2.1 pad-up a
2.5 pad-down leftshoulder
2.8 pad-up leftshoulder
3.1 pad-down rightshoulder
3.4 pad-up rightshoulder
3.8 pad-down start
4.1 pad-up start
4.6 pad-down start
4.9 pad-up start
5.2 pad-stick 1
5.6 pad-unplug
7.9 pad-plug
8.2 pad-stick 1
10.2 pad-down back
10.4 pad-up back
IN
run_game 0 "$WORK/run" --seed 2 --assets "$ASSETS" --scene World1_Level1 --run-for 11.2 --input "$WORK/pad.txt" \
    --record "$WORK/keys.txt" --trace --log-time --data-dir "$WORK/data"
if grep -q "running headless" "$WORK/run.err"; then cat "$WORK/run.err" >&2; fail "no window was opened"; fi
[ "$(grep -c 'gamepad connected: ' "$WORK/run")" -eq 2 ] || fail "the controller was not opened at both plug-ins"
grep -q 'gamepad disconnected$' "$WORK/run" || fail "pulling the controller out went unnoticed"

# What the game saw, as the recording keeps it: the keys the pad stands for, each soon after the
# script moved the pad (a frame or a few late on a busy machine).
python3 - "$WORK/keys.txt" "$WORK/run" <<'PY' || { grep -v "trace sound" "$WORK/run" | head -n 60 >&2; fail "the controller did not play as its keys"; }
import sys
LATE = 0.25
keys = []
for line in open(sys.argv[1]):
    w = line.split()
    if len(w) == 3 and w[1] in ("key-down", "key-up"):
        keys.append((float(w[0]), w[1], w[2]))
def at(action, key, t):
    hits = [k for k in keys if k[1] == action and k[2] == key and t <= k[0] <= t + LATE]
    assert hits, f"no {action} {key} soon after {t} s: {keys}"
for t, action, key in [(0.5, "key-down", "Right"), (1.4, "key-up", "Right"), (1.8, "key-down", "Space"),
                       (2.1, "key-up", "Space"), (2.5, "key-down", "Z"), (2.8, "key-up", "Z"),
                       (3.1, "key-down", "C"), (3.4, "key-up", "C"), (3.8, "key-down", "Escape"),
                       (4.6, "key-down", "Escape"), (5.2, "key-down", "Right"),
                       (5.6, "key-up", "Right"),  # pulled out with the stick leant: it lets go
                       (8.2, "key-down", "Right"), (10.2, "key-down", "R")]:
    at(action, key, t)
assert not [k for k in keys if k[2] not in ("Right", "Space", "Z", "C", "Escape", "R")], keys

# The game's side: the jump sound, the pause panel while paused, and the rider's ride.
lines = []
for line in open(sys.argv[2]):
    stamp, _, msg = line.rstrip("\n").partition("] ")
    lines.append((float(stamp[1:]), msg))
def first(msg, lo=0.0):
    return next(t for t, m in lines if m == msg and t >= lo)
assert 1.8 <= first("trace sound tach") <= 1.8 + LATE, "the south button did not jump"
paused = first("trace active LevelCommon/Canvas/Panel_Pause true")
resumed = first("trace active LevelCommon/Canvas/Panel_Pause false")
assert 3.8 <= paused <= 3.8 + LATE and 4.6 <= resumed <= 4.6 + LATE, (paused, resumed)
rider = [(t, float(m.split()[2])) for t, m in lines if m.startswith("trace rider ") and t < 10.2]
def near(t):
    return min(rider, key=lambda r: abs(r[0] - t))[1]
assert near(5.6) > 0.5, f"the stick did not drive: {rider}"
# A second after it was pulled out he has stopped, and stays until it is plugged in again.
unplugged = [x for t, x in rider if 6.6 <= t < 8.2]
assert len(unplugged) >= 1 and max(unplugged) - min(unplugged) < 0.5 and unplugged[-1] - near(6.6) < 0.6, \
    f"pulled out, the controller kept driving: {rider}"
assert rider[-1][0] > 9.5 and rider[-1][1] - unplugged[-1] > 2.0, f"plugged in again, the stick did not drive: {rider}"
# Back restarts the level.
restarts = [t for t, m in lines if m == "trace scene-loaded World1_Level1"]
assert len(restarts) == 2 and 10.2 <= restarts[1] <= 10.2 + LATE + 0.3, f"Back did not restart: {restarts}"
PY
echo "gamepad: ok"
