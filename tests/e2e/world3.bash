# Helpers for the world 3 scripts: the hopping zombie's levels, each won by one input script and
# lost by another. Sourced after lib.bash, not run.

INPUTS="$(dirname "${BASH_SOURCE[0]}")/input"
SEED=3

# play_level LEVEL KIND OUT [ARGS...]: World3_LevelLEVEL with its KIND ("win" or "loss") script.
play_level() {
    local level="$1" kind="$2" out="$3"
    shift 3
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "World3_Level$level" --seed "$SEED" --log-time --trace \
        --input "$INPUTS/world3_level${level}_$kind.txt" --ads-interstitial not-ready --ads-rewarded not-ready \
        --data-dir "$out.data" "$@"
}


# count_lines FILE LINE: how many times the line was logged (after the time stamp).
count_lines() {
    grep -cE "^\[[0-9.]+\] $2\$" "$1" || true
}
