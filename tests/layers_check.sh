#!/bin/bash
# Every #include "folder/..." of the sources must point down the order of
# layers.txt: into the including file's own folder or into a folder on an
# earlier line. Prints each offending include with its file and line and
# fails; a source folder missing from layers.txt fails too.
# Usage: layers_check.sh [source root]
set -u
root=${1:-${KV_SOURCE_DIR:-$(dirname "$0")/..}}
cd "$root" || exit 1

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

# The rank of each folder is its line number among the non-comment lines.
ranks=$(grep -v '^#' layers.txt | awk 'NF { ++rank; for (i = 1; i <= NF; ++i) print $i, rank }')

echo "$files" | awk -v ranks="$ranks" '
BEGIN {
    n = split(ranks, lines, "\n")
    for (i = 1; i <= n; ++i) {
        split(lines[i], f, " ")
        rank[f[1]] = f[2]
    }
}
{
    file = $0
    split(file, parts, "/")
    from = parts[1]
    if (!(from in rank)) {
        if (!(from in reported))
            printf "%s: folder %s is not in layers.txt\n", file, from
        reported[from] = 1
        ++bad
        next
    }
    line = 0
    while ((getline text < file) > 0) {
        ++line
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/)
            continue
        target = text
        sub(/^[^"]*"/, "", target)
        sub(/".*$/, "", target)
        if (index(target, "/") == 0)
            continue  # a file beside the including one
        split(target, tp, "/")
        to = tp[1]
        if (to == from || !(to in rank))
            continue
        if (rank[to] >= rank[from]) {
            printf "%s:%d: includes \"%s\": %s may not include %s (see layers.txt)\n", file, line, target, from, to
            ++bad
        }
        ++checked
    }
    close(file)
}
END {
    if (bad) {
        printf "%d include(s) against the layer order\n", bad
        exit 1
    }
    printf "%d includes across folders, all pointing down\n", checked
}'
