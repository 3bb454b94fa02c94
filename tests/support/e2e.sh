# Shared steps of the end-to-end runs of the real program under X; sourced
# by tests/*_test.sh after they have set RUN_DIR and SOURCE_DIR (and
# BUILD_DIR, for the corridor level).

passed=0
failed=0

# The sanitizer build runs the game several times slower: every wait of an
# end-to-end run is stretched by KV_E2E_SLOWDOWN (1 when unset).
sleep() {
    command sleep "$(awk -v s="$1" -v f="${KV_E2E_SLOWDOWN:-1}" 'BEGIN { print s * f }')"
}

check() {  # check <description> <command...>
    local what=$1; shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what"
    fi
}

# The closing line and the exit status of a run.
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
}

# Fills dir with what the program needs to start: itself, data.pak and the
# default config.ini. Never build/run itself, which a test must not touch.
copy_game() {
    mkdir -p "$1"
    cp "$RUN_DIR/kravelon" "$RUN_DIR/data.pak" "$1/"
    cp "$SOURCE_DIR/data/config.ini" "$1/config.ini"
}

# A scratch folder in $work for the run's game folders and pictures, removed
# at exit together with any game still running.
make_work_dir() {
    work=$(mktemp -d)
    game_pid=
    watchdog=
    trap 'stop_game; rm -rf "$work"' EXIT
}

# A score table no test game can enter, so that no screen asks for a name.
write_unreachable_scores() {
    python3 - "$1" <<'PY'
import struct, sys
entry = "TEST".encode("utf-16-le").ljust(44, b"\0") + struct.pack("<III", 0, 999999, 0)
open(sys.argv[1], "wb").write(entry * 30)
PY
}

# The corridor level of tests/fixtures/play as the first EASY level, put loose
# beside data.pak where the game looks first, so that the moves of a test do
# not depend on the shipped levels.
add_corridor_level() {
    mkdir -p "$1/data/level"
    "$BUILD_DIR/tools/levelc/levelc" "$1/data/level/demo_easy.lvl" \
        "$SOURCE_DIR/tests/fixtures/play/corridor.txt" >/dev/null
}

# set_config <dir> <key=value>...: each line in place of the key's own.
set_config() {
    local dir=$1 line; shift
    for line in "$@"; do
        sed -i "/^${line%%=*}=/d" "$dir/config.ini"
        echo "$line" >>"$dir/config.ini"
    done
}

config_value() { sed -n "s/^$2=//p" "$1/config.ini" | tr -d '\r'; }
config_says() { [ "$(config_value "$1" "$2")" = "$3" ]; }

# The four numbers of a save slot: level index, difficulty, lives, score
# (the first 16 bytes; the flags after them are read by the game alone).
slot_values() { od -An -t d4 -v -N 16 "$1" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }
slot_holds() { [ "$(slot_values "$1")" = "$2" ]; }

# progress.dat: the 32-bit number at a byte offset. Offset 8 holds the EASY
# level reached; each EASY level's best time and score follow from offset
# 20, 8 bytes a level.
u32() { od -An -t u4 -j "$2" -N 4 "$1" 2>/dev/null | tr -d ' '; }
u32_is() { [ "$(u32 "$1" "$2")" = "$3" ]; }
# The first EASY level has a best time: the game writes it as the level-won
# screen opens.
won_recorded() { local t; t=$(u32 "$1" 20); [ -n "$t" ] && [ "$t" != 4294967295 ]; }

# Presses keys one after another. They need no more gap than this: a menu
# takes one key a frame, in order, on the page it is on by then, and the
# scripts wait for every other screen before its keys. The gap keeps two
# presses of one key apart: SDL takes a release followed at once (within
# 2 ms) by a press of the same key for a held key's repeat and drops both,
# so Down Down sent together would move once.
keys() {
    local k
    for k in "$@"; do
        xdotool key "$k"
        sleep "${key_gap:-0.02}"
    done
}

# From the main menu: Quit, then Yes to its question.
quit_game() { keys Up Return Down Return; }

# Polls until a command holds, every tenth of a second for at most `seconds`:
# the bound is for a machine so loaded that nothing else could be waited for,
# not a delay every run pays.
wait_until() {  # wait_until <seconds> <command...>
    local seconds=$1; shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# Waits up to 20 s for the game's window; sets window, false without one.
await_window() {
    window=$(timeout 20 xdotool search --sync --name "Kravelon" 2>/dev/null | head -1)
    [ -n "$window" ]
}

# Reads the X screen in milliseconds (tests/support/screen_probe.cpp), so
# that a wait can look often without loading the machine.
screen_probe() { "${KV_BUILD_DIR:?KV_BUILD_DIR not set}/tests/support/screen_probe" "$@" 2>/dev/null; }

# Games started by these scripts write "screen: <name>" on standard output
# each time a screen starts taking keys (front/screen_log.h): a script waits
# for the screen it needs instead of guessing how long it takes to come.
export KV_TEST_SCREEN_LOG=1
screen_out=      # the standard output of the game being driven
screens_seen=0   # how many of its screen lines have been waited for

# follow_screens <file>: the game whose output is in file is the one driven.
follow_screens() { screen_out=$1; screens_seen=0; }
logged_screens() { sed -n 's/^screen: //p' "$screen_out" 2>/dev/null; }
# True once `name` has been logged after the screens already waited for;
# everything up to it then counts as waited for.
screen_logged() {
    local n
    n=$(logged_screens | awk -v m="$screens_seen" -v s="$1" 'NR > m && $0 == s { print NR; exit }')
    [ -n "$n" ] && screens_seen=$n
}
await_screen() {  # await_screen <name> [seconds]
    local end=$((SECONDS + ${2:-20}))
    until screen_logged "$1"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.03
    done
}

# From the main menu: Game, Play, and the space that ends the level's start
# card; true once play takes keys.
new_game() { keys Return Return; await_screen "level start" && keys space && await_screen play; }
# Escape in play opens the pause menu.
open_pause_menu() { keys Escape; await_screen "menu pause"; }
# F3 in play, then keys on the save screen; true once play takes keys again
# (the save screen drops what is typed while it closes).
save_with() { keys F3; await_screen "slots save" && keys "$@" && await_screen play; }

# skip_logo <game's output file>: a key release skips the start-up logo, the
# menu drops keys while it fades in, and Escape does nothing on the main
# menu, so Escape is sent until the main menu takes keys.
skip_logo() {
    follow_screens "$1"
    await_screen logo 30 || return 1
    local end=$((SECONDS + 30))
    until screen_logged "menu main"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        xdotool key Escape
        sleep 0.1
    done
}

# start_game <dir> [argument...]: starts the game in dir and waits until its
# menu takes input. Environment assignments put before the call reach the
# game. A watchdog kills it should a test lose its way.
start_game() {
    local dir=$1; shift
    (cd "$dir" && exec ./kravelon "$@" >out 2>err) &
    game_pid=$!
    (sleep 150; kill -KILL "$game_pid") >/dev/null 2>&1 &
    watchdog=$!
    await_window || return 1
    # Keys go to the window under the pointer: a game in a window that does
    # not cover the screen would never see the Escape that skips its logo.
    pointer_off_entries
    skip_logo "$dir/out"
}

stop_game() {
    # SDL turns SIGTERM into a quit event, which the menus ignore.
    [ -n "${game_pid:-}" ] && kill -KILL "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "${watchdog:-}" ] && pkill -KILL -P "$watchdog" 2>/dev/null && wait "$watchdog" 2>/dev/null
    game_pid=
    watchdog=
}

# Running, and not just a zombie waiting to be reaped.
alive() {
    local state
    state=$(ps -o stat= -p "$game_pid" 2>/dev/null)
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

exited() { ! alive; }

# Waits for the game to end by itself; true when it exited with rc.
ends_with() {
    local rc
    wait_until 30 exited || return 1
    wait "$game_pid"; rc=$?
    game_pid=
    stop_game
    [ "$rc" = "$1" ]
}

# Puts the pointer off every menu entry and slot row, so that Up and Down
# move the selection.
pointer_off_entries() {
    xdotool mousemove --window "$window" 4 4
    sleep 0.1
}

# Runs the cases named on the command line, each a function case_<name> of
# the sourcing script, or every case of the script in order without names.
# The build registers each case as a test of its own, so they run side by
# side; a case therefore starts from nothing the others leave behind.
run_cases() {
    local names=("$@") name
    if [ ${#names[@]} = 0 ]; then
        mapfile -t names < <(sed -n 's/^case_\([a-z0-9_]*\)().*/\1/p' "$0")
    fi
    for name in "${names[@]}"; do
        if ! declare -F "case_$name" >/dev/null; then
            echo "FAIL: no case '$name' in $0"
            failed=$((failed + 1))
            continue
        fi
        "case_$name"
    done
}
