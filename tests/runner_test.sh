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

expect "won at tick 145 score 1280" 0 "$fixtures/runner.lvl" 0 "$fixtures/pad.script"
expect "lost a marble at tick 151" 1 "$fixtures/runner.lvl" 1 "$fixtures/hole.script"
expect "out of ticks" 2 "$fixtures/runner.lvl" 0 - <<< "10 R"
# The same script from standard input, with comments and fine tilt words.
expect "won at tick 145 score 1280" 0 "$fixtures/runner.lvl" 0 - <<< $'# comment\n40 R  # hold\n\n600 -'

# Only HARD enforces the 120 s limit, 60 ticks a second, across midnight too.
expect "time up at tick 7200" 1 -d 2 "$fixtures/runner.lvl" 0 - <<< "8000 -"
expect "time up at tick 7200" 1 -d 2 -s 86390 "$fixtures/runner.lvl" 0 - <<< "8000 -"
expect "out of ticks" 2 -d 1 "$fixtures/runner.lvl" 0 - <<< "8000 -"

# The trace has a line per tick and per marble.
lines=$("$runner" -t "$fixtures/runner.lvl" 0 - <<< "5 RF" | grep -c '^  marble 0 ')
[ "$lines" = 5 ] || { echo "FAIL: trace gave $lines marble lines for 5 ticks"; failed=1; }

# Bad input: no such level, a script that does not parse, a damaged level file.
for args in "$fixtures/runner.lvl 2 $fixtures/pad.script" \
            "$fixtures/runner.lvl 0 $fixtures/runner.lvl" \
            "$fixtures/pad.script 0 $fixtures/pad.script"; do
    # shellcheck disable=SC2086
    "$runner" $args > /dev/null 2>&1
    rc=$?
    [ "$rc" = 64 ] || { echo "FAIL: runner $args: status $rc, want 64"; failed=1; }
done

[ "$failed" = 0 ] && echo "runner tests passed"
exit "$failed"
