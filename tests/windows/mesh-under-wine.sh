#!/bin/bash
# Cross-builds print_mesh (tests/mesh/PrintMesh.cpp) with the mesh code as
# the Windows program builds it (mingw-w64, the Release flags -O3 -DNDEBUG
# of the windows preset), runs it under Wine in a prefix of its own and
# compares its mesh with the Linux build's, bit for bit: every coordinate
# after the build and after spinning and turning, where mingw's cos and sin
# serve the rotations in place of glibc's.
#   mesh-under-wine.sh source-folder build-folder linux-print-mesh
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
linux_print_mesh=$3
mkdir -p "$build_dir"
cd "$build_dir"
exe=print_mesh.exe
x86_64-w64-mingw32-g++-posix -std=c++17 -O3 -DNDEBUG -Wall -Wextra -static -I"$source_dir" \
  -o "$exe" "$source_dir/tests/mesh/PrintMesh.cpp" "$source_dir"/mesh/*.cpp \
  "$source_dir"/puzzle/*.cpp

export WINEPREFIX="$PWD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -f windows-mesh.txt
status=0
timeout 120 wine "$exe" windows-mesh.txt || status=$?
wineserver -k 2>/dev/null || true
[[ $status -eq 0 && -s windows-mesh.txt ]] || { echo "FAIL: print_mesh.exe failed ($status)" >&2; exit 1; }

"$linux_print_mesh" linux-mesh.txt
entries=$(wc -l <linux-mesh.txt)
differing=$(diff linux-mesh.txt windows-mesh.txt | grep -c '^<' || true)
echo "$differing of $entries list entries (after the build and after moving) differ"
[[ $differing -eq 0 ]]
