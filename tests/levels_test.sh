#!/usr/bin/env bash
# Every shipped level is winnable: the runner plays each level's script from
# data/level/solutions on the level files inside the built data.pak, at HARD,
# so a script only passes when it wins within the level's time limit without
# losing a marble. Also checks that the archive holds every level of the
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
        result=$("$RUNNER" -d $HARD "$archive" "$index" "$script" 2>&1)
        tick=$(sed -n 's/^won at tick \([0-9]*\) .*/\1/p' <<< "$result")
        if [ -z "$tick" ]; then
            fail "$set/$name ($size, $marbles marbles): $result"
        elif [ "$tick" -gt $((limit * 60)) ]; then
            fail "$set/$name: won at tick $tick, after its limit of $limit s"
        else
            passed=$((passed + 1))
        fi
    done < "$work/$set.list"
    # One level past the last must not exist: the archive is this source.
    if "$RUNNER" -d $HARD "$archive" "$count" /dev/null > /dev/null 2>&1 \
        || [ "$("$RUNNER" -d $HARD "$archive" $((count - 1)) /dev/null 2>&1)" != "out of ticks" ]; then
        fail "$set: the archive does not hold the $count levels of $set.txt"
    else
        passed=$((passed + 1))
    fi
done

# The solver on a small source: its script wins when replayed; a level whose
# marble is walled in is reported as not won.
SOLVER=$BUILD_DIR/tools/solver/solver
cat > "$work/small.txt" <<'LEVEL'
level turn
time 20
map
# # # # # # 
# o0. . . # 
# # # # . # 
# @0. . . # 
# # # # # # 
end
level boxed
time 20
map
# # # # # # 
# o0# . @0# 
# # # # # # 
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

echo "levels: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
