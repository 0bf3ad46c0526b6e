#!/bin/bash
# Prints the figures that the robustness runs recorded in build folders, as
# one table: figure, value, bound, and the folder when it is not "build".
#   print-figures.sh BUILD_FOLDER...
set -uo pipefail
{
  printf 'figure\tvalue\tbound\n'
  for build in "$@"; do
    [[ -f "$build/figures.txt" ]] || continue
    suffix=""
    [[ "$(basename "$build")" != build ]] && suffix=" [$(basename "$build")]"
    awk -F'\t' -v suffix="$suffix" '{ printf "%s%s\t%s\t%s\n", $1, suffix, $2, $3 }' \
      "$build/figures.txt" | sort -s -t: -k1,1
  done
} | awk -F'\t' '
  { rows[NR] = $0; for (i = 1; i <= 3; i++) if (length($i) > width[i]) width[i] = length($i) }
  END {
    for (r = 1; r <= NR; r++) {
      split(rows[r], f, "\t")
      printf "%-*s  %*s  %s\n", width[1], f[1], width[2], f[2], f[3]
      if (r == 1) { line = ""; for (i = 0; i < width[1] + width[2] + width[3] + 4; i++) line = line "-"; print line }
    }
  }'
