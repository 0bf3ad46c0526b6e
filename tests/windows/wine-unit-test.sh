#!/bin/bash
# Runs one of the Windows test programs of the cross-build (cross-build.sh
# builds them with the program) under Wine, in a work folder with a Wine
# prefix of its own. The program takes a folder to work in and exits with
# the number of its cases that failed.
#   wine-unit-test.sh program.exe work-folder
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
work=$2
[[ -f "$exe" ]] || { echo "FAIL: no $exe: cross-build.sh builds it" >&2; exit 1; }
mkdir -p "$work"
cd "$work"
source "$here/wine-prefix.sh"
use_wine_prefix "$PWD" || { cat wineboot.log; echo "FAIL: wineboot failed" >&2; exit 1; }
rm -rf files
status=0
run_in_wine_prefix "$exe" files || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: $status case(s) failed, or the test did not end" >&2; exit 1; }
