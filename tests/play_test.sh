#!/usr/bin/env bash
# End-to-end games of the real program under X, driven with xdotool: a game
# started from the menus and won with the arrow keys, at full speed and
# slowed to about 10 frames a second, pause and resume, the
# pause menu's way back to the main menu, a game given up with F1 and lost,
# a supervisor screenshot, and a change of resolution written to config.ini.
#
# The game plays a corridor level of its own (tests/fixtures/play), put
# loose beside data.pak where the game looks first, so the moves below do
# not depend on the shipped levels. Each step waits for the screen the game
# logs as taking its keys. Whether a game is over is read from the main
# menu: only there does Options then Back write config.ini; that it goes on,
# from the pause menu Escape opens. Every run works in its own copy of the
# run directory and is bounded by timeouts.
#
# Each case_<name> below is a test of its own (play_test.<name>), run side by
# side with the others; `play_test.sh NAME...` runs some, no name runs all.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
SUPERVISOR_CODE=TILTB4LL
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

. "$SOURCE_DIR/tests/support/e2e.sh"
make_work_dir

# A run directory with the corridor level, the default settings and a score
# table no test game can enter (so the high-score screen never asks for a
# name).
# With "shipped" as second argument the game plays the levels of data.pak.
fresh_dir() {
    local dir=$work/$1
    copy_game "$dir"
    mkdir -p "$dir/data/level"
    if [ "${2:-}" != shipped ]; then
        add_corridor_level "$dir" || return 1
    fi
    write_unreachable_scores "$dir/score.zev"
    echo "$dir"
}


# A hold is part of the play, not a wait: never stretched.
hold() { xdotool keydown "$1"; command sleep "$2"; xdotool keyup "$1"; }

# Waits for the next screen the game logs after those waited for; true when
# it is `name`, so that a screen that should not have come in between fails.
next_screen_is() {  # next_screen_is <name> [seconds]
    local end=$((SECONDS + ${2:-20})) line
    until line=$(logged_screens | sed -n "$((screens_seen + 1))p"); [ -n "$line" ]; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.03
    done
    screens_seen=$((screens_seen + 1))
    [ "$line" = "$1" ]
}
# Nothing has come on screen since the last screen waited for.
no_new_screen() { [ "$(logged_screens | wc -l)" -eq "$screens_seen" ]; }

# roll <key>: holds an arrow key until the game shows its next screen, the
# marble home or lost. Both are against a wall, so a longer roll ends the
# same way: a machine too busy to draw drops play time past 8 ticks a frame,
# and a marble stopped short is rolled on.
roll() {
    local try
    for try in 1 2 3; do
        hold "$1" 1.2
        wait_until 5 screen_came && return 0
    done
    return 1
}
screen_came() { ! no_new_screen; }
# Roll the marble right onto its pad and let the board come back level,
# until the level-won screen opens: the game records the win in dir's
# progress.dat as it does.
win_level() { roll Right; wait_until 15 won_recorded "$1/progress.dat"; }
# leave_screens <screen>...: the closing screens a finished game shows, in
# order; a key release ends each, and the main menu follows the last.
leave_screens() {
    local name
    for name in "$@"; do
        await_screen "$name" && keys Escape || return 1
    done
    await_screen "menu main"
}
# Options, then Back (Up wraps to it), which saves the settings.
options_back() { keys Down Return Up Return; }
# Sets geometry (WxH) and new_window from the game's window, which the mode
# change may have replaced; true when the size is the one given.
display_is() {
    geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
    new_window=$(xdotool search --name "Kravelon" 2>/dev/null | head -1)
    [ -n "$new_window" ] && geometry=$(xdotool getwindowgeometry "$new_window" | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "$1" ]
}
# True when Options then Back rewrote config.ini, which only the main menu
# does: the file is dated back to 1970 first, and the write waited for.
config_rewritten() { [ "$(stat -c %Y "$1/config.ini")" -gt 0 ]; }
in_main_menu() {
    touch -d @0 "$1/config.ini"
    options_back
    wait_until 15 config_rewritten "$1"
}
# The game goes on, with nothing on screen since the last screen waited for:
# Escape opens the pause menu, which neither the main menu (where Escape does
# nothing) nor a closing screen (which it ends) would show next.
still_in_play() { no_new_screen && keys Escape && next_screen_is "menu pause"; }

# ---------------------------------------------------------------------------
# Started from the menus and won with the arrow keys; a supervisor screenshot
# on the way shows the board.
case_win() {
    local dir
    dir=$(fresh_dir win)
    if start_game "$dir" "$SUPERVISOR_CODE"; then
        new_game
        keys F10
        win_level "$dir"
        leave_screens message "high scores"
        check "a won game returns to the main menu" in_main_menu "$dir"
        check "F10 in supervisor mode writes ScreenShot00.bmp" test -s "$dir/ScreenShot00.bmp"
        if [ -s "$dir/ScreenShot00.bmp" ]; then
            convert "$dir/ScreenShot00.bmp" "$work/shot.png"
            size=$(identify -format '%wx%h' "$work/shot.png")
            spread=$(convert "$work/shot.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
            check "the screenshot is the 640x480 screen" test "$size" = "640x480"
            check "the screenshot shows a picture, not a flat colour" \
                awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }'
        fi
        keys Up Return Down Return  # Quit, and Yes to its question
        check "Quit from the main menu ends the program with 0" ends_with 0
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# The same game on a slow machine: a test-only delay of 90 ms in every frame
# (supervisor mode) brings the game down to about 10 frames a second, and the
# same held keys that win at full speed still win.
case_slow() {
    local dir
    dir=$(fresh_dir slow)
    if KV_TEST_SLOW_FRAME_MS=90 start_game "$dir" "$SUPERVISOR_CODE"; then
        new_game
        # One hold: at 10 frames a second no play time may be lost.
        hold Right 1.2
        wait_until 15 won_recorded "$dir/progress.dat"
        leave_screens message "high scores"
        check "the slowed game took its delay" grep -q "Slow frames: 90 ms" "$dir/out"
        check "at 10 frames a second the same keys win the level" in_main_menu "$dir"
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# Pause holds the board still; the pause menu resumes the game.
case_pause() {
    local dir
    dir=$(fresh_dir pause)
    if start_game "$dir"; then
        new_game
        keys p
        hold Right 1.2
        # Were the board not held, the marble would be home by now (in less
        # than half a second at full speed); once play goes on, a tilt kept
        # from the pause would take it there within two.
        sleep 1
        keys p
        sleep 2.5
        check "a paused game ignores the tilt keys" still_in_play
        keys Return  # Play: resume
        await_screen play
        win_level "$dir"
        leave_screens message "high scores"
        check "the game resumed from the pause menu can be won" in_main_menu "$dir"
    else
        check "the game window opens" false
    fi
    stop_game
}

# The pause menu's Quit ends the game and shows the main menu.
case_pause_quit() {
    local dir
    dir=$(fresh_dir pause_quit)
    if start_game "$dir"; then
        new_game
        open_pause_menu
        keys Up Return  # Quit, the last entry of the pause menu
        leave_screens "high scores"
        check "Quit in the pause menu ends the game at the main menu" in_main_menu "$dir"
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# Given up with F1 down to the last life, then the marble dropped into the
# hole: the game is lost and the main menu is back.
case_lose() {
    local dir
    dir=$(fresh_dir lose)
    if start_game "$dir"; then
        new_game
        for _ in 1 2 3 4; do  # 5 lives: four give-ups start the level again
            keys F1
            await_screen "level start" && keys space && await_screen play
        done
        keys F1  # the fifth is refused
        roll Left
        check "the last life is not given up with F1" next_screen_is message
        keys Escape
        leave_screens "high scores"
        check "a marble lost on the last life ends the game" in_main_menu "$dir"
    else
        check "the game window opens" false
    fi
    stop_game
}

# With lives left, a lost marble only restarts the level.
case_lose_one() {
    local dir
    dir=$(fresh_dir lose_one)
    if start_game "$dir"; then
        new_game
        roll Left
        check "a lost marble with lives left keeps the game going" level_restarts
    else
        check "the game window opens" false
    fi
    stop_game
}
# The level's start screen follows, not a closing one, and play goes on.
level_restarts() {
    next_screen_is "level start" && keys space && next_screen_is play && still_in_play
}

# ---------------------------------------------------------------------------
# The first shipped EASY level, a straight run to the right, is won with the
# arrow keys: a game saved with F3 afterwards is at the second level. Loaded
# from the game menu, that slot starts the second level with its score.
case_shipped() {
    local dir
    dir=$(fresh_dir shipped shipped)
    if start_game "$dir"; then
        new_game
        win_level "$dir"
        await_screen "level won"
        keys space   # the level-won screen; the fly-out follows
        # The next level counts as reached as its start screen opens.
        await_screen "level start"
        wait_until 15 u32_is "$dir/progress.dat" 8 2
        keys space   # the next level's start screen
        await_screen play
        save_with Return  # the first slot
        wait_until 15 test -s "$dir/save/save00.sav"
        saved=$(slot_values "$dir/save/save00.sav")
        check "F3 saves the game at the second level, EASY, 5 lives ($saved)" \
            test "$(echo "$saved" | cut -d' ' -f1-3)" = "1 0 5"
        score=$(echo "$saved" | cut -d' ' -f4)
        check "the won level scored ($score)" test "${score:-0}" -gt 100

        open_pause_menu
        keys Up Return  # its Quit
        leave_screens "high scores"
        keys Return Down Return  # Game, Load Game
        await_screen "slots load"
        keys Return  # the first slot
        await_screen "level start"
        keys space   # the loaded level's start screen
        await_screen play
        save_with Down Return  # the second slot
        check "the loaded game plays on at its level with its score" \
            wait_until 15 slot_holds "$dir/save/save01.sav" "$saved"
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# 800x600 chosen in the options: nothing changes until Back, which reopens
# the display and writes the size into config.ini.
case_resolution() {
    local dir
    dir=$(fresh_dir resolution)
    if start_game "$dir"; then
        keys Down Return Down Right
        await_screen "menu options"
        # The page takes a key a frame: time for it to take the two after
        # it opened, and to write the file, were it to.
        sleep 0.5
        check "a chosen resolution waits for Back" test "$(config_value "$dir" Width)" = "640"
        keys Up Up Return
        wait_until 20 config_says "$dir" Width 800
        check "config.ini holds the new width" test "$(config_value "$dir" Width)" = "800"
        check "config.ini holds the new height" test "$(config_value "$dir" Height)" = "600"
        wait_until 20 display_is 800x600
        check "the display is 800x600" test "$geometry" = "800x600"
        check "the game survives the mode change" alive
        window=$new_window
        pointer_off_entries
        await_screen "menu main"
        keys Up Return Down Return
        check "Quit after the mode change ends the program with 0" ends_with 0
    else
        check "the game window opens" false
    fi
    stop_game
}

run_cases "$@"
# A failed run shows the screens the game went through.
[ "$failed" = 0 ] || logged_screens | sed 's/^/  screen: /'
finish
