#!/usr/bin/env bash
# The art generator: its files are the same bytes whatever the number of
# threads (a run on three threads must match, file for file, what the build
# drew into the staging tree on one thread per processor), and a file it
# cannot write fails the run with its name instead of leaving a gap.
set -u

BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
ARTGEN=$BUILD_DIR/tools/artgen/artgen
STAGED=$BUILD_DIR/pakroot

. "$(dirname "$0")/support/tool_checks.sh"

# --- same bytes on any number of threads ------------------------------------
"$ARTGEN" "$work/three" --jobs 3
check "three threads: status" "$?" "0"
files=$(cd "$work/three" && find . -type f | sort)
staged=$(cd "$STAGED" && find ./data/gfx -type f ! -path '*/objets3d/*' | sort)
check "three threads: the files the build staged" "$(echo $files)" "$(echo $staged)"
differing=
for f in $files; do
    cmp -s "$work/three/$f" "$STAGED/$f" || differing="$differing $f"
done
check "three threads: files differing from the build's" "$differing" ""

# --- files that cannot be written --------------------------------------------
# A file where the theme's folder should be: nothing can be written.
mkdir -p "$work/blocked" && touch "$work/blocked/data"
got=$("$ARTGEN" "$work/blocked" 2>&1)
check "blocked folder" "$? $got" "1 artgen: cannot write $work/blocked/data/gfx/theme1/theme.ini"
# A folder where the first image should be: that image is named, and the run
# stops instead of drawing everything else first.
mkdir -p "$work/taken/data/gfx/theme1/solpierre.png"
got=$("$ARTGEN" "$work/taken" --jobs 2 2>&1)
check "image path taken" "$? $got" "1 artgen: cannot write $work/taken/data/gfx/theme1/solpierre.png"
check "image path taken: the 2D images are not drawn" "$(ls "$work/taken/data/gfx" | xargs)" "theme1 theme2 theme3"

# --- usage -------------------------------------------------------------------
for args in "" "$work/u --jobs 0" "$work/u --jobs x" "$work/u --jobs" "$work/u extra"; do
    # shellcheck disable=SC2086
    "$ARTGEN" $args > /dev/null 2>&1
    check "usage: '$args'" "$?" "2"
done

finish_checks artgen
