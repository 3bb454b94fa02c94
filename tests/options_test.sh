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


# Waits for a screen to take keys. One that never comes is a fault of its
# own, named with the screens that came instead, rather than the puzzle of
# a check further on.
reach() {  # reach <screen> [seconds]
    await_screen "$@" && return 0
    check "the game reaches '$1' (screens: $(logged_screens | paste -sd ',' -))" false
    return 1
}

# Game, Play, and a key past the level's start card: play takes keys.
start_level() {
    keys Return Return
    reach "level start" && keys space && reach play
}

# A screen is logged as it starts taking keys, before its first frame may
# show: a reading counts once three in a row, a tenth of a second apart,
# are within the tolerance of each other (at most about 15 s).
settled() {  # settled <tolerance> <reader...>: prints the reading
    local tolerance=$1 a b c tries=0; shift
    a=$("$@"); sleep 0.1; b=$("$@"); sleep 0.1; c=$("$@")
    until within "$tolerance" "$a" "$c" && within "$tolerance" "$b" "$c"; do
        tries=$((tries + 1))
        [ $tries -ge 150 ] && break
        sleep 0.1
        a=$b; b=$c; c=$("$@")
    done
    echo "$c"
}
within() { awk -v t="$1" -v a="$2" -v b="$3" 'BEGIN { exit !(a - b <= t && b - a <= t) }'; }

# ---------------------------------------------------------------------------
# A window of 1024x768: the size and the display chosen in the options
# apply on Back, are written to config.ini, and come back after a restart.
# Alt+Enter then goes to full screen (centred, black around) and back.
case_window() {
    local dir
    dir=$(fresh_dir window)
    if start_game "$dir"; then
        keys Down Return Down Right Right Down Right  # Options: 1024x768, Window
        # Nothing to see until Back: time for the five frames the keys take.
        sleep 0.5
        check "a chosen display waits for Back" test "$(config_value "$dir" Fullscreen)" = ""
        keys Escape
        wait_until 15 config_says "$dir" Fullscreen 0
        wait_until 15 window_is 1024x768
        # Back on the main page once the new window is up: keys before that
        # could go to the window being replaced.
        reach "menu main"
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
captured() { stat -c %s "$1" 2>/dev/null || echo 0; }
larger_than() { [ "$(captured "$1")" -gt "$2" ]; }
# The device may have been handed up to a few buffers mixed before a change.
mixed_ahead=65536
second_of_audio=176400  # 44.1 kHz, 16-bit stereo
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
        mark=$(captured "$capture")
        # The menu sounds come once what was mixed before is out, so that
        # they fall in the part of the capture that is read; a second of
        # audio after them holds them whole.
        wait_until 15 larger_than "$capture" $((mark + mixed_ahead))
        keys Down Up Down Up
        wait_until 15 larger_than "$capture" $(($(captured "$capture") + second_of_audio))
        check "silence once the volumes are 0 ($(captured "$capture") bytes)" \
            test "$(nonzero_after "$capture" $((mark + mixed_ahead)))" = 0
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
escape_screens="logo,menu main,menu game,slots load,menu game,menu main,menu options,menu main,\
menu quit,menu main,high scores,menu main,credits,menu main,menu quit"
case_escape() {
    local dir
    dir=$(fresh_dir escape)
    if start_game "$dir"; then
        keys Return Down Return                     # Game, Load
        reach "slots load"
        keys Escape                                 # the load screen: back on the game page
        reach "menu game"
        keys BackSpace                              # the game page: back on the main page
        keys Down Return Escape                     # Options and back
        keys Up Return Escape                       # Quit, the question, and back: No
        keys Down Down Return                       # High Scores
        # The high scores and the credits read all the keys waiting when
        # they close: each back waits for the main page.
        reach "high scores" && keys Escape
        reach "menu main" && keys Down Return       # Credits
        reach credits && keys Escape
        reach "menu main" && keys Down Return Down Return   # Quit, Yes
        check "Escape went back from every page, then Quit ended the program" ends_with 0
        check "each key led to its page or screen ($(logged_screens | paste -sd ',' -))" \
            test "$(logged_screens | paste -sd ',' -)" = "$escape_screens"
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
board_end=90x130+420+447  # the board's left end, beside the pause page's panel
slot_holds_lives() { [ "$(slot_values "$1" | cut -d' ' -f3)" = "$2" ]; }
board_brightness() { settled 0.003 brightness "$board"; }
dimmed_from() {  # dimmed_from <playing> <paused>
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(b > 0.25 * a && b < 0.75 * a) }'
}
board_dimmed_from() { dimmed_from "$1" "$(brightness "$board")"; }
# Escape in play: the pause page, once its first frame shows over the board
# as it was in play. Play drops the keys that follow Escape, so none go
# before the page takes keys.
open_pause_page() {  # open_pause_page <brightness in play>
    keys Escape && reach "menu pause" && wait_until 15 board_dimmed_from "$1"
}
case_pause() {
    local dir
    dir=$(fresh_dir pause)
    if start_game "$dir"; then
        start_level
        playing=$(board_brightness)
        end_playing=$(settled 0.003 brightness "$board_end")
        open_pause_page "$playing"
        paused=$(board_brightness)
        check "the board stays behind the pause page, dimmed ($playing, then $paused)" \
            dimmed_from "$playing" "$paused"
        # Off the panel and the sky, only the dimming can darken the board.
        end_paused=$(settled 0.003 brightness "$board_end")
        check "the board beside the pause page is dimmed ($end_playing, then $end_paused)" \
            dimmed_from "$end_playing" "$end_paused"
        keys Down Return                                  # Restart level
        reach "level start"
        keys Escape                                       # on its start screen: starts it, paused
        reach "menu pause" && wait_until 15 board_dimmed_from "$playing"
        again=$(board_brightness)
        check "Escape on the start screen opens the pause page ($again)" dimmed_from "$playing" "$again"
        keys Down Down Down Down Return                   # the pause page's Save
        reach "slots save" && keys Return                 # the first slot
        wait_until 10 test -s "$dir/save/save00.sav"
        check "Restart level cost a life (lives in the save: $(slot_values "$dir/save/save00.sav"))" \
            test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f3)" = 4
        check "saving from the pause page resumes the game" alive
        reach play && keys F1                             # one life less again
        reach "level start" && keys space
        reach play && open_pause_page "$playing"
        keys Down Down Down Down Return
        # The used slot: a question, No, and back to the pause page, which
        # shows only once the slot screen has taken all three keys.
        reach "slots save" && keys Return Return Escape
        reach "menu pause"
        check "No keeps the saved game" test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f3)" = 4
        keys Return                                       # Save again
        reach "slots save" && keys Return Down Return     # asked again: Yes
        wait_until 10 slot_holds_lives "$dir/save/save00.sav" 3
        check "Yes saves over it" test "$(slot_values "$dir/save/save00.sav" | cut -d' ' -f3)" = 3
    else
        check "the game window opens" false
    fi
    stop_game
}

# A size changed from the pause page: the board comes back with its textures
# in the new context (plain white faces or black without them).
resized_board=400x150+440+440  # the middle of the centred 800x600 screen
drawn_again() { awk -v b="$(brightness "$resized_board")" 'BEGIN { exit !(b > 0.15 && b < 0.6) }'; }
case_pause_resize() {
    local dir
    dir=$(fresh_dir pause_resize)
    if start_game "$dir"; then
        start_level
        keys Escape
        reach "menu pause" && keys Down Down Return Down Right Escape   # Options, 800x600, Back
        wait_until 15 grep -qx "Display 800x600 full screen" "$dir/out"
        check "a size chosen from the pause page applies" grep -qx "Display 800x600 full screen" "$dir/out"
        reach "menu pause" && keys Escape                 # Resume
        reach play && wait_until 15 drawn_again
        resized=$(settled 0.003 brightness "$resized_board")
        check "the board is drawn again after the change ($resized)" \
            awk -v b="$resized" 'BEGIN { exit !(b > 0.15 && b < 0.6) }'
        check "the game goes on after the change" alive
        keys Escape
        reach "menu pause" && keys Up Return              # the pause page's Quit to menu
        reach "high scores" && keys Escape                # the table a finished game shows
        reach "menu main"
        # The change of size made a new window: the pointer goes off the
        # entries of that one.
        await_window && pointer_off_entries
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
band_lit() { lit_pixels "$notice_band"; }
notice_shown() { [ "$(band_lit)" -gt $(($1 + 300)) ]; }
notice_gone() { [ "$(band_lit)" -lt $(($1 + 100)) ]; }
seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
# A few seconds: still there 1.5 s after the key, gone 6.5 s after it (in
# the sanitizer build's time).
a_few_seconds() { awk -v s="$1" -v f="${KV_E2E_SLOWDOWN:-1}" 'BEGIN { exit !(s > 1.5 && s < 6.5 * f) }'; }
case_refused_in_play() {
    local dir
    dir=$(fresh_dir refused_in_play Fullscreen=0 Width=1600 Height=1200)
    if start_game "$dir"; then
        start_level
        before=$(settled 5 band_lit)
        xdotool key alt+Return
        local pressed; pressed=$(date +%s.%N)
        wait_until 10 grep -q "1600x1200 full screen refused" "$dir/err"
        wait_until 10 notice_shown "$before"
        shown=$(band_lit)
        check "the refusal in play is reported" grep -q "1600x1200 full screen refused" "$dir/err"
        check "the notice shows over the game ($before, then $shown lit pixels)" \
            awk -v a="$before" -v b="$shown" 'BEGIN { exit !(b > a + 300) }'
        # Watched until it goes, which shows how long it stayed.
        wait_until 20 notice_gone "$before"
        gone=$(band_lit)
        shown_for=$(seconds_since "$pressed")
        check "the notice goes after a while ($gone lit pixels)" \
            awk -v a="$before" -v b="$gone" 'BEGIN { exit !(b < a + 100) }'
        check "the notice stays a few seconds (gone $shown_for s after the key)" a_few_seconds "$shown_for"
        check "the game goes on after a mode refused in play" alive
    else
        check "the game window opens" false
    fi
    stop_game
}

run_cases "$@"
finish
