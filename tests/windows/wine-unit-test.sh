#!/bin/bash
# Runs one of the Windows test programs of the cross-build (cross-build.sh
# builds them with the program) under Wine, in a work folder with a Wine
# prefix of its own. The program is given a name in the work folder to
# write to ("files" unless another is named), which is removed first, and
# exits with the number of its cases that failed.
#   wine-unit-test.sh program.exe work-folder [name]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
work=$2
output=${3:-files}
[[ -f "$exe" ]] || { echo "FAIL: no $exe: cross-build.sh builds it" >&2; exit 1; }
mkdir -p "$work"
cd "$work"
source "$here/wine-prefix.sh"
use_wine_prefix "$PWD" || { cat wineboot.log; echo "FAIL: wineboot failed" >&2; exit 1; }
rm -rf "$output"
status=0
timeout 120 wine "$exe" "$output" || status=$?
wineserver -k 2>/dev/null || true
[[ $status -eq 0 ]] || { echo "FAIL: $status case(s) failed, or the test did not end" >&2; exit 1; }
