#!/bin/bash
# Cross-builds the Windows program with mingw-w64 into its own build folder
# and plays it under Wine on an X server of its own (see wine-session.sh).
#   run-under-wine.sh [source-folder [build-folder]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "${1:-$here/../..}" && pwd)
build_dir=${2:-$source_dir/build-win}

started=$SECONDS
cmake -S "$source_dir" -B "$build_dir" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build_dir" --target Vozididudira
echo "cross-build: $((SECONDS - started)) s"

exec "$source_dir/tests/support/with-xvfb.sh" -- "$here/wine-session.sh" \
  "$build_dir/app/Vozididudira.exe" "$build_dir/wine-test"
