# The real window under a display (a virtual one when there is none): the game opens it, runs its
# frames on real time, takes scripted input, and saves what the window shows.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null 2>&1 && [ -z "${TRAPRIDE_UNDER_XVFB:-}" ]; then
        TRAPRIDE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x900x24" bash "$0" "$@"
    fi
    echo "window: SKIPPED: no display and no xvfb-run to make one"
    exit 0
fi
source "$(dirname "$0")/lib.bash"
# In the sanitizer build: the display's own libraries (D-Bus, the GL driver SDL loads and unloads)
# leak at exit, which is none of the game's doing; the headless tests watch the game's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

"$BIN" --list-scenes --assets "$ASSETS" | grep -q " RenderDemo$" || fail "RenderDemo is not in assets/build.json"

# probe PNG CHECK...: "X Y #rrggbb" (that colour, give or take 2 per channel), "X Y !#rrggbb"
# (anything but), "size W H", "ink X0 Y0 X1 Y1 #background MIN" (at least MIN pixels differ).
probe() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path, checks = sys.argv[1], sys.argv[2:]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, w, h, ctype = 8, b"", 0, 0, 6
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR": w, h, _, ctype = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT": idat += body
    pos += 12 + n
bpp = {6: 4, 2: 3}[ctype]
raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
px = lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])
hexrgb = lambda s: tuple(int(s.lstrip("!#")[i:i + 2], 16) for i in (0, 2, 4))
near = lambda p, q: all(abs(a - b) <= 2 for a, b in zip(p, q))
bad = []
for check in checks:
    f = check.split()
    if f[0] == "size":
        if (w, h) != (int(f[1]), int(f[2])): bad.append(f"{check}: the picture is {w}x{h}")
    elif f[0] == "ink":
        x0, y0, x1, y1, bg, least = int(f[1]), int(f[2]), int(f[3]), int(f[4]), hexrgb(f[5]), int(f[6])
        n = sum(not near(px(x, y), bg) for y in range(y0, y1) for x in range(x0, x1))
        if n < least: bad.append(f"{check}: only {n} pixels")
    else:
        got, want = px(int(f[0]), int(f[1])), hexrgb(f[2])
        if near(got, want) == f[2].startswith("!"): bad.append(f"{check}: the pixel is #%02x%02x%02x" % got)
if bad: sys.exit("\n".join(bad))
PY
}

cat >"$WORK/input.txt" <<'IN'
0.3 click Play
0.5 click Locked
IN
run_game 0 "$WORK/run" --assets "$ASSETS" --scene RenderDemo --run-for 2 --input "$WORK/input.txt" \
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
