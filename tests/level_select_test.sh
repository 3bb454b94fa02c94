#!/usr/bin/env bash
# The level select page of the real program under X: it lists the levels a
# player reached (from progress.dat) and starts a game at the one chosen,
# which then saves as that level with fresh lives and no score; a damaged
# progress.dat neither stops the game nor survives it.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
game_pid=
watchdog=
trap 'stop_game; rm -rf "$work"' EXIT
. "$SOURCE_DIR/tests/support/e2e.sh"

# progress.dat with EASY reached up to level $2 and a record on level 2.
write_progress() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
levels = 100
data = b"KVPR" + struct.pack("<I", 1) + struct.pack("<III", int(sys.argv[2]), 0, 0)
for d in range(3):
    for i in range(levels):
        won = d == 0 and i == 1
        data += struct.pack("<II", 37 if won else 0xFFFFFFFF, 480 if won else 0)
h = 2166136261
for b in data:
    h = ((h ^ b) * 16777619) & 0xFFFFFFFF
open(sys.argv[1], "wb").write(data + struct.pack("<I", h))
PY
}

fresh_dir() {
    local dir=$work/$1
    copy_game "$dir"
    # A table no test game can enter, so no screen asks for a name.
    python3 - "$dir/score.zev" <<'PY'
import struct, sys
entry = "TEST".encode("utf-16-le").ljust(44, b"\0") + struct.pack("<III", 0, 999999, 0)
open(sys.argv[1], "wb").write(entry * 30)
PY
    echo "$dir"
}

start_game() {
    local dir=$1; shift
    (cd "$dir" && exec ./kravelon "$@" >out 2>err) &
    game_pid=$!
    (sleep 120; kill -KILL "$game_pid") >/dev/null 2>&1 &
    watchdog=$!
    await_window || return 1
    skip_logo
    pointer_off_entries
}

stop_game() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$watchdog" ] && pkill -KILL -P "$watchdog" 2>/dev/null && wait "$watchdog" 2>/dev/null
    game_pid=
    watchdog=
}

keys() { for k in "$@"; do xdotool key "$k"; sleep 0.25; done; }
slot_values() { od -An -t d4 -v "$1" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }

# Game, then the third entry: Levels.
open_page() { keys Return Down Down Return; sleep 1; }

# ---------------------------------------------------------------------------
dir=$(fresh_dir reached)
write_progress "$dir/progress.dat" 12
if start_game "$dir"; then
    open_page
    import -window root "$work/page.png"
    spread=$(convert "$work/page.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
    check "the level select page shows a picture" awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }'
    cp "$work/page.png" "${KV_SHOT_DIR:-$work}/level_select.png" 2>/dev/null
    keys Return     # the furthest level reached, selected on entry
    sleep 1
    keys space      # its start screen
    keys F3
    sleep 1
    keys Return     # the first slot
    sleep 1
    check "the game started at level 12, EASY, 5 lives, score 0 ($(slot_values "$dir/save/save00.sav"))" \
        test "$(slot_values "$dir/save/save00.sav")" = "11 0 5 0"

    keys Escape Up Return  # the pause menu's Quit
    sleep 0.5; keys Escape; sleep 0.5; keys Escape; sleep 0.5
    open_page
    keys Up Up Return  # two rows up from level 12: level 10
    sleep 1
    keys space F3
    sleep 1
    keys Return Down Return  # the first slot, used: Yes to saving over it
    sleep 1
    check "Up moves to an earlier level ($(slot_values "$dir/save/save00.sav"))" \
        test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f1)" = "9"
else
    check "the game window opens" false
fi
stop_game
check "the records are still there" \
    test "$(od -An -t u4 -j 8 -N 4 "$dir/progress.dat" | tr -d ' ')" = 12

# ---------------------------------------------------------------------------
dir=$(fresh_dir damaged)
head -c 700 /dev/urandom > "$dir/progress.dat"
if start_game "$dir"; then
    open_page
    keys Return space F3
    sleep 1
    keys Return
    sleep 1
    check "with a damaged progress file the page offers the first level" \
        test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f1)" = "0"
else
    check "the game window opens" false
fi
stop_game
check "the damaged file was replaced by a whole one" test "$(stat -c %s "$dir/progress.dat")" = 2424

# ---------------------------------------------------------------------------
# The first shipped EASY level won with the arrow keys (a straight run to the
# right): it is recorded with its time and score, and the second one reached.
dir=$(fresh_dir won)
if start_game "$dir"; then
    keys Return Return; sleep 1; keys space; sleep 0.5  # Game, Play
    xdotool keydown Right; sleep 2; xdotool keyup Right; sleep 2.5  # the pad is against the wall
    sleep 0.5
    keys space   # the level-won screen; the fly-out follows
    sleep 3
    keys space   # the next level's start screen
    sleep 0.5
else
    check "the game window opens" false
fi
stop_game
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
check "winning level 1 reaches level 2 ($(u32 "$dir/progress.dat" 8))" test "$(u32 "$dir/progress.dat" 8)" = 2
seconds=$(u32 "$dir/progress.dat" 20)
score=$(u32 "$dir/progress.dat" 24)
check "level 1 has a time ($seconds s) and the score it brought ($score)" \
    test "${seconds:-99999}" -lt 60 -a "${score:-0}" -gt 100
check "the level after it has no record yet" test "$(u32 "$dir/progress.dat" 28)" = 4294967295

finish
