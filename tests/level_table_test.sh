#!/usr/bin/env bash
# The solver's table in data/level/README.md (shortest wins, states, dead
# ends) is the one the solver gives for the levels as they are now, so a
# changed level cannot leave stale figures behind.
set -u
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
if "$SOURCE_DIR/tools/solver/level_table.sh" "$BUILD_DIR" --check; then
    echo "level_table: 1 passed, 0 failed"
else
    echo "level_table: 0 passed, 1 failed"
    exit 1
fi
