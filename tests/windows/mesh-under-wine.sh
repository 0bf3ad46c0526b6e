#!/bin/bash
# Runs print_mesh of the cross-build (tests/mesh/PrintMesh.cpp over the mesh
# code as the Windows program builds it: mingw-w64, the windows preset's
# Release flags) under Wine, through wine-unit-test.sh, and compares its
# mesh with the Linux build's, bit for bit: every coordinate after the
# build and after spinning and turning, where mingw's cos and sin serve the
# rotations in place of glibc's.
#   mesh-under-wine.sh print_mesh.exe work-folder linux-print-mesh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
work=$2
linux_print_mesh=$3
"$here/wine-unit-test.sh" "$exe" "$work" windows-mesh.txt
cd "$work"
[[ -s windows-mesh.txt ]] || { echo "FAIL: print_mesh.exe wrote no mesh" >&2; exit 1; }

"$linux_print_mesh" linux-mesh.txt
entries=$(wc -l <linux-mesh.txt)
differing=$(diff linux-mesh.txt windows-mesh.txt | grep -c '^<' || true)
echo "$differing of $entries list entries (after the build and after moving) differ"
[[ $differing -eq 0 ]]
