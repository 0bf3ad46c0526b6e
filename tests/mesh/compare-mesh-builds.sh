#!/bin/bash
# Runs print_mesh of several builds and compares their meshes bit for bit
# with the first one's: says for each how many list entries differ, after
# the build and after moving, and fails if any does.
#   compare-mesh-builds.sh reference-print-mesh other-print-mesh...
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reference=$1
shift
"$reference" "$work/reference.txt"
entries=$(grep -c '^built ' "$work/reference.txt")
status=0
for program in "$@"; do
  "$program" "$work/other.txt"
  for stage in built moved; do
    differing=$(diff <(grep "^$stage " "$work/reference.txt") <(grep "^$stage " "$work/other.txt") |
                grep -c '^<' || true)
    echo "$(basename "$program"), $stage: $differing of $entries entries differ from $(basename "$reference")'s"
    [[ $differing -eq 0 ]] || status=1
  done
done
exit $status
