#!/usr/bin/env bash
# Rides one scene with random input and fails on anything a player must never see: a sanitizer
# report, a body that left the finite world, a data error, or an exit other than a clean one.
#
# usage: soak.sh BIN ASSETS SCENE SEED [SECONDS]     (the seed also picks the input)
set -euo pipefail
BIN="$1" ASSETS="$2" SCENE="$3" SEED="$4" SECONDS_="${5:-60}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$here/random_input.py" "$SEED" "$SECONDS_" "$ASSETS/scenes/$SCENE.json" "$ASSETS/templates" >"$work/input.txt"
status=0
"$BIN" --headless --assets "$ASSETS" --scene "$SCENE" --seed "$SEED" --run-for "$SECONDS_" \
    --input "$work/input.txt" --data-dir "$work/data" >"$work/out" 2>"$work/err" || status=$?

problem=""
if [ "$status" != 0 ]; then
    problem="exit status $status"
elif grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|non-finite|left the finite world' "$work/err"; then
    problem="$(grep -m1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|non-finite|left the finite world' "$work/err")"
fi
if [ -n "$problem" ]; then
    echo "soak $SCENE seed $SEED: FAULT: $problem" >&2
    echo "--- replay: $BIN --headless --assets $ASSETS --scene $SCENE --seed $SEED --run-for $SECONDS_ --input FILE, FILE made by: python3 $here/random_input.py $SEED $SECONDS_ $ASSETS/scenes/$SCENE.json $ASSETS/templates" >&2
    echo "--- stderr:" >&2
    head -n 60 "$work/err" >&2
    exit 1
fi
echo "soak $SCENE seed $SEED: ok"
