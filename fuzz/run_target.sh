#!/usr/bin/env bash
# Runs one fuzz target over its seed corpus, then fuzzes for a while from it.
# New inputs go to a scratch corpus, never into the seeds of the repository;
# a crash leaves its input in the current directory (crash-*, leak-*,
# timeout-*) and fails.
# Usage: run_target.sh <target> <seed dir> <seconds> [work corpus dir]
set -u
target=$1 seeds=$2 seconds=$3 work=${4:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
# The targets change directory to a private one of their own: every path
# libFuzzer writes to later must be absolute.
work=$(cd "$work" && pwd)
artifacts=$(pwd)/
# Every seed once: the loaders must take the files our own tools make.
"$target" -runs=0 "$seeds" || exit 1
[ "$seconds" -gt 0 ] || exit 0
# Ten seconds is far beyond any loader's honest time for one file, even on
# a machine busy with other builds.
log=$(mktemp)
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "$seeds" > "$log" 2>&1
status=$?
# The closing statistics, or the whole report of what went wrong.
if [ "$status" -eq 0 ]; then
    grep -E "^(stat::|Done)" "$log"
else
    cat "$log"
fi
rm -f "$log"
exit "$status"
