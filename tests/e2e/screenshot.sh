# Headless screenshots of the drawing demo: the picture holds what the scene says, the same run gives
# the same picture, buttons react to scripted presses at their place on screen, and a screenshot
# that cannot be taken fails the run.
source "$(dirname "$0")/lib.bash"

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

# Play's centre is at (162, 640) on the 1280x720 picture, Locked's at (1118, 640); the camera shows
# 72 pixels a metre around the origin, so they are at (-6.64, -3.89) and (6.64, -3.89) in the world.
cat >"$WORK/input.txt" <<'IN'
0.2 pointer-down -6.64 -3.89
0.25 pointer-up -6.64 -3.89
0.4 pointer-down 6.64 -3.89
0.45 pointer-up 6.64 -3.89
0.6 click Locked
IN
run_game 0 "$WORK/run" --headless --assets "$ASSETS" --scene RenderDemo --run-for 2 --input "$WORK/input.txt" \
    --screenshot "$WORK/shot.png" --screenshot-at 1 --data-dir "$WORK/data"
expect_line "$WORK/run" "play clicked"
expect_no_line "$WORK/run" "locked clicked"
if grep -q "Locked" "$WORK/run.err"; then fail "a locked button is refused quietly"; fi

probe "$WORK/shot.png" \
    "size 1280 720" \
    "20 20 #9fd3e8" \
    "172 324 #d94b3d" \
    "316 504 #2b6fd6" \
    "352 547 #f07a1a" \
    "640 130 !#9fd3e8" \
    "45 610 #2e9e5b" \
    "1001 610 !#2e9e5b" \
    "1001 610 !#5b4a3a" \
    "ink 190 24 1090 90 #9fd3e8 800" ||
    fail "the headless picture is not what the scene draws"

# The star slides 7 m a second: half a second later it has left the middle.
run_game 0 "$WORK/later" --headless --assets "$ASSETS" --scene RenderDemo --run-for 2 \
    --screenshot "$WORK/later.png" --screenshot-at 1.5 --data-dir "$WORK/data"
probe "$WORK/later.png" "640 130 #9fd3e8" "892 130 !#9fd3e8" || fail "the animation does not move the star"

# A headless run is the same on every machine, and so is its picture.
run_game 0 "$WORK/again" --headless --assets "$ASSETS" --scene RenderDemo --run-for 2 --input "$WORK/input.txt" \
    --screenshot "$WORK/again.png" --screenshot-at 1 --data-dir "$WORK/data"
cmp -s "$WORK/shot.png" "$WORK/again.png" || fail "the same run gave another picture"

# A screenshot that cannot be taken fails the run and says why.
run_game 1 "$WORK/late" --headless --assets "$ASSETS" --scene RenderDemo --run-for 1 \
    --screenshot "$WORK/late.png" --screenshot-at 3 --data-dir "$WORK/data"
grep -q "the run ended before --screenshot-at 3" "$WORK/late.err" || fail "no word on a screenshot never taken"
run_game 1 "$WORK/nowhere" --headless --assets "$ASSETS" --scene RenderDemo --run-for 1 \
    --screenshot "$WORK/no/such/dir/shot.png" --screenshot-at 0.5 --data-dir "$WORK/data"
grep -q "cannot save the screenshot" "$WORK/nowhere.err" || fail "no word on a screenshot not saved"
echo "screenshot: ok"
