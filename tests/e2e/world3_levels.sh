# World 3: every level of the hopping zombie is won by its script and lost by another. A loss is
# the zombie's one death: the first cut, with no win after it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/world3.bash"

levels=$("$BIN" --list-scenes --assets "$ASSETS" | awk '{ print $2 }' | sed -nE 's/^World3_Level([0-9]+)$/\1/p')
[ "$(echo "$levels" | wc -w)" -ge 8 ] || fail "world 3 has fewer than 8 levels in the build: $levels"

for level in $levels; do
    play_level "$level" win "$WORK/win$level" --run-for 60
    expect_grep "$WORK/win$level" '^\[[0-9.]+\] Victory$' "level $level was not won"
    expect_grep "$WORK/win$level" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Victory true$' "level $level: no victory panel"
    [ "$(count_lines "$WORK/win$level" Gameover)" -eq 0 ] || fail "the zombie died on its winning ride of level $level"

    play_level "$level" loss "$WORK/loss$level" --run-for 60
    expect_grep "$WORK/loss$level" '^\[[0-9.]+\] Gameover$' "level $level was not lost"
    [ "$(count_lines "$WORK/loss$level" 'body break')" -eq 1 ] || fail "level $level: not one death by a cut"
    expect_grep "$WORK/loss$level" '^\[[0-9.]+\] trace active JiangShi/Man/Body/Total_Blood_Effect true$' "level $level: no stain"
    [ "$(count_lines "$WORK/loss$level" Victory)" -eq 0 ] || fail "level $level was won on its losing ride"
    echo "world 3 level $level: won and lost"
done
echo "world3_levels: ok"
