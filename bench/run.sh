#!/usr/bin/env bash
# bench/run.sh [BUILD_DIR]: builds what the benchmarks need in BUILD_DIR
# (default build/), runs them and writes BUILD_DIR/bench/results.tsv, one
# measure per line: name, value, unit, note. The run before is kept as
# results.prev.tsv and every run as history/results-DATE.tsv; the table
# printed at the end sets each value beside the previous run's.
#
# Environment: JOBS (compiler jobs, default 2), SOLVER_CAP (seconds allowed
# per level, default 60), BENCH_SKIP (words among frames, startup, idle,
# rules, boardlists, solver, pak: parts left out).
#
# The machine is shared, so processor times are given beside clock times
# wherever both mean something; compare processor times first.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$src/build}" && cd "${1:-$src/build}" && pwd)
out=$build/bench
jobs=${JOBS:-2}
export SOLVER_CAP=${SOLVER_CAP:-60}
export BENCH_SKIP=${BENCH_SKIP:-}
mkdir -p "$out/history"

skipped() { [[ " $BENCH_SKIP " == *" $1 "* ]]; }

echo "bench: building in $build"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" -j "$jobs" --target kravelon data_pak run_dir levelview levelc solver \
    rules_bench boardlists_bench frame_hook > "$out/build.log" 2>&1 ||
    { tail -30 "$out/build.log"; exit 1; }

results=$out/results.new.tsv
{
    printf '# name\tvalue\tunit\tnote\n'
    printf '# date %s, commit %s, %s processors, load %s\n' "$(date -u +%FT%TZ)" \
        "$(git -C "$src" rev-parse --short HEAD 2>/dev/null || echo unknown)" "$(nproc)" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
} > "$results"
row() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "${4:-}" >> "$results"; }
export -f row

# The bench level: a full 32 x 32 board with six marbles.
"$build/tools/levelc/levelc" "$out/board32.lvl" "$src/bench/board32.txt"

if ! skipped rules; then
    echo "bench: rules"
    read -r _ ticks _ cpu _ rate _ marbles _ restarts \
        < <("$build/bench/rules_bench" "$out/board32.lvl" 0 3)
    row rules_ticks_per_s "$rate" ticks/s "$marbles marbles, 32x32, $ticks ticks, $restarts restarts"
fi

# Parts that need a display run under an Xvfb of their own.
SDL_AUDIODRIVER=dummy RESULTS=$results BUILD=$build SRC=$src OUT=$out \
    bash "$src/tests/run_xvfb.sh" bash "$src/bench/display.sh"

if ! skipped solver; then
    echo "bench: solver (up to $SOLVER_CAP s a level)"
    total_cpu=0
    # The search the level table runs (every reachable state, its bound, one
    # tick per frame, the taps data/level/solver.txt gives the levels that
    # need them): the plain search stops at 14 moves, short of the longest.
    options_for() {
        awk -v s="$1" -v n="$2" '!/^#/ && $1 == s && $2 == n { $1 = ""; $2 = ""; print; exit }' \
            "$src/data/level/solver.txt"
    }
    for set in easy normal; do
        while read -r _ name _; do
            TIMEFORMAT='%R %U %S'
            status=0
            # shellcheck disable=SC2046
            { time timeout "$SOLVER_CAP" "$build/tools/solver/solver" -r -d 1 -n 3000000 $(options_for "$set" "$name") \
                "$src/data/level/$set.txt" "$name" > /dev/null 2>&1 || status=$?; } 2> "$out/time.txt"
            read -r wall user sys < "$out/time.txt"
            cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
            total_cpu=$(awk -v a="$total_cpu" -v b="$cpu" 'BEGIN { printf "%.3f", a + b }')
            case $status in
                0) note="solved" ;;
                124) note="capped at $SOLVER_CAP s" ;;
                *) note="no win found" ;;
            esac
            row "solver_${set}_$name" "$cpu" "cpu s" "$note, wall $wall s"
        done < <("$build/tools/levelc/levelc" --list "$src/data/level/$set.txt")
    done
    row solver_total "$total_cpu" "cpu s" "every shipped level"
    rm -f "$out/solution.txt" "$out/time.txt"
fi

if ! skipped pak; then
    echo "bench: data.pak from a fresh build directory"
    fresh=$out/pak-build
    rm -rf "$fresh"
    TIMEFORMAT='%R %U %S'
    { time cmake -S "$src" -B "$fresh" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null; } 2> "$out/time.txt"
    read -r cwall cuser csys < "$out/time.txt"
    { time cmake --build "$fresh" -j "$jobs" --target data_pak > "$out/pak-build.log" 2>&1; } 2> "$out/time.txt"
    read -r bwall buser bsys < "$out/time.txt"
    load=$(cut -d' ' -f1 /proc/loadavg)
    row pak_configure_wall "$cwall" s
    row pak_build_wall "$bwall" s "-j $jobs, load $load at the end"
    row pak_total_wall "$(awk -v a="$cwall" -v b="$bwall" 'BEGIN { printf "%.2f", a + b }')" s
    row pak_total_cpu "$(awk -v a="$cuser" -v b="$csys" -v c="$buser" -v d="$bsys" \
        'BEGIN { printf "%.2f", a + b + c + d }')" "cpu s" "configure and build"
    rm -rf "$fresh" "$out/time.txt"
fi

printf '# load at the end %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)" >> "$results"
if [ -f "$out/results.tsv" ]; then
    mv "$out/results.tsv" "$out/results.prev.tsv"
fi
mv "$results" "$out/results.tsv"
cp "$out/results.tsv" "$out/history/results-$(date -u +%Y%m%d-%H%M%S).tsv"

echo
if [ -f "$out/results.prev.tsv" ]; then
    bash "$src/bench/compare.sh" "$out/results.prev.tsv" "$out/results.tsv"
else
    bash "$src/bench/compare.sh" "$out/results.tsv"
fi
echo
echo "bench: written to $out/results.tsv"
