#!/usr/bin/env bash
# The command line and the failures that end the program before its menu:
# --help and --version answer and exit 0 without starting anything, an
# unknown option is refused with the usage and exit code 2, and a start
# without a display says so on one line and exits 1 instead of falling back
# to a console video driver.
#
# Each case_<name> below is a test of its own (command_line_test.<name>), run
# side by side; `command_line_test.sh NAME...` runs some, no name all.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

. "$SOURCE_DIR/tests/support/e2e.sh"
make_work_dir

game=$work/game
copy_game "$game"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")

# Runs the program in the game directory; leaves out, err and rc in $work.
run() {
    (cd "$game" && timeout -k 5 30 "$@" >"$work/out" 2>"$work/err"; echo $? >"$work/rc")
}
rc() { cat "$work/rc"; }
lines() { wc -l <"$1"; }

# Options answered before anything starts: code, first line of the output
# stream that carries the answer, and the other stream empty.
case_options() {
    while IFS='|' read -r args want_rc stream want_first; do
        run ./kravelon $args
        other=err; [ "$stream" = err ] && other=out
        check "kravelon $args exits $want_rc (rc $(rc))" [ "$(rc)" = "$want_rc" ]
        check "kravelon $args first line on std$stream" [ "$(head -1 "$work/$stream")" = "$want_first" ]
        check "kravelon $args leaves std$other empty" [ ! -s "$work/$other" ]
    done <<TABLE
--help|0|out|Usage: kravelon [OPTION]...
-h|0|out|Usage: kravelon [OPTION]...
--version|0|out|kravelon $VERSION
--windowed --version|0|out|kravelon $VERSION
--bogus|2|err|kravelon: unknown option '--bogus'
-x --help|2|err|kravelon: unknown option '-x'
--help=yes|2|err|kravelon: unknown option '--help=yes'
TABLE
    run ./kravelon --bogus
    check "unknown option prints the usage" grep -q -- "--windowed" "$work/err"
    check "help opened no display and wrote no file" [ ! -e "$game/save" ] && [ ! -e "$game/score.zev" ]
}

# No display at all, and a display no server answers: one line, exit 1.
case_no_display() {
    absent=200
    while [ -e /tmp/.X11-unix/X$absent ] || [ -e /tmp/.X$absent-lock ]; do absent=$((absent + 1)); done
    for display in unset :$absent; do
        if [ "$display" = unset ]; then
            run env -u DISPLAY -u SDL_VIDEODRIVER ./kravelon
        else
            run env -u SDL_VIDEODRIVER DISPLAY=$display ./kravelon
        fi
        check "no display ($display) exits 1 (rc $(rc))" [ "$(rc)" = 1 ]
        check "no display ($display) says so" grep -q "^kravelon: cannot open a display: " "$work/err"
        check "no display ($display) message is one line" [ "$(lines "$work/err")" = 1 ]
        check "no display ($display) prints no OpenGL line" [ ! -s "$work/out" ]
    done
}

# The window options: full screen, SDL covers the whole screen with a window
# of its own that holds the game's; in a window, nothing covers the screen.
# Xvfb's screen is 1280x1024, the game's default mode 640x480.
case_window_options() {
    for option in --fullscreen --windowed; do
        (cd "$game" && exec timeout 60 ./kravelon $option >"$work/out" 2>"$work/err") &
        pid=$!
        covers=unknown
        # Keys go to the window under the pointer, and a window at the top
        # left is not under the middle of the screen, where the pointer
        # starts. The windows are all made by the time the logo shows.
        if await_window && xdotool mousemove --window "$window" 4 4 && skip_logo "$work/out"; then
            covers=no
            xwininfo -root -children | grep -q ' 1280x1024+0+0 ' && covers=yes
        fi
        # A terminating signal ends the game through its ordinary shutdown once
        # the logo is over. It goes to the game itself: timeout would pass it on
        # twice, to the game and to its process group, and the second one is
        # meant to end the game at once.
        kill -TERM $(pgrep -P "$pid") 2>/dev/null
        wait "$pid"
        rc=$?
        check "$option run ends with 0 on a terminating signal (rc $rc)" [ $rc = 0 ]
        want=yes; [ $option = --windowed ] && want=no
        check "$option covers the screen: $covers" [ "$covers" = "$want" ]
    done

}

run_cases "$@"
finish
