#!/usr/bin/env bash
# The level compiler: what it works out for a designer (solid sides of walls,
# doors and slopes; mud and ice edge tiles), the exact bytes of the level
# file, and a refusal naming file, line and column for each kind of bad level.
set -u

BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
LEVELC=$BUILD_DIR/tools/levelc/levelc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # check <description> <got> <want>
    if [ "$2" == "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: %s\n  got:  %s\n  want: %s\n' "$1" "$2" "$3"
    fi
}

# The bytes of cell (x, y) of the only level of a file: "type walls param state".
cell() {  # cell <file> <width> <x> <y>
    local offset=$((4 + 12 + 4 * ($4 * $2 + $3)))
    od -An -tu1 -j "$offset" -N 4 "$1" | xargs
}

# --- a good level -----------------------------------------------------------
# Row 1: a wall between stone and the board edge, a door pair of one group,
# a slope running down toward +x. Rows 2 to 4: a mud square with its stone
# rim, a bonus on the rim, an ice cell beside it.
cat > "$work/good.txt" <<'LEVEL'
level good
time 75
map
# o0d1d1b1> . @0
. . . . . . . . 
. .$% % . ~ . . 
. . % % . . . . 
T3. . . . . t3. 
end
LEVEL
"$LEVELC" "$work/good.lvl" "$work/good.txt"
check "good level compiles" "$?" "0"
check "header: count, width, height, time" \
    "$(od -An -tu4 -N 16 "$work/good.lvl" | xargs)" "1 8 5 75"
check "file size" "$(stat -c %s "$work/good.lvl")" "$((16 + 4 * 8 * 5))"
# Wall at the edge: every side solid (the outer one is seen from the camera).
check "corner wall" "$(cell "$work/good.lvl" 8 0 0)" "6 15 0 0"
# Doors of one group hide the side they share; button and doors keep their group.
check "left door" "$(cell "$work/good.lvl" 8 2 0)" "11 14 1 0"
check "right door" "$(cell "$work/good.lvl" 8 3 0)" "11 11 1 0"
check "button" "$(cell "$work/good.lvl" 8 4 0)" "10 0 1 0"
# A slope down toward +x: its high side (-x) and flanks solid, its foot open.
check "slope" "$(cell "$work/good.lvl" 8 5 0)" "17 14 0 0"
check "marble start" "$(cell "$work/good.lvl" 8 1 0)" "4 0 0 0"
check "pad" "$(cell "$work/good.lvl" 8 7 0)" "5 0 0 0"
# Mud rim: band below a row of mud, L-corners, diagonal patches; the bonus
# on the rim keeps its bonus as a bonus on an edge tile.
check "mud itself" "$(cell "$work/good.lvl" 8 2 2)" "1 0 0 0"
check "rim above mud" "$(cell "$work/good.lvl" 8 2 1)" "1 3 0 0"
check "rim diagonal top-left" "$(cell "$work/good.lvl" 8 1 1)" "1 7 0 0"
check "rim below mud" "$(cell "$work/good.lvl" 8 3 4)" "1 1 0 0"
check "bonus on the rim" "$(cell "$work/good.lvl" 8 1 2)" "21 2 0 0"
# Between mud on the left and ice on the right, the floor it borders more.
check "rim between mud and ice" "$(cell "$work/good.lvl" 8 4 2)" "1 4 0 0"
check "ice cell" "$(cell "$work/good.lvl" 8 5 2)" "3 0 0 0"
check "teleporter" "$(cell "$work/good.lvl" 8 0 4)" "12 0 3 0"
check "arrival" "$(cell "$work/good.lvl" 8 6 4)" "13 0 3 0"

# Keywords may be followed by a TAB as well as a space: both levels count.
printf 'level\tone\ntime 5\nmap\no0@0\nend\nlevel\ttwo\ntime 6\nmap\no0@0\nend\n' > "$work/tabs.txt"
"$LEVELC" "$work/tabs.lvl" "$work/tabs.txt"
check "levels after a TAB both compile" "$? $(od -An -tu4 -N 4 "$work/tabs.lvl" | xargs)" "0 2"

# --- bad levels ---------------------------------------------------------------
# Each case: the expected message after "bad.txt:", then the source. The map
# lines start at line 4.
bad_case() {  # bad_case <want> <source>
    printf '%s' "$2" > "$work/bad.txt"
    rm -f "$work/bad.lvl"
    local got
    got=$(cd "$work" && "$LEVELC" bad.lvl bad.txt 2>&1)
    local rc=$?
    check "refuses: $1" "$rc $got" "1 bad.txt:$1"
    [ -e "$work/bad.lvl" ] && check "no file written for: $1" "written" "absent"
}

head=$'level x\ntime 30\nmap\n'
bad_case "4:3: unknown cell 'Z'"                          "$head"$'# Z o0@0\nend\n'
bad_case "4:4: marble colour must be a digit 0 to 5, not '6'"  "$head"$'# o6@0\nend\n'
bad_case "4:6: pad colour must be a digit 0 to 5, not ' '"     "$head"$'# o0@ \nend\n'
bad_case "4:2: '#' takes no parameter '3'"                "$head"$'#3o0@0\nend\n'
bad_case "4:2: 'O' takes no bonus"                        "$head"$'O$o0@0\nend\n'
bad_case "4:3: marble of colour 1 has no pad of its colour" "$head"$'. o1@0\nend\n'
bad_case "4:13: more than 6 marbles" \
    "$head"$'o0o0o0o0o0o0o0\n@0@0@0@0@0@0@0\nend\n'
bad_case "4:65: more than 32 columns" "$head$(printf '. %.0s' {1..33})"$'\no0@0\nend\n'
bad_case "36:1: more than 32 rows" "$head$(printf 'o0@0\n'; printf '. \n%.0s' {1..32})"$'\nend\n'
bad_case "4:1: door of group 2 has no button"             "$head"$'d2o0@0\nend\n'
bad_case "4:5: second button of group 2"                  "$head"$'b2d2b2o0@0\nend\n'
bad_case "4:1: button of group 4 opens no door"           "$head"$'b4o0@0\nend\n'
bad_case "7:1: more than 64 door cells in group 0" \
    "$head$(printf 'b0o0@0\n'; printf 'd0%.0s' {1..32}; printf '\n'; printf 'd0%.0s' {1..32}; printf '\n')"$'\nd0\nend\n'
bad_case "4:1: teleporter to 7 has no arrival 7"           "$head"$'T7t6o0@0\nend\n'
bad_case "4:3: second teleporter arrival number 5"         "$head"$'t5t5o0@0\nend\n'
bad_case "5:17: more than 8 bonuses" "$head"$'o0@0\n.$.$.$%$~$.$.$.$.$\nend\n'
bad_case "3:1: level 'x' has no marble"                    "$head"$'. @0\nend\n'
bad_case "4:1: empty map"                                  "$head"$'end\n'
bad_case "3:1: 'map' without 'end'"                        "$head"$'o0@0\n'
bad_case "1:1: level 'x' has no time"                      $'level x\nmap\no0@0\nend\n'
bad_case "1:1: level 'x' has no map"                       $'level x\ntime 30\n'
bad_case "2:6: time must be a whole number of seconds from 1 to 999" $'level x\ntime 1000\n'
bad_case "3:1: second 'time' in level 'x'"                 $'level x\ntime 3\ntime 4\n'
bad_case "6:7: second level named 'x'"                     "$head"$'o0@0\nend\nlevel x\n'
bad_case "1:7: level name must be 1 to 40 letters, digits, '-' or '_'" $'level a/b\n'
# A TAB after "level" ends the block before it as a space does: a level with
# neither time nor map must not vanish silently behind the next one.
bad_case "1:1: level 'a' has no time"                      $'level a\nlevel\tb\ntime 3\nmap\no0@0\nend\n'
bad_case "1:1: level 'a' has no time"                      $'level\ta\nlevel\tb\ntime 3\nmap\no0@0\nend\n'
bad_case "1:1: level 'a' has no map"                       $'level a\ntime 3\nlevel\tb\n'
bad_case "1:1: 'time' before the first 'level'"            $'time 30\n'
bad_case "2:3: unknown keyword 'speed'"                    $'level x\n  speed 3\n'
bad_case "1:1: no level"                                   $'; nothing here\n'
# A stray byte that is not UTF-8 is shown where it stands.
bad_case "4:3: unknown cell U+FFFD"                        "$head"$'o0\xff @0\nend\n'

# Usage and unreadable files.
"$LEVELC" > /dev/null 2>&1
check "usage status" "$?" "2"
got=$("$LEVELC" "$work/x.lvl" "$work/missing.txt" 2>&1)
check "missing source" "$? $got" "1 $work/missing.txt: cannot read"

echo "levelc: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
