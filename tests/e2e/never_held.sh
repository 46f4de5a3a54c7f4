# Spots where a living rider used to stay held, neither going on nor dying, until the player gave
# up: each ride now ends the level. Held Right alone drives into each spot.
source "$(dirname "$0")/lib.bash"

printf '0.5 key-down Right\n' >"$WORK/right.txt"
# scene seed deadline what: the level must be lost within deadline seconds of game time.
while read -r scene seed deadline what; do
    out="$WORK/$scene"
    run_game 0 "$out" --headless --assets "$ASSETS" --scene "$scene" --run-for 40 --log-time --trace --seed "$seed" \
        --input "$WORK/right.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$out.data"
    lost=$(awk '$2 == "Gameover" { print substr($1, 2, length($1) - 2); exit }' "$out")
    [ -n "$lost" ] || { grep 'trace rider' "$out" | tail -n 5 >&2; fail "$scene: $what: the rider is held there alive"; }
    awk -v t="$lost" -v d="$deadline" 'BEGIN { exit !(t < d) }' || fail "$scene: $what: lost only at $lost s"
    if grep -qE '^\[[0-9.]+\] Victory$' "$out"; then fail "$scene: won by driving into the trap"; fi
done <<'TABLE'
World1_Level3 5 15 spiked pit under the collapsed bridge
World1_Level4 5 15 pressed through the lift well's floor
TABLE
echo "never_held: ok"
