# Shared helpers for the end-to-end scripts: each script gets the binary and the assets directory.
# Sourced, not run.
set -euo pipefail
BIN="$1"
ASSETS="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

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
