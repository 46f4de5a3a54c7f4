# World 4, the rocket wheelchair. Level 1 chosen from the menu is won and stores World4HighestLevel 2;
# every level is won by its script and lost by another; a cut kills the man at once, throws him out
# of the chair and takes his head; a revive brings back a fresh "Player/WheelChair_Guy".
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"

# ride NAME LEVEL SCRIPT [ARGS...]: the level on its own, headless.
ride() {
    local name="$1" level="$2" script="$3"
    shift 3
    run_game 0 "$WORK/$name" --headless --assets "$ASSETS" --scene "World4_Level$level" --run-for 20 \
        --input "$script" --seed 7 --log-time --trace --ads-interstitial not-ready --ads-rewarded not-ready \
        --data-dir "$WORK/$name-data" "$@"
}

for n in 1 2 3 4 5 6 7 8; do
    "$BIN" --list-scenes --assets "$ASSETS" | awk '{ print $2 }' | grep -qxF "World4_Level$n" ||
        fail "World4_Level$n is not in the build order"
done

# From the menu: Play, the world 4 tab, the level 1 button; then the winning ride.
printf '0.5 click Play\n0.8 click Tab4\n1.2 click World4_Level1\n' >"$WORK/menu.txt"
menu_ride "$WORK/menu" 7 "$WORK/menu-data" World4_Level1 "$WORK/menu.txt" "$INPUTS/world4_level1_win.txt" --run-for 20
expect_grep "$WORK/menu" '^\[[0-9.]+\] Victory$' "level 1 from the menu was not won"
expect_grep "$WORK/menu" '^\[[0-9.]+\] trace store World4HighestLevel 2$' "progress did not move to level 2"
expect_grep "$WORK/menu" '^\[[0-9.]+\] trace sound rocket$' "the rocket made no sound"
expect_grep "$WORK/menu" '^\[[0-9.]+\] trace active WheelChair_Guy/Rocket/Flame true$' "no flame while the rocket fired"
expect_grep "$WORK/menu" '^\[[0-9.]+\] trace active WheelChair_Guy/Rocket/Flame false$' "the flame stayed after the rocket stopped"
if grep -qE '^\[[0-9.]+\] Gameover$' "$WORK/menu"; then fail "the man died on the winning ride"; fi

# Every level: won by one script, lost by the other (and not won by what is left of him).
for n in 1 2 3 4 5 6 7 8; do
    ride "win$n" "$n" "$INPUTS/world4_level${n}_win.txt"
    expect_grep "$WORK/win$n" '^\[[0-9.]+\] Victory$' "level $n was not won"
    expect_grep "$WORK/win$n" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Victory true$' "no victory panel on level $n"
    if grep -qE '^\[[0-9.]+\] Gameover$' "$WORK/win$n"; then fail "the man died on the winning ride of level $n"; fi
    ride "lose$n" "$n" "$INPUTS/world4_level${n}_lose.txt"
    expect_grep "$WORK/lose$n" '^\[[0-9.]+\] Gameover$' "level $n was not lost"
    [ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$WORK/lose$n")" -eq 1 ] || fail "one death only on level $n"
    if grep -qE '^\[[0-9.]+\] Victory$' "$WORK/lose$n"; then fail "the losing ride of level $n was won"; fi
done

# The cut on level 1 (the spikes in the pit): dead at the first touch, thrown out, headless.
OUT="$WORK/lose1"
expect_grep "$OUT" '^\[[0-9.]+\] Wheelchair control_ TouchEnemy Nobloods \+ ID = [0-9]+$' "no cut reached the controller"
died=$(time_of "$OUT" Gameover)
cut=$(grep -E '^\[[0-9.]+\] Wheelchair control_ TouchEnemy Nobloods' "$OUT" | head -n 1 | sed -E 's/^\[([0-9.]+)\].*/\1/')
[ "$died" = "$cut" ] || fail "the first cut at $cut s did not kill at once (death at $died s)"
[ "$(grep -cE '^\[[0-9.]+\] Wheelchair control_ TouchEnemy Nobloods' "$OUT")" -eq 1 ] || fail "later cuts counted again"
expect_line "$OUT" "[$died] get man alone"
expect_line "$OUT" "[$died] get man alone- disable SpringJoint"
expect_line "$OUT" "[$died] trace active WheelChair_Guy/Man/Head/Wound true"
expect_line "$OUT" "[$died] trace active WheelChair_Guy/Man/Torso/NeckStump true"
expect_line "$OUT" "[$died] trace active WheelChair_Guy/Man/Torso/Total_Blood_Effect true"
expect_grep "$OUT" '^\[[0-9.]+\] trace sound blood_splat$' "no blood burst"
expect_grep "$OUT" '^\[[0-9.]+\] trace sound cry_wheelchair_1$' "no death cry"
gone=$(time_of "$OUT" "Head moved to Body_out")
[ -n "$gone" ] || fail "the head did not go to the severed parts"
awk -v a="$gone" -v b="$died" 'BEGIN { d = a - b - 2; if (d < 0) d = -d; exit !(d < 0.05) }' ||
    fail "the head left at $gone s, not 2 s after the death at $died s"

# A revive after that death brings back the whole rider from its template, where the marker is
# dragged past the pit, and the camera takes him.
ask=$(plus "$died" 2.5)
{ cat "$INPUTS/world4_level1_lose.txt"; echo "$ask click Btn_Revive"; } >"$WORK/ask.txt"
run_game 0 "$WORK/ask" --headless --assets "$ASSETS" --scene World4_Level1 --run-for "$(plus "$ask" 0.5)" \
    --input "$WORK/ask.txt" --seed 7 --log-time --trace --ads-interstitial not-ready --ads-rewarded finished \
    --data-dir "$WORK/ask-data"
read -r mx my < <(sed -nE 's/^\[[0-9.]+\] revive marker at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$WORK/ask")
[ -n "${mx:-}" ] || fail "the revive marker did not come up"
t0=$(plus "$ask" 0.05)
{
    cat "$WORK/ask.txt"
    echo "$t0 pointer-down $mx $my"
    echo "$(plus "$t0" 0.05) pointer-move $(plus "$mx" 0.5) $(plus "$my" 0.5)"
    echo "$(plus "$t0" 0.10) pointer-move 21 0.6"
    echo "$(plus "$t0" 0.15) pointer-up 21 0.6"
    echo "$(plus "$t0" 0.50) click Btn_Ready_Revive"
} >"$WORK/revive.txt"
run_game 0 "$WORK/revive" --headless --assets "$ASSETS" --scene World4_Level1 --run-for "$(plus "$ask" 4)" \
    --input "$WORK/revive.txt" --seed 7 --log-time --trace --ads-interstitial not-ready --ads-rewarded finished \
    --data-dir "$WORK/revive-data"
OUT="$WORK/revive"
read -r rx ry < <(sed -nE 's/^\[[0-9.]+\] revived WheelChair_Guy at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$OUT")
[ -n "${rx:-}" ] || fail "no wheelchair rider was revived"
if grep -q 'cannot revive' "$OUT"; then fail "the revive could not find its template"; fi
if grep -q 'no container of severed parts' "$OUT" "$OUT.err"; then fail "the revive lost the rider's own container"; fi
expect_grep "$OUT" '^\[[0-9.]+\] Disable_All_Scripts_On_Child: Body_out$' "the severed parts were not retired"
revived=$(grep -E '^\[[0-9.]+\] revived WheelChair_Guy' "$OUT" | sed -E 's/^\[([0-9.]+)\].*/\1/')
# The camera's rider trace names the new man within a second, near where he was put.
read -r tx ty < <(awk -v t="$revived" '{ s = substr($1, 2, length($1) - 2) + 0 }
    s > t + 0.5 && $2 == "trace" && $3 == "rider" { print $4, $5; exit }' "$OUT")
[ -n "${tx:-}" ] || fail "no rider traced after the revive"
awk -v a="$tx" -v b="$rx" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 1.5) }' ||
    fail "the camera follows $tx, not the rider revived at $rx"
[ "$(grep -cE '^\[[0-9.]+\] Gameover$' "$OUT")" -eq 1 ] || fail "the revived rider died at once"
echo "world4: ok (died at $died s, revived at $rx $ry)"
