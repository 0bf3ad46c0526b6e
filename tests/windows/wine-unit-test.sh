#!/bin/bash
# Cross-builds one of the Windows test programs of this folder with the
# product sources it tests, and runs it under Wine in a prefix of its own.
# The program takes a folder to work in and exits with the number of its
# cases that failed.
#   wine-unit-test.sh source-folder build-folder test.cpp [product sources...] [-lLIBRARY...]
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
test_source=$3
shift 3
sources=("$source_dir/tests/windows/$test_source")
libraries=()
for item in "$@"; do
  case "$item" in
    -l*) libraries+=("$item") ;;
    *) sources+=("$source_dir/$item") ;;
  esac
done
mkdir -p "$build_dir"
cd "$build_dir"
exe="$(basename "$test_source" .cpp).exe"
x86_64-w64-mingw32-g++-posix -std=c++17 -O1 -Wall -Wextra -static -I"$source_dir" -o "$exe" \
  "${sources[@]}" "${libraries[@]}"

export WINEPREFIX="$PWD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf files
status=0
timeout 120 wine "$exe" files || status=$?
wineserver -k 2>/dev/null || true
[[ $status -eq 0 ]] || { echo "FAIL: $status case(s) failed, or the test did not end" >&2; exit 1; }
