#!/bin/bash
# Memory of the Windows program under Wine, whose opengl32 draws through the
# same Mesa, over many clicks in its rendering window (see
# click-memory.sh), on an X server of its own. The program is the one
# cross-build.sh built.
#   click-memory-under-wine.sh source-folder build-folder output-folder figures-file clicks
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$1" && pwd)
build_dir=$2 out=$3 figures=$4 clicks=$5
mkdir -p "$out"

[[ -f "$build_dir/app/Vozididudira.exe" ]] || { echo "no $build_dir/app/Vozididudira.exe: cross-build.sh builds it"; exit 1; }

source "$here/wine-prefix.sh"
use_wine_prefix "$out" || { echo "wineboot failed"; exit 1; }
# The click run starts its own X server: the one wineboot used ends first.
wineserver -w

"$source_dir/tests/support/with-xvfb.sh" -- "$source_dir/tests/robustness/click-memory.sh" \
  "memory under Wine" "$clicks" "$figures" wine "$build_dir/app/Vozididudira.exe"
status=$?
# The launcher ends with the click run; the program itself ends here.
wineserver -k 2>/dev/null
exit $status
