#!/usr/bin/env bash
# Instruction counts of the engine's physics step and of the bare Box2D copy beside it, per ride
# of level_physics, under callgrind: the stable figure beside the wall-clock ratio.
#   bench/callgrind-physics.sh BUILD_DIR [RIDE...]     (default: every ride but riders:1000)
set -euo pipefail
build="$1"
shift
rides=("$@")
if [ ${#rides[@]} -eq 0 ]; then
    mapfile -t rides < <("$build/level_physics" --list | grep -v '^riders:1000$')
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
printf '%-16s %16s %16s %8s\n' ride engine bare ratio
for ride in "${rides[@]}"; do
    file="$out/${ride//:/_}.cg"
    valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect='*engineStep*' \
        --toggle-collect='*BareWorld::step*' "$build/level_physics" --ride "$ride" >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$file" >"$file.txt"
    engine=$(awk '/TimedPhysics::engineStep/ { gsub(",", "", $1); print $1; exit }' "$file.txt")
    bare=$(awk '/BareWorld::step\(float\)/ { gsub(",", "", $1); print $1; exit }' "$file.txt")
    awk -v r="$ride" -v e="$engine" -v b="$bare" 'BEGIN { printf "%-16s %16.0f %16.0f %8.3f\n", r, e, b, e / b }'
done
