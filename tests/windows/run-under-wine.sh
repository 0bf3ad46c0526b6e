#!/bin/bash
# Plays the Windows program, cross-built by cross-build.sh into the build
# folder, under Wine on an X server of its own (see wine-session.sh).
#   run-under-wine.sh source-folder build-folder
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$1" && pwd)
build_dir=$2
exe="$build_dir/app/Vozididudira.exe"
[[ -f "$exe" ]] || { echo "FAIL: no $exe: cross-build.sh builds it" >&2; exit 1; }
exec "$source_dir/tests/support/with-xvfb.sh" -- "$here/wine-session.sh" "$exe" "$build_dir/wine-test"
