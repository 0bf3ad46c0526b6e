#!/bin/bash
# Cross-builds the test of the file dialogs' names on Windows
# (DialogNamesWineTest.cpp) with the dialogs' wide adaptor and the position
# file's routines, and runs it under Wine in a prefix of its own.
#   dialog-names-under-wine.sh source-folder build-folder
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
mkdir -p "$build_dir"
cd "$build_dir"
exe=dialog_names_wine_test.exe
x86_64-w64-mingw32-g++-posix -std=c++17 -O1 -Wall -Wextra -static -I"$source_dir" -o "$exe" \
  "$source_dir/tests/windows/DialogNamesWineTest.cpp" "$source_dir/platform/forms/WideFileDialog.cpp" \
  "$source_dir/panel/PositionFile.cpp" "$source_dir/platform/fileio/FileIO.cpp" \
  "$source_dir/platform/fileio/FileIO_win32.cpp" -lcomdlg32

export WINEPREFIX="$PWD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf files
status=0
timeout 120 wine "$exe" files || status=$?
wineserver -k 2>/dev/null || true
[[ $status -eq 0 ]] || { echo "FAIL: $status case(s) failed, or the test did not end" >&2; exit 1; }
