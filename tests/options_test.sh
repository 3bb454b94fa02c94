#!/usr/bin/env bash
# End-to-end runs of the real program under X for the display, the options
# and the pause page, driven with xdotool: a window of 1024x768 chosen in
# the options and kept after a restart, Alt+Enter there and back, a mode the
# display refuses, French chosen in the options, both volumes at 0 giving
# digital silence, Escape back from every page and screen, and the pause
# page over the board with Restart level, saving over a used slot and a
# change of size in the middle of a game.
#
# The X screen is 1280x1024, so a 1024x768 full screen shows centred with
# black around it while a window sits at the top left. Games play the
# corridor level of tests/fixtures/play. Every run works in its own copy of
# the run directory and is bounded by timeouts.
#
# Each case_<name> below is a test of its own (options_test.<name>), run side
# by side with the others; `options_test.sh NAME...` runs some, no name all.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

. "$SOURCE_DIR/tests/support/e2e.sh"
make_work_dir

# A run directory with the corridor level, the default settings with the
# key=value lines given in place of their own, and a score table no test
# game can enter.
fresh_dir() {
    local dir=$work/$1; shift
    copy_game "$dir"
    add_corridor_level "$dir" || return 1
    write_unreachable_scores "$dir/score.zev"
    set_config "$dir" "$@"
    echo "$dir"
}

# Mean brightness 0..1 of a part of the X screen (WxH+X+Y).
brightness() { screen_probe mean "$1" || echo 0; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# The window's size as X has it.
window_size() {
    local w
    w=$(xdotool search --name "Kravelon" 2>/dev/null | head -1)
    xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p'
}
window_is() { [ "$(window_size)" = "$1" ]; }
dark() { [ "$(brightness "$1")" = 0 ]; }
lit() { above "$(brightness "$1")" 0.05; }
# True once the settings were written: config.ini is dated back to 1970
# before the keys that should write it.
config_rewritten() { [ "$(stat -c %Y "$1/config.ini")" -gt 0 ]; }

# ---------------------------------------------------------------------------
# A window of 1024x768: the size and the display chosen in the options
# apply on Back, are written to config.ini, and come back after a restart.
# Alt+Enter then goes to full screen (centred, black around) and back.
case_window() {
    local dir
    dir=$(fresh_dir window)
    if start_game "$dir"; then
        keys Down Return Down Right Right Down Right  # Options: 1024x768, Window
        sleep 0.5
        check "a chosen display waits for Back" test "$(config_value "$dir" Fullscreen)" = ""
        keys Escape
        wait_until 15 config_says "$dir" Fullscreen 0
        wait_until 15 window_is 1024x768
        check "config.ini holds the window" test "$(config_value "$dir" Fullscreen)" = "0"
        check "config.ini holds the size" \
            test "$(config_value "$dir" Width)x$(config_value "$dir" Height)" = "1024x768"
        check "the options report the new display" grep -qx "Display 1024x768 window" "$dir/out"
        check "the window is 1024x768 ($(window_size))" test "$(window_size)" = "1024x768"
        quit_game
        check "Quit ends the program with 0" ends_with 0
    else
        check "the game window opens" false
    fi
    stop_game

    if start_game "$dir"; then
        check "after a restart the window is 1024x768 ($(window_size))" test "$(window_size)" = "1024x768"
        corner=$(brightness 100x100+0+0)
        outside=$(brightness 200x200+1060+800)
        check "the window sits at the top left ($corner)" above "$corner" 0.05
        check "nothing is drawn beside the window ($outside)" test "$outside" = 0
        xdotool key alt+Return
        wait_until 10 grep -qx "Display 1024x768 full screen" "$dir/out"
        wait_until 10 dark 100x100+0+0
        corner=$(brightness 100x100+0+0)
        middle=$(brightness 200x200+540+412)
        check "Alt+Enter goes to full screen" grep -qx "Display 1024x768 full screen" "$dir/out"
        check "full screen shows the game centred ($corner, $middle)" test "$corner" = 0
        check "full screen shows the game" above "$middle" 0.05
        xdotool key alt+Return
        wait_until 10 grep -qx "Display 1024x768 window" "$dir/out"
        wait_until 10 lit 100x100+0+0
        corner=$(brightness 100x100+0+0)
        check "Alt+Enter again goes back to the window" \
            test "$(grep -c '^Display 1024x768 window$' "$dir/out")" = 1
        check "the window is back at the top left ($corner)" above "$corner" 0.05
        check "Alt+Enter chose no menu entry" alive
        pointer_off_entries
        quit_game
        check "Quit after Alt+Enter ends the program with 0" ends_with 0
        check "Alt+Enter is not written to config.ini" test "$(config_value "$dir" Fullscreen)" = "0"
    else
        check "the game window opens again" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# A window larger than the screen cannot go full screen: the display
# refuses, the window stays, the game says so and goes on, also when the
# options ask for it.
case_refused() {
    local dir
    dir=$(fresh_dir refused Fullscreen=0 Width=1600 Height=1200)
    if start_game "$dir"; then
        check "a window larger than the screen opens ($(window_size))" test "$(window_size)" = "1600x1200"
        xdotool key alt+Return
        wait_until 10 grep -q "1600x1200 full screen refused" "$dir/err"
        check "the refusal is reported" grep -q "1600x1200 full screen refused" "$dir/err"
        check "the game goes on after a refused mode" alive
        check "the window stays ($(window_size))" test "$(window_size)" = "1600x1200"
        touch -d @0 "$dir/config.ini"
        keys Down Return Down Down Right Escape  # Options: Full screen, Back
        wait_until 15 config_rewritten "$dir"
        check "the game goes on after a refused mode from the options" alive
        check "the refused mode is not saved" test "$(config_value "$dir" Fullscreen)" = "0"
        check "the options' other settings are saved" test "$(config_value "$dir" Width)" = "1600"
        pointer_off_entries
        quit_game
        check "Quit after a refused mode ends the program with 0" ends_with 0
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# French from the options: the menus change at once and stay French after a
# restart. The last entry of the main menu is wider in French ("Quitter")
# than in English ("Quit").
# Read on the menu's panel only: the backdrop's marbles roll by beside it.
text_width() {  # columns with bright text in the band of the last main entry
    awk -v n="$(screen_probe lit 220x30+530+683)" 'BEGIN { print n / 30 }'
}
# Wider than the English entry by far: the French one is drawn.
wider_than() { above "$(text_width)" "$(awk -v e="$1" 'BEGIN { print e * 1.3 }')"; }
case_french() {
    local dir
    dir=$(fresh_dir french)
    if start_game "$dir"; then
        english=$(text_width)
        keys Down Return Down Down Down Right Escape  # Options: the next language, Back
        wait_until 15 config_says "$dir" Lang fr
        wait_until 10 wider_than "$english"
        french=$(text_width)
        check "config.ini holds the language" test "$(config_value "$dir" Lang)" = "fr"
        check "the main menu is French ($english then $french lit pixels per row)" \
            above "$french" "$(awk -v e="$english" 'BEGIN { print e * 1.3 }')"
        quit_game
        check "Quit in French ends the program with 0" ends_with 0
        if start_game "$dir"; then
            again=$(text_width)
            check "French after a restart ($again)" above "$again" "$(awk -v e="$english" 'BEGIN { print e * 1.3 }')"
        else
            check "the game window opens in French" false
        fi
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# Both volumes at 0 from the options: what the audio device gets from then on
# is digital silence, music and menu sounds alike, and so is a whole run
# started with those settings.
nonzero_after() {  # non-zero bytes of a capture past an offset
    python3 -c "import sys; d = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):]; print(len(d) - d.count(0))" "$1" "$2"
}
heard() { [ "$(nonzero_after "$1" 0)" -gt 1000 ]; }
larger_than() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt "$2" ]; }
case_volume() {
    local dir
    dir=$(fresh_dir volume)
    capture=$work/capture.raw
    if SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" start_game "$dir"; then
        keys Down Up
        wait_until 10 heard "$capture"
        check "music and sounds are heard at first ($(nonzero_after "$capture" 0))" \
            test "$(nonzero_after "$capture" 0)" -gt 1000
        # Options: from 100% Right wraps to 0% on both volume entries; Back.
        keys Down Return Down Down Down Down Down Down Right Down Down Right Escape
        wait_until 15 config_says "$dir" SoundVolume 0
        mark=$(stat -c %s "$capture")
        keys Down Up Down Up
        sleep 2
        # The device may have been handed up to a few buffers mixed before.
        check "silence once the volumes are 0 ($(stat -c %s "$capture") bytes)" \
            test "$(nonzero_after "$capture" $((mark + 65536)))" = 0
        check "the volumes are saved" \
            test "$(config_value "$dir" MusicVolume)/$(config_value "$dir" SoundVolume)" = "0/0"
        stop_game
        rm -f "$capture"
        if SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" start_game "$dir"; then
            keys Down Return Escape Up Down
            wait_until 15 larger_than "$capture" 100000
            size=$(stat -c %s "$capture")
            check "a run at volume 0 gives digital silence ($size bytes)" \
                test "$size" -gt 100000 -a "$(nonzero_after "$capture" 0)" = 0
        else
            check "the game window opens at volume 0" false
        fi
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# Escape goes back from every page and screen: the load screen and the game
# page, the options, the quit question, the high scores and the credits.
# Each back lands where the next step expects; only if all of them do does
# the last step reach Quit and Yes.
case_escape() {
    local dir
    dir=$(fresh_dir escape)
    if start_game "$dir"; then
        keys Return Down Return; sleep 1   # Game, Load
        keys Escape; sleep 0.5             # the load screen: back on the game page
        keys BackSpace                     # the game page: back on the main page
        keys Down Return Escape            # Options and back
        keys Up Return Escape              # Quit, the question, and back: No
        keys Down Down Return; sleep 1     # High Scores
        keys Escape; sleep 0.5
        keys Down Return; sleep 1          # Credits
        keys Escape; sleep 0.5
        keys Down Return Down Return       # Quit, Yes
        check "Escape went back from every page, then Quit ended the program" ends_with 0
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# The pause page over the board: the board stays, dimmed. Restart level costs
# a life, as F1 does; a save written from the pause page holds it, and saving
# over that slot asks first.
board=300x200+490+350  # the middle of the centred 640x480 screen
slot_holds_lives() { [ "$(slot_values "$1" | cut -d' ' -f3)" = "$2" ]; }
case_pause() {
    local dir
    dir=$(fresh_dir pause)
    if start_game "$dir"; then
        keys Return Return; sleep 1; keys space; sleep 1   # Game, Play, start the level
        playing=$(brightness "$board")
        keys Escape; sleep 0.5
        paused=$(brightness "$board")
        check "the board stays behind the pause page, dimmed ($playing, then $paused)" \
            awk -v a="$playing" -v b="$paused" 'BEGIN { exit !(b > 0.25 * a && b < 0.75 * a) }'
        keys Down Return; sleep 1                         # Restart level
        keys Escape; sleep 1                              # on its start screen: starts it, paused
        again=$(brightness "$board")
        check "Escape on the start screen opens the pause page ($again)" \
            awk -v a="$playing" -v b="$again" 'BEGIN { exit !(b > 0.25 * a && b < 0.75 * a) }'
        keys Down Down Down Down Return; sleep 1          # the pause page's Save
        keys Return                                       # the first slot
        wait_until 10 test -s "$dir/save/save00.sav"
        check "Restart level cost a life (lives in the save: $(slot_values "$dir/save/save00.sav"))" \
            test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f3)" = 4
        check "saving from the pause page resumes the game" alive
        keys F1; sleep 1; keys space; sleep 1             # one life less again
        keys Escape Down Down Down Down Return; sleep 1
        keys Return; sleep 0.5                            # the used slot: a question
        keys Return; sleep 0.5                            # No
        check "No keeps the saved game" test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f3)" = 4
        keys Return Down Return                           # asked again: Yes
        wait_until 10 slot_holds_lives "$dir/save/save00.sav" 3
        check "Yes saves over it" test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f3)" = 3
    else
        check "the game window opens" false
    fi
    stop_game
}

# A size changed from the pause page: the board comes back with its textures
# in the new context (plain white faces or black without them).
case_pause_resize() {
    local dir
    dir=$(fresh_dir pause_resize)
    if start_game "$dir"; then
        keys Return Return; sleep 1; keys space; sleep 1   # Game, Play, start the level
        keys Escape Down Down Return Down Right Escape    # Options, 800x600, Back
        wait_until 15 grep -qx "Display 800x600 full screen" "$dir/out"
        check "a size chosen from the pause page applies" grep -qx "Display 800x600 full screen" "$dir/out"
        keys Escape; sleep 1                              # Resume
        resized=$(brightness 400x150+440+440)
        check "the board is drawn again after the change ($resized)" \
            awk -v b="$resized" 'BEGIN { exit !(b > 0.15 && b < 0.6) }'
        check "the game goes on after the change" alive
        keys Escape Up Return; sleep 1.5                  # the pause page's Quit to menu
        keys Escape; sleep 0.5; keys Escape; sleep 0.5    # the high-score table, if shown
        pointer_off_entries
        quit_game
        check "Quit to menu, then Quit, ends the program with 0" ends_with 0
    else
        check "the game window opens" false
    fi
    stop_game
}

# ---------------------------------------------------------------------------
# A mode refused in the middle of play is said there too: the notice shows
# below the head-up display for a few seconds, then goes.
lit_pixels() {  # bright pixels of a WxH+X+Y part of the X screen
    screen_probe lit "$1" || echo 0
}
notice_band=400x28+600+76  # the middle of the band under the HUD, in a 1600x1200 window
case_refused_in_play() {
    local dir
    dir=$(fresh_dir refused_in_play Fullscreen=0 Width=1600 Height=1200)
    if start_game "$dir"; then
        keys Return Return; sleep 1; keys space; sleep 1   # Game, Play, start the level
        before=$(lit_pixels "$notice_band")
        xdotool key alt+Return
        sleep 1.5
        shown=$(lit_pixels "$notice_band")
        check "the refusal in play is reported" grep -q "1600x1200 full screen refused" "$dir/err"
        check "the notice shows over the game ($before, then $shown lit pixels)" \
            awk -v a="$before" -v b="$shown" 'BEGIN { exit !(b > a + 300) }'
        sleep 5
        gone=$(lit_pixels "$notice_band")
        check "the notice goes after a while ($gone lit pixels)" \
            awk -v a="$before" -v b="$gone" 'BEGIN { exit !(b < a + 100) }'
        check "the game goes on after a mode refused in play" alive
    else
        check "the game window opens" false
    fi
    stop_game
}

run_cases "$@"
finish
