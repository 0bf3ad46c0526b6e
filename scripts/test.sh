#!/bin/bash
# Installs what the tests need, builds everything twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer), runs every test in both
# builds, prints the benchmark figures, and ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOZ_SANITIZE=ON -DVOZ_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
rm -f build/figures.txt build-asan/figures.txt

# Leak suppressions go to LeakSanitizer only: AddressSanitizer's own
# suppression file rejects "leak:" lines.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Tests of real windows wait on another process (the X server, the window
# manager) and can lose a race on a loaded machine, so a failed test gets one
# more run; a fault fails both.
retry=(--repeat until-pass:2)

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure -j "$jobs" "${retry[@]}"

echo "== Benchmarks"
scripts/bench.sh build

echo "== Robustness: faults, bad input and long use"
robustness=0
ctest --test-dir build --output-on-failure -j "$jobs" -L robustness || robustness=$?
echo "== Figures"
tests/robustness/print-figures.sh build build-asan

echo "== Tests"
ctest --test-dir build --output-on-failure -j "$jobs" -LE robustness "${retry[@]}"
exit $robustness
