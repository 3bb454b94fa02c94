#!/usr/bin/env bash
# The solver's table in data/level/README.md (shortest wins, states, dead
# ends) is the one the solver gives for the levels as they are now, so a
# changed level cannot leave stale figures behind. Each set is a test of its
# own (level_table_test.<set>), run side by side.
set -u
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
. "$SOURCE_DIR/tests/support/e2e.sh"

table_matches() { "$SOURCE_DIR/tools/solver/level_table.sh" "$BUILD_DIR" --check "$1"; }

# What the table promises of the sets: EASY ends only by a lost marble, and
# the second half of NORMAL is no chain of a few sweeping tilts. Prints the
# levels that break it.
broken_promises() {  # broken_promises easy|normal
    awk -F'|' -v want="$1" '
        /^\*\*EASY\*\*/ { set = "easy"; next }
        /^\*\*NORMAL\*\*/ { set = "normal"; next }
        /<!-- level table end -->/ { set = "" }
        set == want && $2 ~ /^ *[0-9]+ *$/ {
            n = $2 + 0; moves = $8 + 0; dead = $12 + 0
            if (set == "easy" && dead != 0) print "easy/" $3 "has dead ends"
            if (set == "normal" && n > 15 && ($8 ~ /-/ || moves < 6)) print "normal/" $3 "wins in fewer than 6 moves"
        }' "$SOURCE_DIR/data/level/README.md"
}
keeps_promises() {
    local problems
    problems=$(broken_promises "$1")
    [ -z "$problems" ] || { echo "$problems"; return 1; }
}

case_easy() {
    check "the EASY table is the solver's" table_matches easy
    check "no EASY level has a dead end" keeps_promises easy
}
case_normal() {
    check "the NORMAL table is the solver's" table_matches normal
    check "NORMAL's last 15 levels need at least 6 moves" keeps_promises normal
}

run_cases "$@"
finish
