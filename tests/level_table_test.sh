#!/usr/bin/env bash
# The solver's table in data/level/README.md (shortest wins, states, dead
# ends) is the one the solver gives for the levels as they are now, so a
# changed level cannot leave stale figures behind.
set -u
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
passed=0
failed=0
if "$SOURCE_DIR/tools/solver/level_table.sh" "$BUILD_DIR" --check; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
fi
# What the table promises of the sets: EASY ends only by a lost marble, and
# the second half of NORMAL is no chain of a few sweeping tilts.
problems=$(awk -F'|' '
    /^\*\*EASY\*\*/ { set = "easy"; next }
    /^\*\*NORMAL\*\*/ { set = "normal"; next }
    /<!-- level table end -->/ { set = "" }
    set != "" && $2 ~ /^ *[0-9]+ *$/ {
        n = $2 + 0; moves = $8 + 0; dead = $12 + 0
        if (set == "easy" && dead != 0) print "easy/" $3 "has dead ends"
        if (set == "normal" && n > 15 && ($8 ~ /-/ || moves < 6)) print "normal/" $3 "wins in fewer than 6 moves"
    }' "$SOURCE_DIR/data/level/README.md")
if [ -z "$problems" ]; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL: $problems"
fi
echo "level_table: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
