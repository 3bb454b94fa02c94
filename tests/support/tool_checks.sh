# Shared steps of the tests that compare what a tool gives with what it
# should give; sourced by tests/<tool>_test.sh. Sets up a scratch folder in
# $work, removed at exit, and the two counts the closing line reports.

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

# The closing line, "<tool>: N passed, M failed", and the exit status.
finish_checks() {
    echo "$1: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
