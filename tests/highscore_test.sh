#!/usr/bin/env bash
# A game ended into the high-score screen, end to end under X: a saved game
# the level files cannot honour is refused on the load screen, a good one is
# loaded, the game is quit from the pause menu, a name is typed with a
# character the table does not take, and the score reaches the score server
# while "score.zev" is rewritten with the new entry. The server stores it
# with the scores already there, and its leaderboard page, loaded in a
# headless browser, shows it at its rank, with a name holding markup shown
# as text.
#
# The game sends scores to the port it was built with. So that no other
# program on this machine is in the way (or receives anything), the test runs
# in a network namespace of its own, whose loopback only the game and the
# server see. Set KV_SHOT_DIR to keep screenshots of the screens it passes
# and of the leaderboard page.
#
# The game's way to the server (case_game) and the page the server makes of
# its table (case_leaderboard) are tests of their own, run side by side;
# `highscore_test.sh NAME...` runs some, no name runs both.
set -u

if [ -z "${KV_IN_NETNS:-}" ]; then
    exec unshare --net env KV_IN_NETNS=1 bash "$0" "$@"
fi
ip link set lo up || { echo "FAIL: cannot bring up the test's own loopback"; exit 1; }

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
SERVER=$BUILD_DIR/server/kravelon-server
WEB_PORT=8080
PORT=$(sed -n 's/^KV_SCORE_PORT:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
PORT=${PORT:-4242}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
game_pid=
server_pid=

cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
. "$SOURCE_DIR/tests/support/e2e.sh"

# A screen is logged as it starts taking keys, before it has drawn: a
# picture of it for a person waits a moment.
shot() {
    [ -n "${KV_SHOT_DIR:-}" ] && sleep 0.5 && import -window root "$KV_SHOT_DIR/highscore_$1.png" 2>/dev/null
    return 0
}


# A slot file: level index, difficulty, lives, score, 32-bit little-endian.
write_slot() {
    local file=$1; shift
    local v
    for v in "$@"; do
        printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) \
            $((v >> 16 & 255)) $((v >> 24 & 255)))"
    done >"$file"
}

# The first name of score.zev (EASY, rank 0), narrowed to 8 bits.
first_name() { head -c 40 "$1" | tr -d '\000'; }
# The score of that entry.
first_score() { od -An -t u4 -j 48 -N 4 "$1" | tr -d ' '; }

# Starts the server on the game's port with a new database of the given
# name in $db, and waits until it listens.
start_server() {
    db=$work/$1.db
    "$SERVER" --score-port "$PORT" --web-port "$WEB_PORT" --database "$db" --score-timeout 10 \
        >"$work/server.out" 2>"$work/server.err" &
    server_pid=$!
    wait_until 30 grep -q "web on" "$work/server.out"
    check "score server listening on port $PORT" grep -q "scores on 127.0.0.1:$PORT" "$work/server.out"
}

stop_server() {
    kill -TERM "$server_pid"
    wait "$server_pid"; server_rc=$?
    server_pid=
    check "the server stopped cleanly on SIGTERM (rc $server_rc)" [ "$server_rc" = 0 ]
    check "the database passes its integrity check" [ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ]
}

# Scores already on the board: a game's 5000 comes third among them.
seed_scores() {
    sqlite3 "$db" "INSERT INTO scores (received, machine_id, name, difficulty, score, peer) VALUES
        ('2026-12-01T10:00:00Z', 1, 'Zed', 'EASY', 9000, 'seed'),
        ('2026-12-01T10:00:00Z', 2, '<b>Eve</b><script>document.title=\"hit\"</script>', 'EASY', 7000, 'seed'),
        ('2026-12-01T10:00:00Z', 3, 'Low', 'EASY', 3000, 'seed'),
        ('2026-12-01T10:00:00Z', 4, 'Hardy', 'HARD', 8000, 'seed');"
}

# ---------------------------------------------------------------------------
# The game: two saved games refused, one loaded and quit into the name entry,
# the score written to score.zev and sent to the server, which stores it.
case_game() {
    local dir=$work/game
    copy_game "$dir"
    mkdir -p "$dir/save"
    sed -i 's/^SendScore=.*/SendScore=1/' "$dir/config.ini"
    write_slot "$dir/save/save00.sav" 2 0 3 5000
    write_slot "$dir/save/save01.sav" 999 0 3 9000    # past the last level
    write_slot "$dir/save/save02.sav" 1 7 3 9000      # no such difficulty
    start_server game
    seed_scores

    (cd "$dir" && exec timeout -k 5 120 ./kravelon >out 2>err) &
    game_pid=$!
    check "game window opened" await_window
    skip_logo "$dir/out"
    pointer_off_entries
    before=$(od -An -tx1 "$dir/score.zev" | md5sum)

    # Game, Load; slots 1 and 2 are refused, slot 0 loads.
    keys Return Down Return
    await_screen "slots load"
    shot load
    keys Down Return
    keys Down Return
    keys Up Up Return
    await_screen "level start"
    keys space  # ends the level's start screen
    await_screen play
    keys Escape
    await_screen "menu pause"
    keys Up Return  # the pause menu's Quit ends the game
    await_screen "high scores"
    shot entry
    xdotool type --delay 40 "Ann Lee!"
    shot typed
    keys Return
    # The name is confirmed and sent as Return is taken; the table shows on
    # until a key leaves it.
    wait_until 20 grep -q stored "$work/server.err"
    shot table
    after_typing=$(first_name "$dir/score.zev")
    keys Escape
    await_screen "menu main"
    keys Up Return Down Return  # Quit from the main menu, Yes to the question
    game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
    wait_until 30 game_gone
    wait "$game_pid"; rc=$?
    game_pid=
    wait_until 20 grep -q stored "$work/server.err"
    stop_server

    check "game exits 0 (rc $rc)" [ "$rc" = 0 ]
    check "the loaded game scored 5000 as the first EASY entry" [ "$(first_score "$dir/score.zev")" = 5000 ]
    check "the typed name without the '!' is stored" [ "$(first_name "$dir/score.zev")" = "Ann Lee" ]
    check "the file is written when the screen is left, not while typing" \
        [ -z "$after_typing" ]
    check "score.zev keeps its size" [ "$(stat -c %s "$dir/score.zev")" = 1680 ]
    check "score.zev was rewritten" [ "$(od -An -tx1 "$dir/score.zev" | md5sum)" != "$before" ]
    check "the server stored the score once" [ "$(sqlite3 "$db" \
        "SELECT name, difficulty, score, peer FROM scores WHERE peer != 'seed'")" = "Ann Lee|EASY|5000|127.0.0.1" ]
    check "nothing on stderr" [ ! -s "$dir/err" ]
    [ -s "$dir/err" ] && sed 's/^/  game stderr: /' "$dir/err"
    [ -s "$work/server.err" ] && sed 's/^/  server: /' "$work/server.err"
}

# ---------------------------------------------------------------------------
# The leaderboard page, loaded in a headless browser, of a table holding the
# row case_game sees the server store, among the seeded scores: at its rank,
# with a name holding markup shown as text.
case_leaderboard() {
    start_server leaderboard
    seed_scores
    sqlite3 "$db" "INSERT INTO scores (received, machine_id, name, difficulty, score, peer) VALUES
        ('2026-12-02T10:00:00Z', 5, 'Ann Lee', 'EASY', 5000, '127.0.0.1');"

    page="http://127.0.0.1:$WEB_PORT/leaderboard?difficulty=EASY"
    browse() {
        timeout -k 5 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
            --user-data-dir="$work/chromium" "$@" "$page" 2>>"$work/chromium.err"
    }
    browse --dump-dom >"$work/dom.html"
    shot_file=${KV_SHOT_DIR:-$work}/highscore_leaderboard.png
    browse --window-size=412,700 --screenshot="$shot_file" >/dev/null
    stop_server

    # The DOM row of a rank: its cells' text, TAB-separated.
    row() {
        tr -d '\n' <"$work/dom.html" | grep -oP '<tr><td class="n">'"$1"'</td>.*?</tr>' |
            sed -e 's/<[^>]*>/\t/g' -e 's/\t\+/\t/g' -e 's/^\t//' -e 's/\t$//'
    }
    check "the page shows the game's score third" [ "$(row 3 | cut -f 2,3)" = "$(printf 'Ann Lee\t5000')" ]
    check "the page shows the better scores above it" \
        [ "$(row 1 | cut -f 2,3)" = "$(printf 'Zed\t9000')" ]
    check "a name holding markup is shown as text" \
        [ "$(row 2 | cut -f 2,3)" = "$(printf '&lt;b&gt;Eve&lt;/b&gt;&lt;script&gt;document.title="hit"&lt;/script&gt;\t7000')" ]
    check "no markup of a name reached the page" \
        [ "$(grep -c '<b>Eve\|<script' "$work/dom.html")" = 0 ]
    check "the page lists no other difficulty's scores" [ -z "$(row 5)" ]
    check "the page's title is its own" grep -q '<title>Kravelon EASY leaderboard</title>' "$work/dom.html"
    check "the screenshot is a 412x700 picture" \
        [ "$(identify -format '%wx%h' "$shot_file" 2>/dev/null)" = 412x700 ]
    [ -s "$work/server.err" ] && sed 's/^/  server: /' "$work/server.err"
    [ "$failed" != 0 ] && [ -s "$work/dom.html" ] && sed 's/^/  page: /' "$work/dom.html"
}

run_cases "$@"
# A failed run shows the screens the game went through.
[ "$failed" = 0 ] || logged_screens | sed 's/^/  screen: /'
finish
