#!/bin/bash
# Runs every benchmark of a build folder, one after another, and prints what
# each says. The lines "figure: name<TAB>value<TAB>goal" go to the build
# folder's figures file as well, which scripts/print-figures.sh prints as a
# table. A goal not met is information; only a benchmark that fails to run
# makes the exit status non-zero.
#   bench.sh [build-folder]
set -uo pipefail
build="${1:-build}"
[[ -d "$build/bench" ]] || exit 0
status=0
output=$(mktemp)
trap 'rm -f "$output"' EXIT
while read -r bench; do
  echo "-- $(basename "$bench")"
  "$bench" >"$output" 2>&1
  code=$?
  cat "$output"
  sed -n 's/^figure: //p' "$output" >>"$build/figures.txt"
  if [[ $code -ne 0 ]]; then
    echo "benchmark $(basename "$bench") failed with exit status $code" >&2
    status=1
  fi
done < <(find "$build/bench" -type f -executable -name 'bench_*' | sort)
exit $status
