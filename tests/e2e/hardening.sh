# Bad files, bad settings and a hostile environment: the game reports them, names the file or the
# option, keeps the player's progress and never crashes, hangs or fills memory.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"

expect_in() { grep -qF -- "$2" "$1" || { echo "--- $1:" >&2; head -n 20 "$1" >&2; fail "missing: $2"; }; }

# Arguments are checked before anything is read or written: no data directory appears.
run_game 2 "$WORK/scene" --headless --assets "$ASSETS" --scene NoSuchScene --data-dir "$WORK/never"
expect_in "$WORK/scene.err" "--scene: 'NoSuchScene' is not in the build order"
run_game 2 "$WORK/assets" --headless --assets "$WORK/no-such-folder" --data-dir "$WORK/never"
expect_in "$WORK/assets.err" "--assets: '$WORK/no-such-folder' is not a directory"
[ ! -e "$WORK/never" ] || fail "a bad argument created the data directory"

# Input that is not an ordinary file is refused at once: /dev/zero never ends, a pipe never opens.
mkfifo "$WORK/pipe"
for input in /dev/zero "$WORK/pipe"; do
    run_game 3 "$WORK/input" --seed 1 --headless --assets "$ASSETS" --input "$input" --run-for 1 --data-dir "$WORK/d"
    expect_in "$WORK/input.err" "$input: is not a regular file"
done

# A template read in the middle of a level with a number no double holds: the level plays on.
cp -r "$ASSETS" "$WORK/bad-assets"
sed -i 's/"mass": 0.02/"mass": 1e309/' "$WORK/bad-assets/templates/Blood_Drop.json"
run_game 0 "$WORK/blood" --headless --assets "$WORK/bad-assets" --scene World1_Level1 --seed 3 --run-for 30 \
    --input "$INPUTS/world1_level1_death.txt" --data-dir "$WORK/blood-data"
expect_in "$WORK/blood" "Gameover"
expect_in "$WORK/blood.err" "templates/Blood_Drop.json: not valid JSON: line 6, column"
expect_in "$WORK/blood.err" "the number 1e309 is too large"
run_game 3 "$WORK/check" --check --assets "$WORK/bad-assets"
expect_in "$WORK/check.err" "templates/Blood_Drop.json: not valid JSON"

# Progress the player cannot read is left alone, and nothing is saved over it.
mkdir -p "$WORK/locked"
echo '{"World1HighestLevel": 3}' >"$WORK/locked/progress.json"
chmod 000 "$WORK/locked/progress.json"
as_player=()
player_bin="$BIN" player_assets="$ASSETS"
if [ "$(id -u)" = 0 ]; then
    # Root reads any file: play as an ordinary user for the file to be unreadable. That user may
    # not see into the checkout (a clone under root's home, or in a private temporary folder), so
    # the program and its assets are copied where it can.
    chmod 777 "$WORK/locked"
    chmod 755 "$WORK"
    cp "$BIN" "$WORK/player-trapride"
    cp -r "$ASSETS" "$WORK/player-assets"
    chmod -R a+rX "$WORK/player-trapride" "$WORK/player-assets"
    player_bin="$WORK/player-trapride" player_assets="$WORK/player-assets"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
status=0
"${as_player[@]}" "$player_bin" --headless --assets "$player_assets" --trace --seed 1 --run-for 6 \
    --data-dir "$WORK/locked" >"$WORK/locked.out" 2>"$WORK/locked.err" || status=$?
[ "$status" = 0 ] || { cat "$WORK/locked.err" >&2; fail "unreadable progress: exit status $status"; }
expect_in "$WORK/locked.err" "$WORK/locked/progress.json cannot be read: Permission denied; left as it is"
expect_in "$WORK/locked.out" "trace store isRemote_Enable"
expect_in "$WORK/locked.err" "not saved"
chmod 644 "$WORK/locked/progress.json"
[ "$(ls "$WORK/locked")" = "progress.json" ] || fail "files appeared beside the unreadable progress: $(ls "$WORK/locked")"
[ "$(cat "$WORK/locked/progress.json")" = '{"World1HighestLevel": 3}' ] || fail "the unreadable progress changed"

# No home directory: the game says it will not save, and leaves the working directory alone.
mkdir -p "$WORK/cwd"
(cd "$WORK/cwd" && env -u HOME -u XDG_DATA_HOME "$BIN" --headless --assets "$ASSETS" --scene Menu --seed 1 \
    --run-for 1 >"$WORK/nohome.out" 2>"$WORK/nohome.err") || fail "no home directory: exit status $?"
expect_in "$WORK/nohome.err" "storage: no user data directory"
[ -z "$(ls -A "$WORK/cwd")" ] || fail "progress went into the working directory: $(ls -A "$WORK/cwd")"

# No display at all: one line saying so and exit status 1, not a headless run nobody asked for
# (without --run-for it would never end).
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$BIN" --assets "$ASSETS" --scene Menu --seed 1 \
    --data-dir "$WORK/nodisplay" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" || status=$?
[ "$status" = 1 ] || { tail -n 30 "$WORK/nodisplay.err" >&2; fail "no display: exit status $status, wanted 1"; }
[ "$(wc -l <"$WORK/nodisplay.err")" = 1 ] || { cat "$WORK/nodisplay.err" >&2; fail "no display: more than one line"; }
expect_in "$WORK/nodisplay.err" "cannot open a window"
expect_in "$WORK/nodisplay.err" "--headless"
echo "hardening: ok"
