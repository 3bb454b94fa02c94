#!/usr/bin/env bash
# End-to-end runs of the real program under X: start-up prints the OpenGL
# lines, the menu fades in, a key release quits through the fade-out, the
# supervisor code is recognised, and each start-up failure ends with its
# message and a non-zero exit code. Every run works in its own copy of the run directory
# and is bounded by a timeout, so nothing here can hang or touch build/run.
# Each case_<name> is a test of its own (startup_test.<name>); no name on the
# command line runs them all.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
FIXTURES=$SOURCE_DIR/tests/fixtures/startup
SUPERVISOR_CODE=TILTB4LL
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$SOURCE_DIR/tests/support/e2e.sh"

contains() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }

# A fresh run directory: the program, data.pak and a default config.ini.
fresh_dir() {
    local dir=$work/$1
    copy_game "$dir"
    echo "$dir"
}

# Runs the program to its end in dir; leaves out, err and rc there.
run_to_end() {
    local dir=$1; shift
    (cd "$dir" && timeout -k 5 30 ./kravelon "$@" >out 2>err; echo $? >rc)
}

# Mean brightness 0..1 of the middle of the screen.
screen_brightness() { screen_probe -c 200x200 mean || echo 0; }

brighter() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The brightness once the fade-in has ended. The main menu takes keys only
# then, but the frame on the screen may still be the fade's last, a shade
# darker: read until a reading is no brighter than the one a tenth of a
# second before (at most about ten seconds).
steady_brightness() {
    local last now tries=0
    last=$(screen_brightness)
    while [ $tries -lt 100 ]; do
        sleep 0.1
        now=$(screen_brightness)
        if ! brighter "$now" "$last"; then
            echo "$now"
            return
        fi
        last=$now
        tries=$((tries + 1))
    done
    echo "$last"
}

# Starts the program, waits for the menu to fade in, quits with a key release
# and follows the fade-out. Sets bright, fading, quit_seconds.
run_and_quit() {
    local dir=$1; shift
    # SDL turns SIGTERM into a quit event the menu may ignore: KILL follows.
    (cd "$dir" && exec timeout -k 5 60 ./kravelon "$@" >out 2>err) &
    local pid=$!
    bright=0 fading=0 quit_seconds=0 caption=
    local window
    if ! await_window; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid"; echo $? >"$dir/rc"
        return
    fi
    caption=$(xdotool getwindowname "$window")
    skip_logo "$dir/out"
    bright=$(steady_brightness)
    # The pointer at the top hovers no menu entry; Up then Return picks the
    # last entry, Quit, Down and Return answer Yes to its question, and any
    # key release quits while the menu is bare.
    xdotool mousemove 0 0 key Up key Return key Down key Return
    local start=$(date +%s.%N)
    sleep 0.5
    fading=$(screen_brightness)
    wait "$pid"; echo $? >"$dir/rc"
    quit_seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
}

# Loose text files are UTF-16LE with a byte-order mark, like the archive's.
to_utf16() { { printf '\xff\xfe'; sed 's/$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE; } >"$2"; }

# --- an ordinary run: OpenGL lines, fade-in, quit with the fade-out ---------
case_plain() {
    local dir
    dir=$(fresh_dir plain)
    run_and_quit "$dir"
    check "plain run exits 0" [ "$(cat "$dir/rc")" = 0 ]
    check "window caption ($caption)" [ "$caption" = "Kravelon * DEMO *" ]
    check "OpenGL version line" contains "$dir/out" "OpenGL version "
    check "blank line after the driver strings" [ "$(sed -n 4p "$dir/out")" = "" ]
    check "no supervisor without the code" lacks "$dir/out" "Mode Superviseur !"
    check "menu visible after the fade-in ($bright)" brighter "$bright" 0.05
    check "fade-out under way half a second after quitting ($fading < $bright)" \
        brighter "$bright" "$(awk -v f="$fading" 'BEGIN { print f * 1.1 }')"
    check "fade-out not yet black half a second in ($fading)" brighter "$fading" 0.01
    check "the fade-out takes over a second ($quit_seconds s)" brighter "$quit_seconds" 1.0
    check "save directory created" [ -d "$dir/save" ]
    check "nothing on stderr" [ ! -s "$dir/err" ]
}

# --- supervisor mode: the code, with characters after it ---------------------
case_supervisor() {
    local dir
    dir=$(fresh_dir supervisor)
    run_and_quit "$dir" "${SUPERVISOR_CODE}xyz"
    check "supervisor run exits 0" [ "$(cat "$dir/rc")" = 0 ]
    check "supervisor message" [ "$(head -1 "$dir/out")" = "Mode Superviseur !" ]
}

# --- no config.ini: fatal -----------------------------------------------------
case_noconfig() {
    local dir
    dir=$(fresh_dir noconfig)
    rm "$dir/config.ini"
    # Without a display the fatal report is only the line on stderr, not a notice
    # that would wait to be dismissed.
    (cd "$dir" && env -u DISPLAY timeout -k 5 30 ./kravelon >out 2>err; echo $? >rc)
    check "missing config.ini exits 1" [ "$(cat "$dir/rc")" = 1 ]
    check "missing config.ini message" contains "$dir/err" "Cannot Load : config.ini"
}

# --- an unknown language --------------------------------------------------------
case_lang() {
    local dir
    dir=$(fresh_dir lang)
    sed -i 's/^Lang=.*/Lang=xx/' "$dir/config.ini"
    run_to_end "$dir"
    check "unknown language exits 1" [ "$(cat "$dir/rc")" = 1 ]
    check "unknown language messages" [ "$(cat "$dir/err")" = \
        "Langage File zip:data.pak,data/text_xx.txt not foundError while reading config file" ]
    check "no display opened for an unknown language" lacks "$dir/out" "OpenGL version"
}

# --- a loose language file missing a required text -------------------------------
case_nopause() {
    local dir
    dir=$(fresh_dir nopause)
    mkdir -p "$dir/data"
    to_utf16 "$FIXTURES/text_no_pause.txt" "$dir/data/text_en.txt"
    run_to_end "$dir"
    check "missing MessagePause exits 1" [ "$(cat "$dir/rc")" = 1 ]
    check "missing MessagePause message" [ "$(cat "$dir/err")" = "Error while reading config file" ]
}

# The same file with the text added starts: the loose file is what was read.
case_withpause() {
    local dir
    dir=$(fresh_dir withpause)
    mkdir -p "$dir/data"
    { cat "$FIXTURES/text_no_pause.txt"; echo "MessagePause=Pause"; } >"$work/text_full.txt"
    to_utf16 "$work/text_full.txt" "$dir/data/text_en.txt"
    run_and_quit "$dir"
    check "complete loose language file starts and exits 0" [ "$(cat "$dir/rc")" = 0 ]
    check "complete loose language file opens the display" contains "$dir/out" "OpenGL version "
}

# --- a failure after the display opened: the menu font is missing -----------
# A loose data/font.ini wins over the archive's; its menu font names no file.
case_nofont() {
    local dir
    dir=$(fresh_dir nofont)
    mkdir -p "$dir/data"
    awk '/^\[/ { menu = ($0 ~ /^\[FontMenuBig\]/) }
         menu && /^Font=/ { print "Font=data/fonts/missing.ttf"; next } { print }' \
        "$SOURCE_DIR/data/font.ini" >"$dir/data/font.ini"
    run_to_end "$dir"
    check "missing menu font exits 1 after the full shutdown" [ "$(cat "$dir/rc")" = 1 ]
    check "missing menu font fails after the display opened" contains "$dir/out" "OpenGL version "
    check "missing menu font named" contains "$dir/err" "Cannot open font zip:data.pak,data/fonts/missing.ttf"
}

# --- a damaged data.pak -----------------------------------------------------------
case_badpak() {
    local dir
    dir=$(fresh_dir badpak)
    head -c 2000 "$RUN_DIR/data.pak" >"$dir/data.pak"
    run_to_end "$dir"
    check "damaged data.pak exits 1" [ "$(cat "$dir/rc")" = 1 ]
    check "damaged data.pak message" contains "$dir/err" \
        "Langage File zip:data.pak,data/text_en.txt not found"
    check "damaged data.pak start-up failure" contains "$dir/err" "Error while reading config file"
}

run_cases "$@"
finish
