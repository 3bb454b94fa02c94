# Shared steps of the end-to-end runs of the real program under X; sourced
# by tests/*_test.sh after they have set RUN_DIR and SOURCE_DIR.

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

# Polls until a command holds, every fifth of a second for at most `seconds`:
# the bound is for a machine so loaded that nothing else could be waited for,
# not a delay every run pays.
wait_until() {  # wait_until <seconds> <command...>
    local seconds=$1; shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.2
    done
}

# Waits up to 20 s for the game's window; sets window, false without one.
await_window() {
    window=$(timeout 20 xdotool search --sync --name "Kravelon" 2>/dev/null | head -1)
    [ -n "$window" ]
}

# Mean brightness 0..1 of the game's window, or of a WxH+X+Y part of it.
# Read from the screen, where the game centres its window: a capture of the
# window itself misses what OpenGL drew.
window_brightness() {
    local size shot
    size=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
    shot=$(mktemp --suffix=.png)
    if [ -n "$size" ] && import -window root "$shot" 2>/dev/null; then
        convert "$shot" -gravity center -crop "$size+0+0" +repage \
            -gravity NorthWest -crop "${1:-$size+0+0}" +repage \
            -colorspace gray -format '%[fx:mean]' info: 2>/dev/null || echo 0
    else
        echo 0
    fi
    rm -f "$shot"
}

brighter_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The logo leaves the window's corner black; the menu's sphere fills it.
menu_corner_lit() { brighter_than "$(window_brightness 16x16+0+0)" 0.02; }

# Waits until the window stops brightening: two readings a third of a second
# apart where the later is no brighter (at most about 15 s of fading).
await_steady_window() {
    local last now
    last=$(window_brightness)
    for _ in $(seq 1 45); do
        sleep 0.33
        now=$(window_brightness)
        brighter_than "$now" "$last" || return 0
        last=$now
    done
    return 1
}

# A key release skips the start-up logo; the menu ignores keys until its
# fade-in is over, and Escape does nothing on the main menu. Escape is sent
# until the menu's backdrop shows, then the fade-in is waited out.
escape_shows_menu() { xdotool key Escape; sleep 0.3; menu_corner_lit; }
skip_logo() {
    wait_until 30 escape_shows_menu
    await_steady_window
}

# Puts the pointer off every menu entry and slot row, so that Up and Down
# move the selection.
pointer_off_entries() {
    xdotool mousemove --window "$window" 4 4
    sleep 0.3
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
