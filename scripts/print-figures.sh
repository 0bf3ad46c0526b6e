#!/bin/bash
# Prints the figures that the robustness tests and the benchmarks recorded in
# build folders, as one table: figure, value, bound or goal, and whether the
# value is within it (a bound of a robustness test is checked by that test;
# a benchmark's goal is information). The folder is named when it is not
# "build".   print-figures.sh BUILD_FOLDER...
set -uo pipefail
{
  printf 'figure\tvalue\tbound or goal\twithin\n'
  for build in "$@"; do
    [[ -f "$build/figures.txt" ]] || continue
    suffix=""
    [[ "$(basename "$build")" != build ]] && suffix=" [$(basename "$build")]"
    awk -F'\t' -v suffix="$suffix" '
      function number(text) { return text ~ /^[-+]?[0-9.]+([eE][-+]?[0-9]+)?$/ }
      function within(value, bound,   op, limit) {
        if (bound == "") return ""
        if (match(bound, /^(<=|>=|<|>) */)) {
          op = bound; sub(/ *[^<>=].*$/, "", op)
          limit = substr(bound, RLENGTH + 1)
          if (!number(value) || !number(limit)) return "?"
          if (op == "<=") return value + 0 <= limit + 0 ? "met" : "not met"
          if (op == ">=") return value + 0 >= limit + 0 ? "met" : "not met"
          if (op == "<") return value + 0 < limit + 0 ? "met" : "not met"
          return value + 0 > limit + 0 ? "met" : "not met"
        }
        return value == bound ? "met" : "not met"
      }
      { printf "%s%s\t%s\t%s\t%s\n", $1, suffix, $2, $3, within($2, $3) }' \
      "$build/figures.txt" | sort -s -t: -k1,1
  done
} | awk -F'\t' '
  { rows[NR] = $0; for (i = 1; i <= 4; i++) if (length($i) > width[i]) width[i] = length($i) }
  END {
    for (r = 1; r <= NR; r++) {
      split(rows[r], f, "\t")
      printf "%-*s  %*s  %-*s  %s\n", width[1], f[1], width[2], f[2], width[3], f[3], f[4]
      if (r == 1) { line = ""; for (i = 0; i < width[1] + width[2] + width[3] + width[4] + 6; i++) line = line "-"; print line }
    }
  }'
