#!/usr/bin/env bash
# A game ended into the high-score screen, end to end under X: a saved game
# the level files cannot honour is refused on the load screen, a good one is
# loaded, the game is quit from the pause menu, a name is typed with a
# character the table does not take, and the score reaches the reference
# score server while "score.zev" is rewritten with the new entry.
#
# The game sends scores to the port it was built with. So that no other
# program on this machine is in the way (or receives anything), the test runs
# in a network namespace of its own, whose loopback only the game and the
# server see. Set KV_SHOT_DIR to keep screenshots of the screens it passes.
set -u

if [ -z "${KV_IN_NETNS:-}" ]; then
    exec unshare --net env KV_IN_NETNS=1 bash "$0" "$@"
fi
ip link set lo up || { echo "FAIL: cannot bring up the test's own loopback"; exit 1; }

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
SERVER=$BUILD_DIR/tools/scoreserver/scoreserver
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

shot() {
    [ -n "${KV_SHOT_DIR:-}" ] && import -window root "$KV_SHOT_DIR/highscore_$1.png" 2>/dev/null
    return 0
}

keys() { for k in "$@"; do xdotool key "$k"; sleep 0.3; done; }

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

dir=$work/game
copy_game "$dir"
mkdir -p "$dir/save"
sed -i 's/^SendScore=.*/SendScore=1/' "$dir/config.ini"
write_slot "$dir/save/save00.sav" 2 0 3 5000
write_slot "$dir/save/save01.sav" 999 0 3 9000    # past the last level
write_slot "$dir/save/save02.sav" 1 7 3 9000      # no such difficulty

# --- the server on the game's port ------------------------------------------
"$SERVER" "$PORT" "$work/scoreboard.txt" --connections 1 --timeout 10 \
    >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 1 50); do
    grep -q listening "$work/server.out" 2>/dev/null && break
    sleep 0.1
done
check "score server listening on port $PORT" grep -q "listening on 127.0.0.1:$PORT" "$work/server.out"

# --- the game ----------------------------------------------------------------
(cd "$dir" && exec timeout -k 5 120 ./kravelon >out 2>err) &
game_pid=$!
check "game window opened" await_window
skip_logo
pointer_off_entries
before=$(od -An -tx1 "$dir/score.zev" | md5sum)

# Game, Load; slots 1 and 2 are refused, slot 0 loads.
keys Return Down Return
sleep 1
shot load
keys Down Return
keys Down Return
keys Up Up Return
sleep 1.5
keys space  # ends the level's start screen
sleep 1
keys Escape Up Return  # the pause menu's Quit ends the game
sleep 1.5
shot entry
xdotool type --delay 150 "Ann Lee!"
sleep 0.5
shot typed
keys Return
sleep 2
shot table
after_typing=$(first_name "$dir/score.zev")
keys Escape
sleep 1
keys Up Return Down Return  # Quit from the main menu, Yes to the question
for _ in $(seq 1 40); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.25
done
wait "$game_pid"; rc=$?
game_pid=
wait "$server_pid" 2>/dev/null
server_pid=

check "game exits 0 (rc $rc)" [ "$rc" = 0 ]
check "the loaded game scored 5000 as the first EASY entry" [ "$(first_score "$dir/score.zev")" = 5000 ]
check "the typed name without the '!' is stored" [ "$(first_name "$dir/score.zev")" = "Ann Lee" ]
check "the file is written when the screen is left, not while typing" \
    [ "$after_typing" = "ZEV" ]
check "score.zev keeps its size" [ "$(stat -c %s "$dir/score.zev")" = 1680 ]
check "score.zev was rewritten" [ "$(od -An -tx1 "$dir/score.zev" | md5sum)" != "$before" ]
check "the server recorded the score" \
    grep -qP "^\S+\t\d+\tEASY\t5000\tAnn Lee$" "$work/scoreboard.txt"
check "nothing on stderr" [ ! -s "$dir/err" ]
[ -s "$dir/err" ] && sed 's/^/  game stderr: /' "$dir/err"
[ -s "$work/server.err" ] && sed 's/^/  server: /' "$work/server.err"

finish
