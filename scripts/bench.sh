#!/bin/bash
# Runs every benchmark of a build folder and prints its figures.
set -euo pipefail
build="${1:-build}"
[[ -d "$build/bench" ]] || exit 0
find "$build/bench" -type f -executable -name 'bench_*' | sort | while read -r bench; do
  echo "-- $(basename "$bench")"
  "$bench"
done
