#!/usr/bin/env bash
# Instruction counts of the engine's physics step and of the bare Box2D copy beside it, per ride
# of level_physics, under callgrind: the stable figure beside the wall-clock ratio.
#   bench/callgrind-physics.sh BUILD_DIR [RIDE...]     (default: every ride but riders:1000)
# copy:  the engine's step against the copy's step (what the engine costs over bare Box2D).
# inner: the engine's step against the b2World::Step inside it, from a second run that counts only
#        the engine: the engine's own work around the very same world, whatever that world costs.
# Rides run side by side (JOBS at a time, default 6).
set -euo pipefail
build="$1"
shift
rides=("$@")
if [ ${#rides[@]} -eq 0 ]; then
    mapfile -t rides < <("$build/level_physics" --list | grep -v '^riders:1000$')
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export build out
one() {
    local ride="$1" file="$out/${1//:/_}"
    valgrind --tool=callgrind --callgrind-out-file="$file.both" --toggle-collect='*engineStep*' \
        --toggle-collect='*BareWorld::step*' "$build/level_physics" --ride "$ride" >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$file.engine" --toggle-collect='*engineStep*' \
        "$build/level_physics" --ride "$ride" >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$file.both" >"$file.both.txt"
    callgrind_annotate --inclusive=yes "$file.engine" >"$file.engine.txt"
    local engine bare inner
    engine=$(awk '/TimedPhysics::engineStep/ { gsub(",", "", $1); print $1; exit }' "$file.both.txt")
    bare=$(awk '/BareWorld::step\(float\)/ { gsub(",", "", $1); print $1; exit }' "$file.both.txt")
    inner=$(awk '/b2World::Step\(float, int, int\)/ { gsub(",", "", $1); print $1; exit }' "$file.engine.txt")
    awk -v r="$ride" -v e="$engine" -v b="$bare" -v i="$inner" \
        'BEGIN { printf "%-16s %14.0f %14.0f %14.0f %7.3f %7.3f\n", r, e, b, i, e / b, e / i }' >"$file.row"
}
export -f one
printf '%s\n' "${rides[@]}" | xargs -P "${JOBS:-6}" -I{} bash -c 'one "$1"' _ {}
printf '%-16s %14s %14s %14s %7s %7s\n' ride engine bare b2World::Step copy inner
for ride in "${rides[@]}"; do cat "$out/${ride//:/_}.row"; done
