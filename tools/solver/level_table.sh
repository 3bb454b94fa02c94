#!/usr/bin/env bash
# The solver's table of every level, kept in data/level/README.md between the
# "level table" markers:
#   tools/solver/level_table.sh BUILD_DIR            rewrite the table
#   tools/solver/level_table.sh BUILD_DIR --check    exit 1 when it differs
#   tools/solver/level_table.sh BUILD_DIR --check SET...
#                                 the same for the tables of those sets only
#                                 (easy, normal), so that checks of several
#                                 sets can run side by side
# For each level the solver (-r) visits every state its moves reach: the
# shortest win (moves, ticks), the states seen until it was found, the
# reachable states and the share of them from which no win is left (dead
# ends). Moves tilt until everything rests; data/level/solver.txt gives the
# levels that need taps (mud, hollows) their tap lengths. The search plays at
# NORMAL, so that a state counts as a dead end for the board's sake and not
# because the clock ran out on the way to it; levels_test proves every level
# within its HARD limit.
set -euo pipefail
build=$1
mode=${2:-write}
sets=("${@:3}")
[ ${#sets[@]} = 0 ] && sets=(easy normal)
here=$(cd "$(dirname "$0")/../.." && pwd)
levelc=$build/tools/levelc/levelc
solver=$build/tools/solver/solver
readme=$here/data/level/README.md
begin='<!-- level table begin -->'
end='<!-- level table end -->'
work=$(mktemp -d)
jobs=$(nproc)
trap 'rm -rf "$work"' EXIT

# "SET NAME OPTIONS..." lines; '#' starts a comment.
options_for() {  # options_for SET NAME
    awk -v s="$1" -v n="$2" '!/^#/ && $1 == s && $2 == n { $1 = ""; $2 = ""; print; exit }' \
        "$here/data/level/solver.txt"
}

# The solver's report line for one level into $work/SET.INDEX.report; the
# search's own complaint, if any, goes to standard error.
report() {  # report SET INDEX ID
    local opts
    opts=$(options_for "$1" "$3")
    # shellcheck disable=SC2086
    "$solver" -r -d 1 -n 3000000 $opts "$here/data/level/$1.txt" "$3" > "$work/$1.$2.report" || true
}

# The reachable states the README's table gives a level: how long its
# search takes, near enough. A level the table lacks counts as the largest.
known_states() {  # known_states SET ID
    awk -F'|' -v h="**${1^^}**" -v id="$2" -v e="$end" '
        $0 == h { on = 1; next }
        on && ($0 == e || /^\*\*/) { exit }
        on && $3 ~ "^ *" id " *$" { gsub(/ /, "", $11); print $11 + 0; found = 1; exit }
        END { if (!found) print 999999999 }' "$readme"
}

# Every level's search at once, as many side by side as there are
# processors: the levels are independent and the table waits for the slowest
# anyway. The largest searches start first, so that none of them is left to
# run alone at the end (NORMAL's "six" takes most of its set's time). A
# report that never came stops the table.
reports() {
    local set index id
    for set in "${sets[@]}"; do
        while read -r index id _; do
            echo "$(known_states "$set" "$id") $set $index $id"
        done < "$work/$set.list"
    done | sort -rn > "$work/order"
    while read -r _ set index id; do
        while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do
            wait -n || true
        done
        report "$set" "$index" "$id" &
    done < "$work/order"
    wait
}

table() {
    for set in "${sets[@]}"; do
        src=$here/data/level/$set.txt
        "$levelc" "$work/$set.lvl" "$src"
        "$levelc" --list "$src" > "$work/$set.list"
    done
    reports
    for set in "${sets[@]}"; do
        printf '\n%s\n\n' "**${set^^}**"
        echo '| # | level | name | size | marbles | limit (s) | moves | ticks | searched | reachable | dead ends | taps |'
        echo '|--:|-------|------|------|--------:|----------:|------:|------:|---------:|----------:|----------:|------|'
        while read -r index id limit size marbles; do
            number=$((index + 1))
            title=$(sed -n "s/^Name$number=//p" "$work/${set}_en.txt")
            opts=$(options_for "$set" "$id")
            read -r moves ticks searched reachable dead < "$work/$set.$index.report" || true
            if [ -z "${dead:-}" ]; then
                echo "level_table: no solver report for $set level $id" >&2
                return 1
            fi
            share=$(awk -v d="$dead" -v r="$reachable" 'BEGIN { printf "%.1f %%", 100 * d / r }')
            taps=$(sed -n 's/.*-t \([0-9,]*\).*/\1/p' <<< "$opts")
            echo "| $number | $id | $title | $size | $marbles | $limit | $moves | $ticks | $searched | $reachable | $share | ${taps:--} |"
        done < "$work/$set.list"
    done
}

table > "$work/table.md"
# With sets named, each set's block of the README (its bold title up to the
# next one or the end marker) is compared on its own, blank lines aside.
if [ "$mode" == "--check" ] && [ $# -gt 2 ]; then
    block() { awk -v h="$1" -v e="$end" '$0 == h { on = 1; print; next }
        on && ($0 == e || /^\*\*/) { exit } on { print }' "$2" | grep -v '^$'; }
    for set in "${sets[@]}"; do
        title="**${set^^}**"
        if ! diff -u <(block "$title" "$readme") <(block "$title" "$work/table.md"); then
            echo "data/level/README.md: the $set level table differs from the solver's (run tools/solver/level_table.sh)"
            exit 1
        fi
    done
    exit 0
fi
awk -v b="$begin" -v e="$end" -v t="$work/table.md" '
    $0 == b { print; while ((getline line < t) > 0) print line; print ""; skip = 1; next }
    $0 == e { skip = 0 }
    !skip { print }' "$readme" > "$work/README.md"
if [ "$mode" == "--check" ]; then
    if ! diff -u "$readme" "$work/README.md"; then
        echo "data/level/README.md: the level table differs from the solver's (run tools/solver/level_table.sh)"
        exit 1
    fi
    exit 0
fi
cp "$work/README.md" "$readme"
