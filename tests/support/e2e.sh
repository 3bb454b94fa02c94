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

# Waits up to 20 s for the game's window; sets window, false without one.
await_window() {
    window=$(timeout 20 xdotool search --sync --name "Kravelon" 2>/dev/null | head -1)
    [ -n "$window" ]
}

# A key release skips the start-up logo; the menu ignores keys until its
# fade-in (about 1.7 s) is over, and Escape does nothing on the main menu.
skip_logo() {
    sleep 1
    xdotool key Escape
    sleep 3
}

# Puts the pointer off every menu entry and slot row, so that Up and Down
# move the selection.
pointer_off_entries() {
    xdotool mousemove --window "$window" 4 4
    sleep 0.3
}
