#!/bin/bash
# The level viewer draws the fixture level with the real archive's theme and
# models into PNG and BMP files, and refuses a level that is not there.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$KV_RUN_DIR/data.pak" "$KV_SOURCE_DIR/data/config.ini" "$work/"
viewer="$KV_BUILD_DIR/tools/levelview/levelview"
fixture="$KV_SOURCE_DIR/tests/fixtures/scene/all_cells.lvl"
passed=0
failed=0

check() {
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "FAILED: $*"
        failed=$((failed + 1))
    fi
}

# Big-endian 32-bit number at byte offset $2 of file $1.
u32be() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

draws_png() {
    "$viewer" --run-dir "$work" --size 320x240 --marble 0,2.5,2.5 --marble 3,9.5,2.5 \
        --door 0,0.5 "$fixture" 0 "$work/shot.png" || return 1
    [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
    [ "$(u32be "$work/shot.png" 16)" = 320 ] && [ "$(u32be "$work/shot.png" 20)" = 240 ] || return 1
    # A drawn board compresses far worse than an empty frame (a few KB).
    [ "$(stat -c %s "$work/shot.png")" -gt 20000 ]
}

draws_bmp_without_hud_or_reflections() {
    "$viewer" --run-dir "$work" --size 320x240 --hud 0 --reflect 0 --camera 45,-60,1.2 \
        "$fixture" 0 "$work/shot.bmp" || return 1
    [ "$(head -c 2 "$work/shot.bmp")" = BM ]
}

refuses_missing_level() {
    ! "$viewer" --run-dir "$work" "$fixture" 3 "$work/none.png" 2>"$work/err" \
        && grep -q "no level 3" "$work/err" && [ ! -e "$work/none.png" ]
}

refuses_bad_option() {
    ! "$viewer" --marble 1,2 "$fixture" 0 "$work/none.png" 2>/dev/null
}

check draws_png
check draws_bmp_without_hud_or_reflections
check refuses_missing_level
check refuses_bad_option
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
