# Best times in every world: a win stores the winning time as the level's best, and the next run's
# level select shows it on that level's button and on no other.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"


# world level seed seconds: one winning ride per world, each with the seed its world's tests use.
while read -r world level seed seconds; do
    name="World${world}_Level$level"
    key="${name}_BestMs"
    out="$WORK/$name" data="$WORK/$name.data"
    script="$INPUTS/world${world}_level${level}_win.txt"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "$name" --run-for "$seconds" --log-time --trace \
        --input "$script" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$data" --seed "$seed"
    expect_grep "$out" '^\[[0-9.]+\] Victory$' "$name was not won"
    expect_grep "$out" "^\[[0-9.]+\] trace store $key [0-9]+\$" "$name: no best time stored"
    best=$(sed -nE "s/^\[[0-9.]+\] trace store $key ([0-9]+)\$/\1/p" "$out" | head -n 1)
    started=$(awk -v want="trace scene-loaded $name" 'substr($0, index($0, "] ") + 2) == want {
        print substr($1, 2, length($1) - 2); exit }' "$out")
    won=$(awk '$2 == "Victory" { print substr($1, 2, length($1) - 2); exit }' "$out")
    # The clock runs from the level's start to the win; the stored figure is that, in milliseconds.
    awk -v b="$best" -v w="$won" -v s="$started" 'BEGIN { d = b / 1000 - (w - s); if (d < 0) d = -d; exit !(d < 0.1) }' ||
        fail "$name: best time $best ms for a win $won s after a start at $started s"
    grep -q "\"$key\"" "$data/progress.json" || fail "$name: the best time is not in progress.json"

    printf '0.5 click Play\n0.8 click Tab%s\n' "$world" >"$out.select"
    run_game 0 "$out.menu" --headless --assets "$ASSETS" --scene Menu --input "$out.select" --run-for 1.5 --trace \
        --data-dir "$data" --seed "$seed"
    expect_grep "$out.menu" "^trace active .*/$name/Best true\$" "$name: its level button does not show its best time"
    if grep -E '^trace active .*/World[0-9]+_Level[0-9]+/Best true$' "$out.menu" | grep -vq "/$name/Best"; then
        fail "$name: a level never won shows a best time"
    fi
done <<'TABLE'
1 3 1 42
2 1 1 45
3 1 3 60
4 1 7 20
TABLE
echo "best_times: ok"
