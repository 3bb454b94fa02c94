#!/usr/bin/env bash
# Every shipped level is winnable: the runner plays each level's script from
# data/level/solutions on the level files inside the built data.pak, at HARD,
# so a script only passes when it wins within the level's time limit without
# losing a marble, one tick at a time and in frames of 16.67 and 33 ms. Also checks that the archive holds every level of the
# sources, in their order, and nothing else, and that the solver's scripts
# win when the runner replays them.
set -u

RUN_DIR=${KV_RUN_DIR:?KV_RUN_DIR not set}
SOURCE_DIR=${KV_SOURCE_DIR:?KV_SOURCE_DIR not set}
BUILD_DIR=${KV_BUILD_DIR:?KV_BUILD_DIR not set}
LEVELC=$BUILD_DIR/tools/levelc/levelc
RUNNER=$BUILD_DIR/tools/runner/runner
HARD=2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$RUN_DIR/data.pak" "$work/" || { echo "FAIL: no data.pak in $RUN_DIR"; exit 1; }
cd "$work" || exit 1
passed=0
failed=0

fail() {
    failed=$((failed + 1))
    echo "FAIL: $*"
}

# The levels the level README lists for a frame length ("| 90 ms | a, b |"):
# their scripts need key changes finer than such a frame.
coarse_levels() {
    sed -n "s/^| $1 ms | \(.*\) |\$/\1/p" "$SOURCE_DIR/data/level/README.md" | tr -d ' ' | tr ',' '\n'
}

for set in easy normal; do
    archive="zip:data.pak,data/level/demo_$set.lvl"
    source=$SOURCE_DIR/data/level/$set.txt
    if ! "$LEVELC" --list "$source" > "$work/$set.list"; then
        fail "$set: source does not compile"
        continue
    fi
    count=0
    while read -r index name limit size marbles; do
        count=$((count + 1))
        script=$SOURCE_DIR/data/level/solutions/$set/$name.txt
        if [ ! -f "$script" ]; then
            fail "$set/$name: no solution script"
            continue
        fi
        # One tick at a time, then through the play loop's accumulator at 60
        # and 30 frames a second, where every script must still win; at 20
        # and 11 frames a second only the levels the README lists may fail.
        for frame in tick 16.67 33 50 90; do
            if [ "$frame" = tick ]; then
                result=$("$RUNNER" -d $HARD "$archive" "$index" "$script" 2>&1)
            else
                result=$("$RUNNER" -d $HARD --frame-ms "$frame" "$archive" "$index" "$script" 2>&1)
            fi
            tick=$(sed -n 's/^won at tick \([0-9]*\) .*/\1/p' <<< "$result")
            if [ "$frame" = tick ] && [ -n "$tick" ]; then
                echo "$tick" >> "$work/$set.ticks"
            fi
            listed=no
            if [ "$frame" = 50 ] || [ "$frame" = 90 ]; then
                grep -qx "$set/$name" <<< "$(coarse_levels "$frame")" && listed=yes
            fi
            if [ -n "$tick" ] && [ "$tick" -le $((limit * 60)) ]; then
                if [ $listed = yes ]; then
                    fail "$set/$name wins in frames of $frame ms: take it off the README's list"
                else
                    passed=$((passed + 1))
                fi
            elif [ $listed = yes ]; then
                passed=$((passed + 1))
            elif [ -z "$tick" ]; then
                fail "$set/$name ($size, $marbles marbles, frames of $frame): $result"
            else
                fail "$set/$name (frames of $frame): won at tick $tick, after its limit of $limit s"
            fi
        done
    done < "$work/$set.list"
    # One level past the last must not exist: the archive is this source.
    if "$RUNNER" -d $HARD "$archive" "$count" /dev/null > /dev/null 2>&1 \
        || [ "$("$RUNNER" -d $HARD "$archive" $((count - 1)) /dev/null 2>&1)" != "out of ticks" ]; then
        fail "$set: the archive does not hold the $count levels of $set.txt"
    else
        passed=$((passed + 1))
    fi
done

# NORMAL is meant to take its time: the median win of its scripts is at
# least half a minute.
median=$(sort -n "$work/normal.ticks" | awk '{ t[NR] = $1 } END { print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }')
if awk -v m="$median" 'BEGIN { exit !(m >= 1800) }'; then
    passed=$((passed + 1))
else
    fail "normal: the median win takes $median ticks, under 30 s"
fi

# Keys held for any time must not leave a level unwinnable: "gate" once was,
# after Right held about 3.5 s let the wrong marble reach its pad first. After
# each held key (runs parted by ';', then the board levels out) the level's
# own script must still win.
while read -r set name held; do
    index=$(awk -v n="$name" '$2 == n { print $1 }' "$work/$set.list")
    script=$SOURCE_DIR/data/level/solutions/$set/$name.txt
    { tr ';' '\n' <<< "$held"; echo "120 -"; cat "$script"; } > "$work/held.txt"
    result=$("$RUNNER" -d 1 "zip:data.pak,data/level/demo_$set.lvl" "$index" "$work/held.txt" 2>&1)
    if [ "${result%% *}" == "won" ]; then
        passed=$((passed + 1))
    else
        fail "$set/$name after holding $held: $result"
    fi
done <<'HELD'
normal gate 210 R
normal gate 400 R
normal gate 120 D;300 R
normal gate 120 D;300 R;200 U;300 L
normal gate 300 DR;300 UL
HELD

# A player taps by feel: in the levels whose stops a tap once had to hit to
# within two ticks, every tilt of the script must still win when it is
# held any number of ticks from WINDOW/2 shorter to WINDOW/2 - 1 longer.
while read -r set name window; do
    index=$(awk -v n="$name" '$2 == n { print $1 }' "$work/$set.list")
    script=$SOURCE_DIR/data/level/solutions/$set/$name.txt
    lost=""
    for line in $(awk '!/^#/ && NF >= 2 && $2 != "-" { print NR }' "$script"); do
        ticks=$(awk -v n="$line" 'NR == n { print $1 }' "$script")
        for ((held = ticks - window / 2; held < ticks + window / 2; held++)); do
            [ "$held" -ge 1 ] || continue
            awk -v n="$line" -v t="$held" 'NR == n { $1 = t } { print }' "$script" > "$work/tap.txt"
            result=$("$RUNNER" -d $HARD "zip:data.pak,data/level/demo_$set.lvl" "$index" "$work/tap.txt" 2>&1)
            if [ "${result%% *}" != "won" ]; then
                lost="$lost line $line held $held ($result);"
                break
            fi
        done
    done
    if [ -z "$lost" ]; then
        passed=$((passed + 1))
    else
        fail "$set/$name loses with a tap off by less than $((window / 2)) ticks:$lost"
    fi
done <<'TAPS'
normal ramps-and-mud 12
normal grand-tour 12
TAPS

# The solver on a small source: its script wins when replayed; a level whose
# marble is walled in is reported as not won. Its report (-r) counts the
# states and the dead ends: in "pocket" a marble that drops past the slope
# can never climb back to its pad.
SOLVER=$BUILD_DIR/tools/solver/solver
texts=$'name en N\nname fr N\nhint en H\nhint fr H'
cat > "$work/small.txt" <<LEVEL
chapter Small | Petit
level turn
$texts
time 20
map
# # # # # # 
# o0. . . # 
# # # # . # 
# @0. . . # 
# # # # # # 
end
level boxed
$texts
time 20
map
# # # # # # 
# o0# . @0# 
# # # # # # 
end
level pocket
$texts
time 20
map
# # # # # # # # # 
# @0. . . o0. . # 
# # # # # # # ^ # 
# # # # # # # . # 
# # # # # # # . # 
# # # # # # # # # 
end
LEVEL
"$LEVELC" "$work/small.lvl" "$work/small.txt"
if "$SOLVER" -o "$work/turn.script" "$work/small.txt" turn \
    && [ "$("$RUNNER" -d $HARD "$work/small.lvl" 0 "$work/turn.script" | cut -d' ' -f1)" == "won" ]; then
    passed=$((passed + 1))
else
    fail "solver: its script for 'turn' does not win"
fi
result=$("$SOLVER" -m 4 "$work/small.lvl" 1 2>&1)
if [ $? -eq 1 ] && [ "$result" == "no win found for level 1 within 4 moves and 60000 tries" ]; then
    passed=$((passed + 1))
else
    fail "solver on a walled-in marble: $result"
fi
# Report fields without the ticks: moves, reachable states, dead ends.
while read -r name want; do
    got=$("$SOLVER" -r "$work/small.txt" "$name" | awk '{ print $1, $4, $5 }')
    if [ "$got" == "$want" ]; then
        passed=$((passed + 1))
    else
        fail "solver report for '$name': got '$got', want '$want'"
    fi
done <<'REPORT'
turn 3 13 0
boxed - 5 5
pocket 1 10 4
REPORT

echo "levels: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
