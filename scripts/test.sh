#!/bin/bash
# The whole test suite, as a short report. Installs what the tests need,
# builds the plain and the sanitizer build (CMakePresets.json: "tests" in
# build/, "sanitize" in build-asan/), runs every test of both (the Windows
# build under Wine among the plain ones), the robustness tests and beside
# them the benchmarks, prints the figures as one table and ends with a
# summary and the closing line "N passed, M failed" (", K skipped" added
# when some tests skipped their checks; the summary names them).
# Exits 0 only if every test passed. The full output of each phase stays in
# a log file in its build folder; a failure's output is printed here.
set -uo pipefail
cd "$(dirname "$0")/.."
export VOZ_JOBS=${VOZ_JOBS:-$(nproc)}  # the nested builds of some tests take it too
jobs=$VOZ_JOBS
summary=()  # a line per phase
retried=()  # tests that failed once and passed on their second run
skipped=()  # tests that ran but skipped their checks
failures=0
passed=0    # tests passed over all phases, for the closing line

phase_started=$SECONDS
heading() { printf '\n== %s\n' "$*"; phase_started=$SECONDS; }
took() { echo "in $((SECONDS - phase_started)) s"; }

# Configures and builds a preset, quietly unless it fails.
build_preset() {  # preset folder
  local log="$2/build.log"
  mkdir -p "$2"
  if cmake --preset "$1" >"$log" 2>&1 && cmake --build --preset "$1" -j "$jobs" >>"$log" 2>&1; then
    echo "$1: built in $2/ (log: $log)"
  else
    echo "$1: BUILD FAILED (log: $log)"
    tail -n 40 "$log"
    return 1
  fi
}

# The tests that failed in the last ctest run of a build folder.
failed_tests() { sed 's/^[0-9]*://' "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null; }

# From a ctest log: the tests that skipped their checks (a GoogleTest
# GTEST_SKIP, or a test's SKIP_RETURN_CODE or SKIP_REGULAR_EXPRESSION).
skipped_tests() { sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$1"; }

# From a ctest log: each failed test's result line and output.
failure_output() {
  awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ { show = /\*\*\*(Failed|Timeout|Exception)|Not Run/ }
       /^ *Start +[0-9]+:/ || /^[0-9]+% tests passed/ { show = 0 }
       show' "$1"
}

# Runs a test preset. Tests of real windows wait on other processes (the X
# server, the window manager) and can lose a race on a loaded machine, so with
# "retry" a failed test gets one more run, and is named if that one passes; a
# fault fails both.
run_tests() {  # preset folder [retry]
  local preset=$1 folder=$2 retry=${3:-} log="$2/ctest-$1.log" status
  rm -f "$folder/Testing/Temporary/LastTestsFailed.log"
  ctest --preset "$preset" -j "$jobs" >"$log" 2>&1
  status=$?
  local total first=() still=()
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log")
  mapfile -t first < <(failed_tests "$folder")
  if [[ $status -ne 0 && -n "$retry" && ${#first[@]} -gt 0 ]]; then
    ctest --preset "$preset" -j "$jobs" --rerun-failed >"$log.retry" 2>&1
    status=$?
    [[ $status -eq 0 ]] || mapfile -t still < <(failed_tests "$folder")
    for test in "${first[@]}"; do
      if [[ " ${still[*]} " != *" $test "* ]]; then
        echo "passed on retry: $test"
        retried+=("$test [$preset]")
      fi
    done
    log="$log.retry"
  else
    still=("${first[@]}")
  fi
  local skips=()
  mapfile -t skips < <(skipped_tests "$2/ctest-$1.log"; [[ "$log" == *.retry ]] && skipped_tests "$log")
  for test in "${skips[@]}"; do skipped+=("$test [$preset]"); done
  [[ -n "$total" ]] && passed=$((passed + total - ${#still[@]} - ${#skips[@]}))
  local skip_note=""
  [[ ${#skips[@]} -gt 0 ]] && skip_note=", ${#skips[@]} skipped"
  if [[ $status -eq 0 ]]; then
    echo "$preset: ${total:-?} tests, all passed$skip_note (log: $2/ctest-$1.log)"
    summary+=("$(printf '%-11s %4s tests, all passed%s %s' "$preset:" "${total:-?}" "$skip_note" "$(took)")")
    return 0
  fi
  failures=$((failures + ${#still[@]}))
  if [[ ${#still[@]} -eq 0 ]]; then
    tail -n 20 "$log"  # no test failed, yet ctest did: no tests found, or a discovery error
    summary+=("$(printf '%-11s FAILED: %s' "$preset:" "$(tail -n 1 "$log")")")
    failures=$((failures + 1))
    return 1
  fi
  failure_output "$log"
  echo "$preset: ${#still[@]} of ${total:-?} tests FAILED: ${still[*]}"
  summary+=("$(printf '%-11s %4s tests, %d FAILED%s %s' "$preset:" "${total:-?}" "${#still[@]}" "$skip_note" "$(took)")")
  return 1
}

heading "Packages"
scripts/deps.sh test && echo "all installed" || exit 1
summary+=("$(printf '%-11s all installed %s' "packages:" "$(took)")")

heading "Build"
build_preset tests build || exit 1
build_preset sanitize build-asan || exit 1
summary+=("$(printf '%-11s both presets built %s' "build:" "$(took)")")
rm -f build/figures.txt build-asan/figures.txt

heading "Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
run_tests sanitize build-asan retry

heading "Tests (build/), the Windows build under Wine among them"
run_tests tests build retry

# The benchmarks run beside the robustness tests, most of whose time goes
# to runs of fixed length (the soak, the fuzzer): each figure with a goal is
# a ratio to a floor measured in the same run, which the load of the other
# work shares.
benchmarks_started=$SECONDS
scripts/bench.sh build >build/bench.log 2>&1 &
benchmarks=$!

heading "Robustness: faults, bad input and long use (build/)"
run_tests robustness build

heading "Benchmarks (build/), run beside the robustness tests"
if wait "$benchmarks"; then
  echo "run (log: build/bench.log)"
  phase_started=$benchmarks_started
  summary+=("$(printf '%-11s run, figures above, %s' "benchmarks:" "$(took)")")
else
  grep "failed with exit status" build/bench.log
  summary+=("$(printf '%-11s one FAILED to run (log: build/bench.log)' "benchmarks:")")
  failures=$((failures + 1))
fi

heading "Figures (information: a goal not met fails nothing; bounds are checked by their tests)"
scripts/print-figures.sh build build-asan

heading "Summary"
printf '%s\n' "${summary[@]}"
echo "the whole run took $SECONDS s"
if [[ ${#retried[@]} -gt 0 ]]; then
  echo "passed on retry (${#retried[@]}):"
  printf '  %s\n' "${retried[@]}"
fi
skip_note=""
if [[ ${#skipped[@]} -gt 0 ]]; then
  echo "skipped, their checks not made (${#skipped[@]}):"
  printf '  %s\n' "${skipped[@]}"
  skip_note=", ${#skipped[@]} skipped"
fi
# The closing line, in the form CI tools read.
if [[ $failures -eq 0 ]]; then
  echo "Result: every test passed$skip_note"
  echo "$passed passed, 0 failed$skip_note"
else
  echo "Result: FAILED ($failures)"
  echo "$passed passed, $failures failed$skip_note"
  exit 1
fi
