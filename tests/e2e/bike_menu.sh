# The motorbike in the menu: the garage stores the chosen model and the next run of the program
# shows it; that model rides the tracks; a won track moves the tracks' own progress on (never a
# world's), keeps its best time, unlocks the next track's button on the motorbike tab and leads
# on to it; and with nothing stored the first model rides whichever model a track places.
source "$(dirname "$0")/lib.bash"
INPUTS="$(dirname "$0")/input"
SEED=7

expect_grep() {
    grep -qE -- "$2" "$1" || { echo "--- $1:" >&2; grep -v 'trace contact\|trace rider' "$1" | tail -n 40 >&2; fail "$3"; }
}
refuse_grep() {
    if grep -qE -- "$2" "$1"; then fail "$3"; fi
}
menu() { # NAME DATA SCRIPT-LINES...
    local name="$1" data="$2"
    shift 2
    printf '%s\n' "$@" >"$WORK/$name.txt"
    run_game 0 "$WORK/$name" --headless --assets "$ASSETS" --scene Menu --seed "$SEED" --run-for 2.5 --log-time \
        --trace --input "$WORK/$name.txt" --ads-interstitial not-ready --data-dir "$data"
}
GARAGE=Canvas/Panel_Garage/Card
PAGE=Canvas/Panel_Level_Select/Card/Pages/Bike

# A first run: nothing stored, the garage marks the first model; choosing the second stores it.
menu pick "$WORK/data" "0.5 click Garage" "1.0 click Btn_Bike2" "1.5 click Btn_Close"
expect_grep "$WORK/pick" "^\[0\.[0-9]+\] trace active $GARAGE/Btn_Bike1/Chosen true\$" "with nothing stored the garage did not mark model 1"
expect_grep "$WORK/pick" '^\[1\.[0-9]+\] trace store selectedBike 2$' "the garage click did not store model 2"
expect_grep "$WORK/pick" "^\[1\.[0-9]+\] trace active $GARAGE/Btn_Bike2/Chosen true\$" "the chosen card was not marked"
expect_grep "$WORK/pick" "^\[1\.[0-9]+\] trace active $GARAGE/Btn_Bike1/Chosen false\$" "the first card kept its mark"
# The next run of the program shows the stored choice, and only it.
menu again "$WORK/data" "0.5 click Garage"
expect_grep "$WORK/again" "^\[0\.[0-9]+\] trace active $GARAGE/Btn_Bike2/Chosen true\$" "a new run did not show the stored model"
refuse_grep "$WORK/again" "trace active $GARAGE/Btn_Bike[13]/Chosen true" "a new run marked another model too"
refuse_grep "$WORK/again" 'trace store selectedBike' "opening the garage changed the choice"

# Before any track is won the tab shows track 1 open and track 2 locked.
menu tab0 "$WORK/data" "0.5 click Play" "1.0 click Tab5"
expect_grep "$WORK/tab0" "^\[1\.[0-9]+\] trace active $PAGE/Slot1/Locked false\$" "track 1 is not open on the motorbike tab"
refuse_grep "$WORK/tab0" "trace active $PAGE/Slot2/Locked false" "track 2 is open before track 1 was won"
# The page's buttons come to life when the tab first shows it.
expect_grep "$WORK/tab0" "^\[1\.[0-9]+\] trace active $PAGE/Soon false\$" "the motorbike tab did not show its tracks"

# The chosen model rides track 1 to the flag; the win moves the tracks on, never world 1.
run_game 0 "$WORK/ride" --headless --assets "$ASSETS" --scene Bike_Track1 --seed "$SEED" --run-for 20 --log-time --trace \
    --input "$INPUTS/bike_track1_win.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/data"
expect_grep "$WORK/ride" '^\[0\.[0-9]+\] bike model 1 replaced by model 2$' "the stored model did not ride"
expect_grep "$WORK/ride" '^\[[0-9.]+\] Victory$' "model 2 did not win track 1"
expect_grep "$WORK/ride" '^\[[0-9.]+\] trace store BikeHighestTrack 2$' "the win did not store the tracks' progress"
expect_grep "$WORK/ride" '^\[[0-9.]+\] trace store Bike_Track1_BestMs [1-9][0-9]*$' "the win kept no best time"
refuse_grep "$WORK/ride" 'trace store World[0-9]+(HighestLevel|_Level)' "a track win stored a world's progress"

# The next run of the program opens track 2 on the tab, and track 1 shows its best time.
menu tab1 "$WORK/data" "0.5 click Play" "1.0 click Tab5"
expect_grep "$WORK/tab1" "^\[1\.[0-9]+\] trace active $PAGE/Slot2/Locked false\$" "the won track did not unlock track 2"
refuse_grep "$WORK/tab1" "trace active $PAGE/Slot3/Locked false" "a track past the next one opened"
expect_grep "$WORK/tab1" "^\[1\.[0-9]+\] trace active $PAGE/Slot1/Bike_Track1/Best true\$" "track 1's button shows no best time"
# The best time sits on a dark pill: light text straight on the orange face was hard to read.
run_game 0 "$WORK/shot" --headless --assets "$ASSETS" --scene Menu --seed "$SEED" --run-for 2.5 \
    --input "$WORK/tab1.txt" --ads-interstitial not-ready --data-dir "$WORK/data" \
    --screenshot "$WORK/tab1.png" --screenshot-at 2
probe "$WORK/tab1.png" "385 465 #48302b" "475 465 #48302b" "376 465 #d35f2e" ||
    fail "track 1's best time is not on its pill"
# And its button loads track 2.
menu go "$WORK/data" "0.5 click Play" "1.0 click Tab5" "1.5 click Bike_Track2"
expect_grep "$WORK/go" '^\[[0-9.]+\] trace scene-loaded Bike_Track2$' "track 2's button did not load it"

# On the victory panel Enter leads on to track 2, and R on a track starts that track again.
won=$(grep -E '^\[[0-9.]+\] Victory$' "$WORK/ride" | head -n 1 | sed -E 's/^\[([0-9.]+)\].*/\1/')
{
    cat "$INPUTS/bike_track1_win.txt"
    awk -v t="$won" 'BEGIN { printf "%.3f key-down Enter\n%.3f key-up Enter\n", t + 1.5, t + 1.6 }'
} >"$WORK/next.txt"
run_game 0 "$WORK/next" --headless --assets "$ASSETS" --scene Bike_Track1 --seed "$SEED" --run-for 12 --log-time --trace \
    --input "$WORK/next.txt" --ads-interstitial not-ready --ads-rewarded not-ready --data-dir "$WORK/next.data"
expect_grep "$WORK/next" '^\[[0-9.]+\] trace scene-loaded Bike_Track2$' "Enter on the victory panel did not lead to track 2"
printf '0.30 key-down Right\n1.50 key-down R\n1.60 key-up R\n' >"$WORK/restart.txt"
run_game 0 "$WORK/restart" --headless --assets "$ASSETS" --scene Bike_Track2 --seed "$SEED" --run-for 3 --log-time --trace \
    --input "$WORK/restart.txt" --ads-interstitial not-ready --data-dir "$WORK/restart.data"
[ "$(grep -cE '^\[[0-9.]+\] trace scene-loaded Bike_Track2$' "$WORK/restart")" -eq 2 ] || fail "R did not start track 2 again"

# With nothing stored, a track that places the second or third model rides the first instead.
cp -r "$ASSETS" "$WORK/assets"
for n in 2 3; do
    sed -i -E "s|\"template\": \"Player/Bike[0-9]\", \"name\": \"Bike1\"|\"template\": \"Player/Bike$n\", \"name\": \"Bike1\"|" \
        "$WORK/assets/scenes/Bike_Track1.json"
    grep -q "Player/Bike$n" "$WORK/assets/scenes/Bike_Track1.json" || fail "could not place model $n on the copy of track 1"
    run_game 0 "$WORK/placed$n" --headless --assets "$WORK/assets" --scene Bike_Track1 --seed "$SEED" --run-for 20 \
        --log-time --trace --input "$INPUTS/bike_track1_win.txt" --ads-interstitial not-ready --data-dir "$WORK/placed$n.data"
    expect_grep "$WORK/placed$n" "^\[0\.[0-9]+\] bike model $n replaced by model 1\$" "with nothing stored model $n did not give way to model 1"
    expect_grep "$WORK/placed$n" '^\[[0-9.]+\] Victory$' "model 1 in the place of model $n did not win"
done

# The developer panel opens every track, and closes them again, without touching a world.
menu devopen "$WORK/dev" "0.5 click DevToggle" "1.3 click Unlock_Tracks"
expect_grep "$WORK/devopen" '^\[1\.[0-9]+\] trace store BikeHighestTrack 15$' "the developer row did not open the tracks"
refuse_grep "$WORK/devopen" 'trace store World[0-9]+HighestLevel' "opening the tracks touched a world"
menu devtab "$WORK/dev" "0.5 click Play" "1.0 click Tab5"
expect_grep "$WORK/devtab" "^\[1\.[0-9]+\] trace active $PAGE/Slot6/Locked false\$" "track 6 stayed locked after the developer opened them all"
menu devlock "$WORK/dev" "0.5 click DevToggle" "1.3 click Lock_Tracks"
expect_grep "$WORK/devlock" '^\[1\.[0-9]+\] trace store BikeHighestTrack 1$' "the developer row did not close the tracks"
echo "bike_menu: ok"
