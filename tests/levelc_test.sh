#!/usr/bin/env bash
# The level compiler: what it works out for a designer (solid sides of walls,
# doors and slopes; mud and ice edge tiles), the exact bytes of the level
# file and of the level texts beside it, and a refusal naming file, line and
# column for each kind of bad level.
set -u

BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
LEVELC=$BUILD_DIR/tools/levelc/levelc

. "$(dirname "$0")/support/tool_checks.sh"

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
chapter Start | Début
level good
name en Good
name fr Bon
hint en Try it
hint fr Essayez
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
names=$'name en N\nname fr N\nhint en H\nhint fr H\n'
printf 'chapter A | B\nlevel\tone\n%stime 5\nmap\no0@0\nend\nlevel\ttwo\n%stime 6\nmap\no0@0\nend\n' "$names" "$names" > "$work/tabs.txt"
"$LEVELC" "$work/tabs.lvl" "$work/tabs.txt"
check "levels after a TAB both compile" "$? $(od -An -tu4 -N 4 "$work/tabs.lvl" | xargs)" "0 2"

# --- bad levels ---------------------------------------------------------------
# Each case: the expected message after "bad.txt:", then the source. The map
# lines start at line 5; a level's texts may follow its map.
bad_case() {  # bad_case <want> <source>
    printf '%s' "$2" > "$work/bad.txt"
    rm -f "$work/bad.lvl"
    local got
    got=$(cd "$work" && "$LEVELC" bad.lvl bad.txt 2>&1)
    local rc=$?
    check "refuses: $1" "$rc $got" "1 bad.txt:$1"
    [ -e "$work/bad.lvl" ] && check "no file written for: $1" "written" "absent"
}

head=$'chapter A | B\nlevel x\ntime 30\nmap\n'
texts=$'name en N\nname fr N\nhint en H\nhint fr H\n'
bad_case "5:3: unknown cell 'Z'"                          "$head"$'# Z o0@0\nend\n'
bad_case "5:4: marble colour must be a digit 0 to 5, not '6'"  "$head"$'# o6@0\nend\n'
bad_case "5:6: pad colour must be a digit 0 to 5, not ' '"     "$head"$'# o0@ \nend\n'
bad_case "5:2: '#' takes no parameter '3'"                "$head"$'#3o0@0\nend\n'
bad_case "5:2: 'O' takes no bonus"                        "$head"$'O$o0@0\nend\n'
bad_case "5:3: marble of colour 1 has no pad of its colour" "$head"$'. o1@0\nend\n'
bad_case "5:13: more than 6 marbles" \
    "$head"$'o0o0o0o0o0o0o0\n@0@0@0@0@0@0@0\nend\n'
bad_case "5:65: more than 32 columns" "$head$(printf '. %.0s' {1..33})"$'\no0@0\nend\n'
bad_case "37:1: more than 32 rows" "$head$(printf 'o0@0\n'; printf '. \n%.0s' {1..32})"$'\nend\n'
bad_case "5:1: door of group 2 has no button"             "$head"$'d2o0@0\nend\n'
bad_case "5:5: second button of group 2"                  "$head"$'b2d2b2o0@0\nend\n'
bad_case "5:1: button of group 4 opens no door"           "$head"$'b4o0@0\nend\n'
bad_case "8:1: more than 64 door cells in group 0" \
    "$head$(printf 'b0o0@0\n'; printf 'd0%.0s' {1..32}; printf '\n'; printf 'd0%.0s' {1..32}; printf '\n')"$'\nd0\nend\n'
bad_case "5:1: teleporter to 7 has no arrival 7"           "$head"$'T7t6o0@0\nend\n'
bad_case "5:3: second teleporter arrival number 5"         "$head"$'t5t5o0@0\nend\n'
bad_case "6:17: more than 8 bonuses" "$head"$'o0@0\n.$.$.$%$~$.$.$.$.$\nend\n'
bad_case "4:1: level 'x' has no marble"                    "$head"$'. @0\nend\n'
bad_case "5:1: empty map"                                  "$head"$'end\n'
bad_case "4:1: 'map' without 'end'"                        "$head"$'o0@0\n'
bad_case "2:1: level 'x' has no time"                      $'chapter A | B\nlevel x\nmap\no0@0\nend\n'
bad_case "2:1: level 'x' has no map"                       $'chapter A | B\nlevel x\ntime 30\n'
bad_case "3:6: time must be a whole number of seconds from 1 to 999" $'chapter A | B\nlevel x\ntime 1000\n'
bad_case "4:1: second 'time' in level 'x'"                 $'chapter A | B\nlevel x\ntime 3\ntime 4\n'
bad_case "11:7: second level named 'x'"                    "$head"$'o0@0\nend\n'"$texts"$'level x\n'
bad_case "1:7: level name must be 1 to 40 letters, digits, '-' or '_'" $'level a/b\n'
# A TAB after "level" ends the block before it as a space does: a level with
# neither time nor map must not vanish silently behind the next one.
bad_case "2:1: level 'a' has no time"                      $'chapter A | B\nlevel a\nlevel\tb\ntime 3\nmap\no0@0\nend\n'
bad_case "2:1: level 'a' has no time"                      $'chapter A | B\nlevel\ta\nlevel\tb\ntime 3\nmap\no0@0\nend\n'
bad_case "2:1: level 'a' has no map"                       $'chapter A | B\nlevel a\ntime 3\nlevel\tb\n'
bad_case "1:1: 'time' before the first 'level'"            $'time 30\n'
bad_case "3:3: unknown keyword 'speed'"                    $'chapter A | B\nlevel x\n  speed 3\n'
bad_case "1:1: no level"                                   $'; nothing here\n'
# A stray byte that is not UTF-8 is shown where it stands.
bad_case "5:3: unknown cell U+FFFD"                        "$head"$'o0\xff @0\nend\n'

# Texts: every level has its name and hint in both languages, within their
# lengths, and the file opens a chapter. The map ends at line 6.
level=$'chapter A | B\nlevel x\ntime 30\nmap\no0@0\nend\n'
bad_case "2:1: level 'x' has no 'name en'"                 "$level"$'name fr N\nhint en H\nhint fr H\n'
bad_case "2:1: level 'x' has no 'hint fr'"                 "$level"$'name en N\nname fr N\nhint en H\n'
bad_case "7:6: 'name' needs a language, en or fr"           "$level"$'name de N\n'
bad_case "8:6: second 'hint en'"                            "$level"$'hint en H\nhint en I\n'
bad_case "7:8: 'name fr' is empty"                          "$level"$'name fr\n'
bad_case "7:69: 'hint en' is longer than 60 characters"     "$level"$'hint en '"$(printf 'é%.0s' {1..61})"$'\n'
bad_case "7:11: 'name en' holds U+0009"                     "$level"$'name en Ab\tc\n'
bad_case "1:1: the first level needs a 'chapter' line before it" $'level x\n'
bad_case "1:9: 'chapter' needs an English and a French title parted by one '|'" $'chapter Only English\n'
bad_case "1:15: French chapter title is empty"               $'chapter Two | \n'
bad_case "2:1: second 'chapter' before a level"              $'chapter A | B\nchapter C | D\n'
bad_case "11:1: 'chapter' with no level after it"             "$level$texts"$'chapter C | D\n'

# The texts beside the level file: chapters first, then each level's name
# and hint, numbered from 1 in file order, in UTF-8 (the build converts them).
cat > "$work/texts.txt" <<'LEVEL'
chapter First steps | Premiers pas
level a
name en Roll
name fr Roulé
hint en Tilt right = go
hint fr Penchez à droite
time 30
map
o0@0
end
level b
hint fr Deux
hint en Two
name fr Bé
name en Bee
time 30
map
o0@0
end
chapter  Harder things  |  Plus dur
level c
name en See
name fr Cé
hint en Three
hint fr Trois
time 30
map
o0@0
end
LEVEL
"$LEVELC" "$work/texts.lvl" "$work/texts.txt"
check "level file beside texts" "$(od -An -tu4 -N 4 "$work/texts.lvl" | xargs)" "3"
check "English texts" "$(cat "$work/texts_en.txt")" "Chapters=2
Chapter1=First steps
ChapterStart1=1
ChapterTheme1=1
Chapter2=Harder things
ChapterStart2=3
ChapterTheme2=2
Name1=Roll
Hint1=Tilt right = go
Name2=Bee
Hint2=Two
Name3=See
Hint3=Three"
check "French texts" "$(sed -n '2p;5p;10p;11p' "$work/texts_fr.txt")" "Chapter1=Premiers pas
Chapter2=Plus dur
Name2=Bé
Hint2=Deux"

# Usage and unreadable files.
"$LEVELC" > /dev/null 2>&1
check "usage status" "$?" "2"
got=$("$LEVELC" "$work/x.lvl" "$work/missing.txt" 2>&1)
check "missing source" "$? $got" "1 $work/missing.txt: cannot read"

finish_checks levelc
