# Shared helpers for the end-to-end scripts: each script gets the binary and the assets directory.
# Sourced, not run.
set -euo pipefail
BIN="$1"
ASSETS="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"; [ -z "${OWN_XVFB:-}" ] || kill "$OWN_XVFB" 2>/dev/null || true' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_line FILE LINE: the file holds exactly this line.
expect_line() {
    grep -qxF -- "$2" "$1" || { echo "--- $1:" >&2; head -n 60 "$1" >&2; fail "missing line: $2"; }
}

# expect_no_line FILE LINE
expect_no_line() {
    if grep -qxF -- "$2" "$1"; then fail "unexpected line: $2"; fi
}

# run_game STATUS OUT ARGS...: runs headless with a fresh data directory unless one is given.
# A run that plays frames must name its seed, so that a failure can be replayed exactly.
run_game() {
    local want="$1" out="$2"
    shift 2
    local plays=1 seeded=0 arg
    for arg in "$@"; do
        case "$arg" in
        --help | --version | --check | --list-scenes) plays=0 ;;
        --seed) seeded=1 ;;
        esac
    done
    if [ "$plays" = 1 ] && [ "$seeded" = 0 ] && [ "$want" != 2 ]; then
        fail "a run without --seed: $*"
    fi
    local status=0
    "$BIN" "$@" >"$out" 2>"$out.err" || status=$?
    if [ "$status" != "$want" ]; then
        echo "--- stdout:" >&2; tail -n 40 "$out" >&2
        echo "--- stderr:" >&2; tail -n 40 "$out.err" >&2
        fail "exit status $status, wanted $want: $*"
    fi
}

# probe PNG CHECK...: pixel checks on a screenshot (see png_probe.py for the checks).
probe() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/png_probe.py" "$@"
}

# expect_grep FILE PATTERN WHAT: some line of FILE matches the extended regular expression.
expect_grep() {
    grep -qE -- "$2" "$1" || { echo "--- $1:" >&2; grep -v 'trace sound' "$1" | tail -n 40 >&2; fail "$3"; }
}

# time_of FILE LINE: the logged time (`--log-time`) of the first line that reads LINE.
time_of() {
    awk -v want="$2" 'substr($0, index($0, "] ") + 2) == want { print substr($1, 2, length($1) - 2); exit }' "$1"
}

# shifted SECONDS FILE: the events of an input script, later by SECONDS.
shifted() {
    awk -v d="$1" '/^[ \t]*(#|$)/ { next } { $1 = sprintf("%.3f", $1 + d); print }' "$2"
}

# menu_ride OUT SEED DATA LEVEL MENU SCRIPT [ARGS...]: the way a player gets to a level. Plays the
# menu clicks MENU (a file) on the stored progress of directory DATA until LEVEL's scene loads,
# then, in a second run from the start, the same clicks followed by SCRIPT, whose times count from
# the level's start (that start is left in LEVEL_START). The level's start is found by a first
# run on a copy of DATA, so that run cannot change what the ride sees.
menu_ride() {
    local out="$1" seed="$2" data="$3" level="$4" menu="$5" script="$6"
    shift 6
    local probe="$out.probe"
    mkdir -p "$data" "$probe.data"
    [ -f "$data/progress.json" ] && cp "$data/progress.json" "$probe.data/progress.json"
    run_game 0 "$probe" --headless --assets "$ASSETS" --scene Menu --run-for 3 --input "$menu" --log-time \
        --trace --ads-interstitial not-ready --data-dir "$probe.data" --seed "$seed"
    LEVEL_START=$(time_of "$probe" "trace scene-loaded $level")
    [ -n "$LEVEL_START" ] || fail "the level button $level did not load its level"
    { cat "$menu"; shifted "$LEVEL_START" "$script"; } >"$out.input"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene Menu --input "$out.input" --log-time --trace \
        --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$data" --seed "$seed" "$@"
}

# plus A B: A + B, to the millisecond.
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
