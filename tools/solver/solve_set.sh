#!/usr/bin/env bash
# Writes a winning script for every level of a set that has none yet:
#   tools/solver/solve_set.sh BUILD_DIR SET [NAME...]
# SET is easy or normal (data/level/SET.txt); the scripts go to
# data/level/solutions/SET/NAME.txt. Naming levels solves those again.
set -euo pipefail
build=$1; set=$2; shift 2
here=$(cd "$(dirname "$0")/../.." && pwd)
source=$here/data/level/$set.txt
out=$here/data/level/solutions/$set
mkdir -p "$out"
if [ $# -gt 0 ]; then
  names=("$@")
else
  mapfile -t names < <("$build/tools/levelc/levelc" --list "$source" | awk '{print $2}')
fi
for name in "${names[@]}"; do
  if [ $# -eq 0 ] && [ -f "$out/$name.txt" ]; then
    continue
  fi
  # data/level/solver.txt gives a level its options (taps for mud and
  # hollows); SOLVER_ARGS passes more on, e.g. SOLVER_ARGS="-m 20 -n 400000".
  opts=$(awk -v s="$set" -v n="$name" '!/^#/ && $1 == s && $2 == n { $1 = ""; $2 = ""; print; exit }' \
      "$here/data/level/solver.txt")
  # shellcheck disable=SC2086
  if "$build/tools/solver/solver" $opts ${SOLVER_ARGS:-} -o "$out/$name.txt.new" "$source" "$name"; then
    mv "$out/$name.txt.new" "$out/$name.txt"
    head -1 "$out/$name.txt"
  else
    rm -f "$out/$name.txt.new"
  fi
done
