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

case_easy() { check "the EASY table is the solver's" table_matches easy; }
case_normal() { check "the NORMAL table is the solver's" table_matches normal; }

run_cases "$@"
finish
