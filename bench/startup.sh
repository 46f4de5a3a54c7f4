#!/usr/bin/env bash
# Headless start to the first frame of a level, against the bare start of the program (--version:
# the shared libraries and nothing of the game), interleaved so that both see the same machine.
# Prints the median and the spread (min..max) of five rounds, each the mean of RUNS starts, and
# what a 1280x720 --screenshot of that first frame adds to the same start (drawing it, reading it
# back, writing the PNG).
#   bench/startup.sh BUILD_DIR [SCENE] [RUNS]        (default: World1_Level1, 20)
set -euo pipefail
bin="$1/trapride"
scene="${2:-World1_Level1}"
runs="${3:-20}"
assets="$(cd "$(dirname "$0")/.." && pwd)/assets"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# mean_ms CMD...: the mean wall time of RUNS runs of CMD, in milliseconds.
mean_ms() {
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; ++i)); do "$@" >/dev/null 2>&1; done
    end=$(date +%s%N)
    awk -v t=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f", t / n / 1e6 }'
}

bare=() level=() shot=()
run=("$bin" --headless --assets "$assets" --scene "$scene" --run-for 0.001 --data-dir "$data" --seed 1)
for round in 1 2 3 4 5; do
    bare+=("$(mean_ms "$bin" --version)")
    plain="$(mean_ms "${run[@]}")"
    level+=("$plain")
    shot+=("$(awk -v a="$(mean_ms "${run[@]}" --screenshot "$data/shot.png" --screenshot-at 0)" -v b="$plain" \
        'BEGIN { printf "%.2f", a - b }')")
done
summary() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.2f ms (%.2f..%.2f)", v[3], v[1], v[5] }'; }
echo "--version:            $(summary "${bare[@]}")"
echo "$scene first frame: $(summary "${level[@]}")"
echo "screenshot adds:      $(summary "${shot[@]}")"
