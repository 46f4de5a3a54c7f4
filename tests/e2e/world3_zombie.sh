# The hopping zombie's own deaths and losses, on the real game: the first cut kills it whole, the
# arrow past ArrowToDie kills it, a hop into a low beam knocks its hat off, and a revive brings a
# fresh zombie from its template.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world3.bash"

# The first cut kills: one death, limp and stained, nothing cut off.
play_level 1 loss "$WORK/cut" --run-for 20
expect_grep "$WORK/cut" '^\[[0-9.]+\] body break$' "the saw did not kill"
[ "$(count_lines "$WORK/cut" 'body break')" -eq 1 ] || fail "more than one death"
[ "$(count_lines "$WORK/cut" Gameover)" -eq 1 ] || fail "not one game over"
expect_grep "$WORK/cut" '^\[[0-9.]+\] trace sound cry_zombie_3$' "no death cry"
expect_grep "$WORK/cut" '^\[[0-9.]+\] trace sound blood_splat$' "no blood burst"
if grep -qE 'moved to Body_out$' "$WORK/cut"; then fail "the zombie lost a part"; fi

# Arrows fall on a standing zombie one by one: five are survived with a cry each, the sixth kills.
run_game 0 "$WORK/arrows" --headless --assets "$ASSETS" --scene ZombieArrows --seed "$SEED" --run-for 6 --log-time \
    --trace --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/arrows.data"
[ "$(count_lines "$WORK/arrows" 'trace sound cry_zombie_1')" -eq 5 ] || fail "not five survived arrows"
[ "$(count_lines "$WORK/arrows" 'Arrow killed me')" -eq 1 ] || fail "the sixth arrow did not kill"
[ "$(count_lines "$WORK/arrows" Gameover)" -eq 1 ] || fail "no game over by arrows"
killed=$(grep -nE '\] Arrow killed me$' "$WORK/arrows" | cut -d: -f1)
fifth=$(grep -nE '\] trace sound cry_zombie_1$' "$WORK/arrows" | tail -n 1 | cut -d: -f1)
[ "$fifth" -lt "$killed" ] || fail "an arrow was survived after the killing one"

# A hop into the low beam of the yard without pulling the legs in knocks the hat off; the zombie
# lives on.
printf '0.5 key-down Right\n' >"$WORK/bump.txt"
run_game 0 "$WORK/bump" --headless --assets "$ASSETS" --scene ZombieTest --seed "$SEED" --run-for 12 --log-time --trace \
    --input "$WORK/bump.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/bump.data"
expect_grep "$WORK/bump" '^\[[0-9.]+\] Hat moved to Body_out$' "the hat stayed on"
[ "$(count_lines "$WORK/bump" Gameover)" -eq 0 ] || fail "losing the hat killed the zombie"

# A revive after the first death brings a fresh zombie from Player/JiangShi where the marker is.
run_game 0 "$WORK/probe" --headless --assets "$ASSETS" --scene World3_Level1 --seed "$SEED" --run-for 20 --log-time --trace \
    --input "$INPUTS/world3_level1_loss.txt" --ads-interstitial not-ready --ads-rewarded finished --data-dir "$WORK/probe.data"
died=$(sed -nE 's/^\[([0-9.]+)\] Gameover$/\1/p' "$WORK/probe" | head -n 1)
[ -n "$died" ] || fail "no death to revive from"
ask=$(awk -v t="$died" 'BEGIN { printf "%.3f", t + 2.5 }')
{ cat "$INPUTS/world3_level1_loss.txt"; echo "$ask click Btn_Revive"; } >"$WORK/ask.txt"
run_game 0 "$WORK/ask" --headless --assets "$ASSETS" --scene World3_Level1 --seed "$SEED" --run-for "$(awk -v t="$ask" 'BEGIN { print t + 0.5 }')" \
    --log-time --trace --input "$WORK/ask.txt" --ads-interstitial not-ready --ads-rewarded finished --data-dir "$WORK/ask.data"
read -r mx my < <(sed -nE 's/^\[[0-9.]+\] revive marker at (-?[0-9.]+) (-?[0-9.]+)$/\1 \2/p' "$WORK/ask")
[ -n "${mx:-}" ] || fail "the revive marker did not come up"
t0=$(awk -v t="$ask" 'BEGIN { printf "%.3f", t + 0.05 }')
tx=$(awk -v x="$mx" 'BEGIN { printf "%.3f", x + 1.5 }')
ty=$(awk -v y="$my" 'BEGIN { printf "%.3f", y + 1.0 }')
{
    cat "$WORK/ask.txt"
    echo "$t0 pointer-down $mx $my"
    awk -v t="$t0" -v x="$tx" -v y="$ty" 'BEGIN { printf "%.3f pointer-move %s %s\n%.3f pointer-up %s %s\n", t + 0.1, x, y, t + 0.15, x, y }'
    awk -v t="$t0" 'BEGIN { printf "%.3f click Btn_Ready_Revive\n", t + 0.5 }'
} >"$WORK/revive.txt"
run_game 0 "$WORK/revive" --headless --assets "$ASSETS" --scene World3_Level1 --seed "$SEED" \
    --run-for "$(awk -v t="$ask" 'BEGIN { print t + 4 }')" --log-time --trace --input "$WORK/revive.txt" \
    --ads-interstitial not-ready --ads-rewarded finished --data-dir "$WORK/revive.data"
expect_grep "$WORK/revive" '^\[[0-9.]+\] revived JiangShi at -?[0-9.]+ -?[0-9.]+$' "no zombie was revived"
[ "$(count_lines "$WORK/revive" Gameover)" -eq 1 ] || fail "the revived zombie died"
echo "world3_zombie: ok"
