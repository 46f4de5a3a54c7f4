# The front end from a fresh start: the boot scene's splash for at least five seconds, the menu with
# only the first level of each world open, a level chosen from the menu and won, and the progress a
# second run of the game finds.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world1.bash"

# at_least A B: the time A is B or later.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 1e-9 >= b) }'; }

"$BIN" --list-scenes --assets "$ASSETS" >"$WORK/scenes"
grep -qx "0 Boot" "$WORK/scenes" || fail "Boot is not at build index 0"
grep -qx "1 Menu" "$WORK/scenes" || fail "Menu is not at build index 1"
require_level World1_Level1
built() { awk '{ print $2 }' "$WORK/scenes" | grep -qxF -- "$1"; }

# Boot, menu, every world's page, a locked button that does nothing, then level 1.
DATA="$WORK/data"
cat >"$WORK/menu.txt" <<'IN'
6.0 click Play
6.2 click Tab2
6.3 click Tab3
6.4 click Tab4
6.5 click Tab1
6.8 click World1_Level2
7.2 click World1_Level1
IN
run_game 0 "$WORK/probe" --seed 1 --headless --assets "$ASSETS" --run-for 8 --log-time --trace --data-dir "$WORK/probe-data" \
    --input "$WORK/menu.txt"
start=$(time_of "$WORK/probe" "trace scene-loaded World1_Level1")
[ -n "$start" ] || fail "the level button did not load World1_Level1"
{ cat "$WORK/menu.txt"; shifted "$start" "$INPUTS/world1_level1_win.txt"; } >"$WORK/play.txt"
end=$(awk -v s="$start" 'BEGIN { print s + 40 }')
run_game 0 "$WORK/first" --seed 1 --headless --assets "$ASSETS" --run-for "$end" --log-time --trace --data-dir "$DATA" \
    --input "$WORK/play.txt"
OUT="$WORK/first"

expect_line "$OUT" "[0.000] trace scene-loaded Boot"
menu=$(time_of "$OUT" "trace scene-loaded Menu")
[ -n "$menu" ] || fail "the boot scene never moved on to the menu"
at_least "$menu" 5 || fail "the splash left after $menu s, before its 5 s"
expect_grep "$OUT" '^\[[0-9.]+\] isRemote_Enable = (True|False)$' "no remote switch logged"
expect_grep "$OUT" '^\[[0-9.]+\] trace store isRemote_Enable [01]$' "the remote switch was not stored"

# Fresh progress: level 1 of a world is open when that level is built; nothing else is.
for w in 1 2 3 4; do
    for l in 1 2 3; do
        line="trace active Canvas/Panel_Level_Select/Card/Pages/World$w/Slot$l/Locked false"
        if [ "$l" = 1 ] && built "World${w}_Level1"; then
            expect_grep "$OUT" "^\[[0-9.]+\] $line\$" "World$w level $l should be open"
        elif grep -qE "^\[[0-9.]+\] $line\$" "$OUT"; then
            fail "World$w level $l should be locked"
        fi
    done
done
if grep -q 'trace scene-loaded World1_Level2$' "$OUT"; then fail "a locked button loaded its level"; fi
expect_grep "$OUT" '^\[7\.2[0-9]*\] trace active Canvas/Panel_loading true$' "no loading panel"

# The level is won from the menu's choice, and the next level is stored at once.
expect_won "$OUT" 1
# The menu asked for an interstitial half a second after it opened, too early to show one; the
# victory's request shows one when 20 s of game time have gone by since the start.
expect_grep "$OUT" '^\[[0-9.]+\] Time after popup = [0-9.]+$' "the menu did not ask for an interstitial"
won=$(time_of "$OUT" "Victory")
shown=$(grep -c 'trace ad interstitial shown$' "$OUT" || true)
if at_least "$won" 20.5; then
    [ "$shown" -eq 1 ] || fail "the victory at $won s showed $shown interstitials"
elif ! at_least "$won" 19.5; then
    [ "$shown" -eq 0 ] || fail "an interstitial within 20 s of the start"
fi

# A second run with the same data directory finds level 2 open, and level 3 still locked.
printf '6.0 click Play\n' >"$WORK/again.txt"
run_game 0 "$WORK/second" --seed 1 --headless --assets "$ASSETS" --run-for 7 --log-time --trace --data-dir "$DATA" \
    --input "$WORK/again.txt"
expect_grep "$WORK/second" '^\[[0-9.]+\] trace active Canvas/Panel_Level_Select/Card/Pages/World1/Slot2/Locked false$' \
    "level 2 is not open in the next run"
if grep -q 'World1/Slot3/Locked false$' "$WORK/second"; then fail "level 3 opened too early"; fi
echo "front_end: ok (menu at $menu s, level 1 from $start s, won at $won s)"
