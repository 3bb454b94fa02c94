#!/usr/bin/env bash
# run_xvfb.sh CMD [ARGS...]: run CMD under a private Xvfb of its own.
#
# Xvfb picks a free display itself (-displayfd), so tests started side by side
# never race for a display number, and -noreset keeps the server up when a test
# closes its last window and opens another (a resetting server refuses the
# next connection for a moment).
set -u

dir=$(mktemp -d "${TMPDIR:-/tmp}/kv-xvfb.XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp \
    3> "$dir/display" 2> "$dir/xvfb.log" &
xvfb=$!

for _ in $(seq 1 100); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then break; fi
    sleep 0.1
done
if [ ! -s "$dir/display" ]; then
    echo "run_xvfb: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
    exit 1
fi

export DISPLAY=":$(head -n 1 "$dir/display")"
"$@"
rc=$?

kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$dir"
exit $rc
