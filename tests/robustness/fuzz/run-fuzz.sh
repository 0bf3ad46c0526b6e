#!/bin/bash
# Builds the loader's fuzz target with clang, makes its seed corpus and fuzzes
# it for a while, then records the executions and the findings.
#   run-fuzz.sh SOURCE_ROOT BUILD_FOLDER SECONDS FIGURES_FILE
set -uo pipefail
root="$1" build="$2" seconds="$3" figures="$4"

cmake -S "$root/tests/robustness/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  >/dev/null || exit 1
cmake --build "$build" -j "${VOZ_JOBS:-$(nproc)}" >/dev/null || exit 1

corpus="$build/corpus" artifacts="$build/findings"
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
"$build/make_fuzz_seeds" "$corpus" || exit 1

log="$build/fuzz.log"
"$build/fuzz_position_loader" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1
status=$?
tail -n 8 "$log"
grep -m 5 -E "position loader fault|ERROR:" "$log"

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n "s/^stat::average_exec_per_sec: *//p" "$log")
findings=$(find "$artifacts" -type f | wc -l)
for line in "fuzz loader: executions in ${seconds} s (${rate:-0} per second)	${executions:-0}	" \
            "fuzz loader: findings	${findings}	0"; do
  echo "figure: $line"
  echo "$line" >>"$figures"
done
[[ $status -eq 0 && $findings -eq 0 && -n "$executions" ]]
