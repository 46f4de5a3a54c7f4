# Every world 2 level is won by its script and lost by another: the winning ride reaches the
# finish with the father alive, the losing one kills him and never reaches it.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"

for level in 1 2 3 4 5 6 7 8; do
    name="World2_Level$level"
    for kind in win death; do
        out="$WORK/$level-$kind"
        run_game 0 "$out" --headless --assets "$ASSETS" --scene "$name" --run-for 45 --seed 1 --log-time \
            --input "$INPUTS/world2_level${level}_$kind.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
            --data-dir "$WORK/$level-$kind-data"
        won=$(grep -cE '^\[[0-9.]+\] Victory$' "$out" || true)
        died=$(grep -cE '^\[[0-9.]+\] Gameover$' "$out" || true)
        if [ "$kind" = win ]; then
            [ "$won" -eq 1 ] && [ "$died" -eq 0 ] || fail "$name: the winning script did not win (victories $won, deaths $died)"
        else
            [ "$died" -eq 1 ] && [ "$won" -eq 0 ] || fail "$name: the losing script did not lose (victories $won, deaths $died)"
        fi
    done
done
echo "world2_levels: ok"
