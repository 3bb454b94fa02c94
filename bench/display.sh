#!/usr/bin/env bash
# The benchmarks that need a display, run by bench/run.sh under an Xvfb of
# their own with RESULTS (the table to append to), BUILD, SRC and OUT set:
# processor time per frame (levelview), board-list builds, the real game's
# start-up to its first frame and its processor share in the idle menu.
set -euo pipefail

: "${RESULTS:?}" "${BUILD:?}" "${SRC:?}" "${OUT:?}"
skipped() { [[ " ${BENCH_SKIP:-} " == *" $1 "* ]]; }
row() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "${4:-}" >> "$RESULTS"; }
levelview=$BUILD/tools/levelview/levelview

# The shipped level with the most cells: "SET INDEX NAME WxH".
largest_level() {
    for set in easy normal; do
        "$BUILD/tools/levelc/levelc" --list "$SRC/data/level/$set.txt" | sed "s/^/$set /"
    done | awk '{ split($5, s, "x"); if (s[1] * s[2] > best) { best = s[1] * s[2]; pick = $1 " " $2 " " $3 " " $5 } }
                END { print pick }'
}

# frame_row NAME NOTE LEVELVIEW-ARGS...: levelview's processor ms per frame.
frame_row() {
    local name=$1 note=$2; shift 2
    local output line
    output=$("$levelview" --run-dir "$BUILD/run" --frames 120 "$@" "$OUT/frame.png")
    line=$(grep '^frames:' <<< "$output")
    if ! grep -q '^# renderer' "$RESULTS"; then
        grep '^renderer:' <<< "$output" | sed 's/^renderer:/# renderer/' >> "$RESULTS"
    fi
    local ms fps
    ms=$(sed -n 's/.*processor \([0-9.]*\) ms per frame.*/\1/p' <<< "$line")
    fps=$(sed -n 's/.* \([0-9.]*\) per second.*/\1/p' <<< "$line")
    row "$name" "$ms" "cpu ms" "$note, $fps frames/s"
}

if ! skipped frames; then
    echo "bench: frames"
    read -r set index name size < <(largest_level)
    level="zip:data.pak,data/level/demo_$set.lvl"
    for screen in 640x480 800x600; do
        frame_row "frame_menu_$screen" "menu" --size "$screen" --menu 1 "$level" "$index"
        frame_row "frame_level_$screen" "$set level $name ($size), no sphere" \
            --size "$screen" --background 0 "$level" "$index"
        frame_row "frame_level_sphere_$screen" "$set level $name ($size), sphere" \
            --size "$screen" --background 1 "$level" "$index"
    done
    rm -f "$OUT/frame.png"
fi

if ! skipped boardlists; then
    echo "bench: board lists"
    read -r _ _ _ cells _ wall _ cpu \
        < <("$BUILD/bench/boardlists_bench" "$BUILD/run" "$OUT/board32.lvl" 0 40 | grep '^builds')
    row boardlists_build_cpu "$cpu" "cpu ms" "$cells, one build, wall $wall ms"
fi

# A copy of the run directory, so the benchmark never touches the player's.
game=$OUT/game
rm -rf "$game" && mkdir -p "$game"
cp "$BUILD/run/kravelon" "$BUILD/run/data.pak" "$game/"
cp "$SRC/data/config.ini" "$game/config.ini"

# Starts the game with the first-frame hook; sets pid.
start_game() {
    rm -f "$OUT/frame.log"
    (cd "$game" && exec env LD_PRELOAD="$BUILD/bench/libframe_hook.so" KV_BENCH_FRAME_LOG="$OUT/frame.log" \
        KV_BENCH_T0="$(date +%s.%N)" ./kravelon > /dev/null 2>&1) &
    pid=$!
}

# SDL turns SIGTERM into a quit event the menu may ignore.
stop_game() {
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}

if ! skipped startup; then
    echo "bench: start-up"
    runs=()
    for _ in 1 2 3; do
        start_game
        for _ in $(seq 1 300); do
            [ -s "$OUT/frame.log" ] && break
            sleep 0.1
        done
        stop_game
        [ -s "$OUT/frame.log" ] && runs+=("$(grep '^first_frame' "$OUT/frame.log")")
    done
    if [ ${#runs[@]} -gt 0 ]; then
        # The median run by clock time.
        read -r _ seconds _ cpu < <(printf '%s\n' "${runs[@]}" | sort -k2 -n | sed -n "$(((${#runs[@]} + 1) / 2))p")
        row startup_first_frame "$seconds" s "median of ${#runs[@]}, processor $cpu s"
    else
        row startup_first_frame "" s "no frame within 30 s"
    fi
fi

if ! skipped idle; then
    echo "bench: idle menu"
    start_game
    window=$(timeout 20 xdotool search --sync --name "Kravelon" 2> /dev/null | head -1 || true)
    if [ -n "$window" ] && [ "$(cat "/proc/$pid/comm")" = kravelon ]; then
        # Skip the logo, wait for the menu's fade-in, move the pointer off
        # the entries, then watch the process for five seconds once the menu
        # counts as untouched (two quiet seconds: front/init.cpp's MenuIdle).
        sleep 1
        xdotool key Escape
        sleep 3
        xdotool mousemove --window "$window" 4 4
        sleep 3
        ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
        # The frame count the hook logs every 30 swaps, at each end.
        swapped() { awk '/^frames/ { n = $2 } END { print n + 0 }' "$OUT/frame.log"; }
        t0=$(date +%s.%N) c0=$(ticks) f0=$(swapped)
        sleep 5
        t1=$(date +%s.%N) c1=$(ticks) f1=$(swapped)
        # The share follows the frame rate, which a busy machine holds down;
        # the processor time per frame does not.
        read -r share fps per_frame < <(awk -v c="$((c1 - c0))" -v f="$((f1 - f0))" -v hz="$(getconf CLK_TCK)" \
            -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f %.0f %.2f\n", 100 * c / hz / (b - a), f / (b - a),
                                                 f ? 1000 * c / hz / f : 0 }')
        row menu_idle_cpu_share "$share" "% of one processor" "over 5 s, 640x480, about $fps frames/s"
        row menu_idle_frame_cpu "$per_frame" "cpu ms" "the same 5 s, per frame"
    else
        row menu_idle_cpu_share "" "% of one processor" "no window within 20 s"
    fi
    stop_game
fi
rm -rf "$game" "$OUT/frame.log"
