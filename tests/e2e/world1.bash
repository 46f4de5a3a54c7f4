# Helpers for the world 1 scripts: riding a level from the menu with a rider's input script.
# Sourced after lib.bash, not run.

INPUTS="$(dirname "${BASH_SOURCE[0]}")/input"

# require_level NAME: the level is in the build order (a level button can load it).
require_level() {
    "$BIN" --list-scenes --assets "$ASSETS" | awk '{ print $2 }' | grep -qxF -- "$1" ||
        fail "$1 is not in the build order (assets/build.json)"
}

# ride_from_menu LEVEL OUT PROGRESS SCRIPT [ARGS...]: opens the menu with World1HighestLevel at
# PROGRESS, chooses the level's button and, once the level has loaded, plays SCRIPT (whose times
# count from the level's start). The game's output goes to OUT.
ride_from_menu() {
    local level="$1" out="$2" progress="$3" script="$4"
    shift 4
    local name="World1_Level$level"
    require_level "$name"
    local data="$out.data"
    mkdir -p "$data"
    echo "{\"World1HighestLevel\": $progress}" >"$data/progress.json"
    printf '0.5 click Play\n1.0 click %s\n' "$name" >"$out.menu"
    menu_ride "$out" 1 "$data" "$name" "$out.menu" "$script" "$@"
}

# expect_won FILE LEVEL: the level was won, progress moved on to the next level, the panel showed.
expect_won() {
    local out="$1" next=$(($2 + 1))
    expect_grep "$out" '^\[[0-9.]+\] Victory$' "level $2 was not won"
    expect_grep "$out" "^\[[0-9.]+\] trace store World1HighestLevel $next\$" "progress did not move to $next"
    expect_grep "$out" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Victory true$' "no victory panel"
    if grep -qE '^\[[0-9.]+\] Gameover$' "$out"; then fail "the rider died on level $2"; fi
}

# won_after FILE: seconds from the level's start (LEVEL_START, set by ride_from_menu) to the win.
won_after() {
    awk -v s="$LEVEL_START" 'substr($0, index($0, "] ") + 2) == "Victory" {
        printf "%.1f", substr($1, 2, length($1) - 2) - s; exit }' "$1"
}

# expect_lost LEVEL OUT SCRIPT SECONDS: the level, started directly, is lost by SCRIPT: the rider
# dies, the loss panel shows and no progress is stored.
expect_lost() {
    local level="$1" out="$2" script="$3" seconds="$4"
    require_level "World1_Level$level"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "World1_Level$level" --run-for "$seconds" --log-time \
        --trace --input "$script" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$out.data" --seed 1
    expect_grep "$out" '^\[[0-9.]+\] Gameover$' "the rider did not die on level $level"
    expect_grep "$out" '^\[[0-9.]+\] trace active LevelCommon/Canvas/Panel_Pause true$' "no loss panel on level $level"
    if grep -qE '^\[[0-9.]+\] (Victory|trace store World1HighestLevel)' "$out"; then fail "level $level was lost but counted"; fi
}
