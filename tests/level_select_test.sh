#!/usr/bin/env bash
# The level select page of the real program under X: it lists the levels a
# player reached (from progress.dat) and starts a game at the one chosen,
# which then saves as that level with fresh lives and no score; a damaged
# progress.dat neither stops the game nor survives it.
#
# Each case_<name> below is a test of its own (level_select_test.<name>), run
# side by side with the others; `level_select_test.sh NAME...` runs some.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

. "$SOURCE_DIR/tests/support/e2e.sh"
make_work_dir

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
    write_unreachable_scores "$dir/score.zev"
    echo "$dir"
}


# The page's title, white on its panel where the menu pages show nothing
# that bright: the page is drawn, not just listening.
page_drawn() { [ "$(screen_probe -c 640x480 lit 260x30+190+172)" -gt 600 ] 2>/dev/null; }
# Game, then the third entry: Levels.
open_page() { keys Return Down Down Return; await_screen "level select"; }
# Return on the page starts the level selected; its start screen is ended.
start_selected() {
    keys Return
    await_screen "level start" && keys space && await_screen play
}
# From play to the main menu: the pause menu's Quit, then the high scores.
quit_to_menu() {
    open_pause_menu && keys Up Return && await_screen "high scores" && keys Escape &&
        await_screen "menu main"
}

level_saved() { [ "$(slot_values "$1" | cut -d' ' -f1)" = "$2" ]; }

# ---------------------------------------------------------------------------
case_reached() {
    local dir
    dir=$(fresh_dir reached)
    write_progress "$dir/progress.dat" 12
    if start_game "$dir"; then
        open_page
        check "the level select page draws its title" wait_until 15 page_drawn
        import -window root "$work/page.png"
        spread=$(convert "$work/page.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
        check "the level select page shows a picture" awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }'
        cp "$work/page.png" "${KV_SHOT_DIR:-$work}/level_select.png" 2>/dev/null
        start_selected  # the furthest level reached, selected on entry
        save_with Return  # the first slot
        wait_until 10 test -s "$dir/save/save00.sav"
        check "the game started at level 12, EASY, 5 lives, score 0 ($(slot_values "$dir/save/save00.sav"))" \
            test "$(slot_values "$dir/save/save00.sav")" = "11 0 5 0"

        quit_to_menu
        open_page
        keys Up Up  # two rows up from level 12: level 10
        start_selected
        save_with Return Down Return  # the first slot, used: Yes to saving over it
        wait_until 10 level_saved "$dir/save/save00.sav" 9
        check "Up moves to an earlier level ($(slot_values "$dir/save/save00.sav"))" \
            level_saved "$dir/save/save00.sav" 9
    else
        check "the game window opens" false
    fi
    stop_game
    check "the records are still there" u32_is "$dir/progress.dat" 8 12
}

# ---------------------------------------------------------------------------
case_damaged() {
    local dir
    dir=$(fresh_dir damaged)
    head -c 700 /dev/urandom > "$dir/progress.dat"
    if start_game "$dir"; then
        open_page
        start_selected
        save_with Return
        wait_until 10 test -s "$dir/save/save00.sav"
        check "with a damaged progress file the page offers the first level" \
            level_saved "$dir/save/save00.sav" 0
    else
        check "the game window opens" false
    fi
    stop_game
    check "the damaged file was replaced by a whole one" test "$(stat -c %s "$dir/progress.dat")" = 2424
}

# ---------------------------------------------------------------------------
# The first shipped EASY level won with the arrow keys (a straight run to the
# right): it is recorded with its time and score, and the second one reached.
case_won() {
    local dir
    dir=$(fresh_dir won)
    if start_game "$dir"; then
        new_game
        # The pad is against the wall, so a longer roll ends the same way: a
        # machine too busy to draw drops play time past 8 ticks a frame, and
        # a marble stopped short is rolled on. A hold is part of the play:
        # never stretched.
        for _ in 1 2 3; do
            xdotool keydown Right; command sleep 2; xdotool keyup Right
            await_screen "level won" 5 && break
        done
        # The win is recorded as the level-won screen opens, the next level
        # reached as its start screen opens.
        wait_until 15 won_recorded "$dir/progress.dat"
        keys space   # the level-won screen; the fly-out follows
        wait_until 15 u32_is "$dir/progress.dat" 8 2
    else
        check "the game window opens" false
    fi
    stop_game
    check "winning level 1 reaches level 2 ($(u32 "$dir/progress.dat" 8))" u32_is "$dir/progress.dat" 8 2
    seconds=$(u32 "$dir/progress.dat" 20)
    score=$(u32 "$dir/progress.dat" 24)
    check "level 1 has a time ($seconds s) and the score it brought ($score)" \
        test "${seconds:-99999}" -lt 60 -a "${score:-0}" -gt 100
    check "the level after it has no record yet" u32_is "$dir/progress.dat" 28 4294967295
}

run_cases "$@"
# A failed run shows the screens the game went through.
[ "$failed" = 0 ] || logged_screens | sed 's/^/  screen: /'
finish
