#!/usr/bin/env bash
# Process start to the first picture shown in a window, with an empty clip cache each time (the
# sounds a scene starts must be made from their recipes). A small preloaded library notes the
# time of the first SDL_RenderPresent against the moment just before the program was started.
# Prints the median and the spread (min..max) of five runs per scene, interleaved.
#   bench/window-start.sh BUILD_DIR [SCENE...]     (default: the first scene, Menu, World1_Level1)
# Run it under Xvfb (xvfb-run -a -s "-screen 0 1280x720x24"). Without a sound card OpenAL opens
# no device and nothing is synthesized; ALSOFT_DRIVERS=null gives it one that plays into nothing.
set -euo pipefail
bin="$1/trapride"
shift
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(first Menu World1_Level1)
assets="$(cd "$(dirname "$0")/.." && pwd)/assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/present.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    static int shown;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    if (shown++) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* start = getenv("START_US");
    const double us = (double)now.tv_sec * 1e6 + (double)now.tv_nsec / 1e3 - (start ? atof(start) : 0);
    fprintf(stderr, "first-present %.2f\n", us / 1000.0);
}
EOF
cc -O2 -shared -fPIC "$work/present.c" -o "$work/present.so" -ldl

mkdir -p "$work/data" "$work/cache"
# One start first that is not counted: it fills the system's file cache and the GL driver's own
# shader cache (which lives beside ours), so that only the clip cache is cold in the rounds.
"$bin" --assets "$assets" --run-for 0.001 --data-dir "$work/data" --seed 1 >/dev/null 2>&1 || true
for round in 1 2 3 4 5; do
    for scene in "${scenes[@]}"; do
        rm -rf "$work/cache/trapride"
        args=(--assets "$assets" --run-for 0.001 --data-dir "$work/data" --seed 1)
        [ "$scene" = first ] || args+=(--scene "$scene")
        ms=$(START_US=${EPOCHREALTIME/./} XDG_CACHE_HOME="$work/cache" LD_PRELOAD="$work/present.so" \
            "$bin" "${args[@]}" 2>&1 >/dev/null | awk '/^first-present / { print $2 }')
        echo "$scene ${ms:-none}"
    done
done | awk '
    { v[$1] = v[$1] " " $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END {
        for (k = 1; k <= n; ++k) {
            m = split(v[order[k]], a, " ")
            for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
            printf "%-16s first picture: median %.1f ms (%.1f..%.1f)\n", order[k], a[int((m + 1) / 2)], a[1], a[m]
        }
    }'
