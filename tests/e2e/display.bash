# own_display WxHxDEPTH: gives the rest of the script a virtual display of its own (sets DISPLAY)
# and ends it when the script does. Xvfb takes the first free display number itself (-displayfd),
# so tests that start at the same moment never pick the same one, as `xvfb-run -a` can: two
# servers on one number and the second test's clients are refused by the first one's server.
# -noreset: by default the server resets when its last client leaves, and a client connecting in
# that moment (the key release after a game has quit) is refused.
# Returns 1 when there is no Xvfb.
own_display() {
    command -v Xvfb >/dev/null 2>&1 || return 1
    local dir n=""
    dir="$(mktemp -d)"
    mkfifo "$dir/fd"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$dir/fd" >"$dir/log" 2>&1 &
    OWN_XVFB=$!
    read -r -t 20 n <"$dir/fd" || true
    rm -rf "$dir"
    [ -n "$n" ] || { kill "$OWN_XVFB" 2>/dev/null; return 1; }
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY
    trap 'kill "$OWN_XVFB" 2>/dev/null; wait "$OWN_XVFB" 2>/dev/null' EXIT
}
