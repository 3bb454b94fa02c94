#!/usr/bin/env bash
# The level runner on small fixture levels: level 0 has its pad two cells to
# the right of the marble, level 1 a hole in the same place.
set -u
runner="$KV_BUILD_DIR/tools/runner/runner"
fixtures="$KV_SOURCE_DIR/tests/fixtures/sim"
failed=0

expect() {
    local want="$1" status="$2"
    shift 2
    local got
    got=$("$runner" "$@")
    local rc=$?
    if [ "$got" != "$want" ] || [ "$rc" != "$status" ]; then
        echo "FAIL: runner $*: got '$got' (status $rc), want '$want' (status $status)"
        failed=1
    fi
}

expect "won at tick 145 score 1280 lives 4" 0 "$fixtures/runner.lvl" 0 "$fixtures/pad.script"
expect "lost a marble at tick 151" 1 "$fixtures/runner.lvl" 1 "$fixtures/hole.script"
expect "out of ticks" 2 "$fixtures/runner.lvl" 0 - <<< "10 R"
# The same script from standard input, with comments and fine tilt words.
expect "won at tick 145 score 1280 lives 4" 0 "$fixtures/runner.lvl" 0 - <<< $'# comment\n40 R  # hold\n\n600 -'

# Only HARD enforces the 120 s limit, 60 ticks a second, across midnight too.
# The clock reads the time before each tick: 7200 ticks are exactly 120 s,
# so the tick after them is the first to see the limit.
expect "time up at tick 7201" 1 -d 2 "$fixtures/runner.lvl" 0 - <<< "8000 -"
expect "time up at tick 7201" 1 -d 2 -s 86390 "$fixtures/runner.lvl" 0 - <<< "8000 -"
expect "out of ticks" 2 -d 1 "$fixtures/runner.lvl" 0 - <<< "8000 -"

# The starting score and lives: the win of the pad level scores 1280, so it
# passes the 5000 threshold from 3800 and gives a life, gives none from 5000
# (that threshold was passed before), and gives one from 9000 with one life.
expect "won at tick 145 score 5080 lives 5" 0 --score 3800 "$fixtures/runner.lvl" 0 "$fixtures/pad.script"
expect "won at tick 145 score 6280 lives 4" 0 --score 5000 "$fixtures/runner.lvl" 0 "$fixtures/pad.script"
expect "won at tick 145 score 10280 lives 2" 0 --score 9000 --lives 1 "$fixtures/runner.lvl" 0 "$fixtures/pad.script"

# The same game at every frame length, through the play loop's accumulator.
# The NORMAL levels: "teleport" rolls Down, then Right over a hole on its way
# to a teleporter, and must drop in it; "six" must press its button and
# collect its two bonuses (the score counts them) with its shipped script;
# a HARD level must end at the same tick. Key changes at multiples of 297
# ticks fall on frame edges at every length, so those runs agree to the tick.
levelc="$KV_BUILD_DIR/tools/levelc/levelc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$levelc" "$work/normal.lvl" "$KV_SOURCE_DIR/data/level/normal.txt" || failed=1
index_of() { "$levelc" --list "$KV_SOURCE_DIR/data/level/normal.txt" | awk -v n="$1" '$2 == n { print $1 }'; }
teleport=$(index_of teleport)
six=$(index_of six)
six_script="$KV_SOURCE_DIR/data/level/solutions/normal/six.txt"
printf '297 D\n297 R\n600 -\n' > "$work/teleport.script"
for frame in tick 16.67 33 50 90; do
    option=()
    [ "$frame" = tick ] || option=(--frame-ms "$frame")
    got=$("$runner" "${option[@]}" "$work/normal.lvl" "$teleport" "$work/teleport.script")
    [ "$got" = "lost a marble at tick 434" ] \
        || { echo "FAIL: teleport hole, frames of $frame: $got"; failed=1; }
    got=$("$runner" -d 2 "${option[@]}" "$work/normal.lvl" "$six" "$six_script")
    [ "${got%% at tick *}" = won ] && [ "${got#* score }" = "520 lives 3" ] \
        || { echo "FAIL: six, frames of $frame: $got"; failed=1; }
    got=$("$runner" -d 2 "${option[@]}" "$fixtures/runner.lvl" 0 - <<< "8000 -")
    [ "$got" = "time up at tick 7201" ] \
        || { echo "FAIL: HARD time-up, frames of $frame: $got"; failed=1; }
done

# The trace has a line per tick and per marble, in every frame mode, and
# prints each float in full: tick 2 of a fine tilt is 0.01 + 0.01 in floats.
for option in "" "--frame-ms 90"; do
    # shellcheck disable=SC2086
    trace=$("$runner" -t $option "$fixtures/runner.lvl" 0 - <<< "5 RF")
    lines=$(grep -c '^  marble 0 ' <<< "$trace")
    [ "$lines" = 5 ] || { echo "FAIL: trace ($option) gave $lines marble lines for 5 ticks"; failed=1; }
    tilt=$(sed -n 's/^tick 2 tilt \([^ ]*\) .*/\1/p' <<< "$trace")
    [ "$tilt" = 0.0199999996 ] || { echo "FAIL: trace ($option) tick 2 tilt '$tilt'"; failed=1; }
done

# Bad input: no such level, a script that does not parse, a damaged level file.
for args in "$fixtures/runner.lvl 2 $fixtures/pad.script" \
            "$fixtures/runner.lvl 0 $fixtures/runner.lvl" \
            "$fixtures/pad.script 0 $fixtures/pad.script" \
            "--frame-ms 0 $fixtures/runner.lvl 0 $fixtures/pad.script" \
            "--frame-ms 16x $fixtures/runner.lvl 0 $fixtures/pad.script" \
            "--score -1 $fixtures/runner.lvl 0 $fixtures/pad.script" \
            "--lives $fixtures/runner.lvl 0 $fixtures/pad.script"; do
    # shellcheck disable=SC2086
    "$runner" $args > /dev/null 2>&1
    rc=$?
    [ "$rc" = 64 ] || { echo "FAIL: runner $args: status $rc, want 64"; failed=1; }
done

[ "$failed" = 0 ] && echo "runner tests passed"
exit "$failed"
