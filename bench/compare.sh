#!/usr/bin/env bash
# bench/compare.sh [OLD.tsv] NEW.tsv: prints the measures of NEW as a table,
# with OLD's value and the change in percent beside each when OLD is given.
# Lines starting with # (the run's date, commit and load) are shown first.
set -euo pipefail

if [ $# -eq 1 ] || [ $# -eq 2 ]; then
    new=${!#}
else
    echo "usage: bench/compare.sh [OLD.tsv] NEW.tsv" >&2
    exit 64
fi

grep '^# [a-z]' "$new" | grep -v '^# name' || true
awk -F'\t' -v with_old="$(($# - 1))" '
    with_old && FILENAME == ARGV[1] { if ($0 !~ /^#/) before[$1] = $2; next }
    /^#/ { next }
    {
        change = ""
        if (($1 in before) && before[$1] != "" && $2 != "" && before[$1] + 0 != 0)
            change = sprintf("%+.1f%%", 100 * ($2 - before[$1]) / before[$1])
        if (with_old)
            printf "%-34s %12s %12s %9s  %-18s %s\n", $1, ($1 in before) ? before[$1] : "-", $2, change, $3, $4
        else
            printf "%-34s %12s  %-18s %s\n", $1, $2, $3, $4
    }
    BEGIN {
        if (with_old)
            printf "%-34s %12s %12s %9s  %-18s %s\n", "measure", "previous", "now", "change", "unit", "note"
        else
            printf "%-34s %12s  %-18s %s\n", "measure", "now", "unit", "note"
    }
' "$@"
