# Without a sound device nothing is synthesized and nothing is said about devices: headless runs of
# a level, and the listing and checking commands, leave the clip cache untouched and quiet.
source "$(dirname "$0")/lib.bash"

export XDG_CACHE_HOME="$WORK/cache"
run_game 0 "$WORK/level" --headless --assets "$ASSETS" --scene World1_Level1 --run-for 3 --seed 4 --trace \
    --data-dir "$WORK/data"
grep -qE '^trace sound ' "$WORK/level" || fail "the level played no sound at all, so this proves nothing"
run_game 0 "$WORK/list" --list-scenes --assets "$ASSETS"
run_game 0 "$WORK/check" --check --assets "$ASSETS"

for out in level list check; do
    if grep -iqE 'alsa|openal|audio|sound device|AL lib' "$WORK/$out" "$WORK/$out.err"; then
        grep -iE 'alsa|openal|audio|sound device|AL lib' "$WORK/$out" "$WORK/$out.err" >&2
        fail "$out printed something about sound devices"
    fi
done
[ ! -e "$WORK/cache/trapride" ] || fail "a run without a sound device made clips: $(ls -R "$WORK/cache")"
echo "quiet_sound: ok"
