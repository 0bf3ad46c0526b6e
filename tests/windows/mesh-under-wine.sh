#!/bin/bash
# Runs print_mesh of the cross-build (tests/mesh/PrintMesh.cpp over the mesh
# code as the Windows program builds it: mingw-w64, the windows preset's
# Release flags) under Wine, in a work folder with a Wine prefix of its
# own, and compares its mesh with the Linux build's, bit for bit: every
# coordinate after the build and after spinning and turning, where mingw's
# cos and sin serve the rotations in place of glibc's.
#   mesh-under-wine.sh print_mesh.exe work-folder linux-print-mesh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
work=$2
linux_print_mesh=$3
[[ -f "$exe" ]] || { echo "FAIL: no $exe: cross-build.sh builds it" >&2; exit 1; }
mkdir -p "$work"
cd "$work"
source "$here/wine-prefix.sh"
use_wine_prefix "$PWD" || { cat wineboot.log; echo "FAIL: wineboot failed" >&2; exit 1; }
rm -f windows-mesh.txt
status=0
run_in_wine_prefix "$exe" windows-mesh.txt || status=$?
[[ $status -eq 0 && -s windows-mesh.txt ]] || { echo "FAIL: print_mesh.exe failed ($status)" >&2; exit 1; }

"$linux_print_mesh" linux-mesh.txt
entries=$(wc -l <linux-mesh.txt)
differing=$(diff linux-mesh.txt windows-mesh.txt | grep -c '^<' || true)
echo "$differing of $entries list entries (after the build and after moving) differ"
[[ $differing -eq 0 ]]
