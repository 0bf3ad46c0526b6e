#!/bin/bash
# Cross-builds the Windows release (as run-under-wine.sh does), packs the
# release zip with cpack, and reads the .exe inside it back with the mingw
# tools: the zip holds the .exe alone, the .exe is stripped and carries the
# program's icon, its version information with the project's version, and a
# manifest declaring per-monitor DPI awareness and common controls version 6.
#   check-release.sh source-folder build-folder work-folder
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fail() { echo "check-release: $*" >&2; exit 1; }

cmake -S "$source_dir" --preset windows -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target Vozididudira >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
cpack --config "$build_dir/CPackConfig.cmake" -G ZIP -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
zip="$work/Vozididudira-$version-win64.zip"
[[ -f "$zip" ]] || fail "no release zip $zip"
[[ "$(unzip -Z1 "$zip")" == Vozididudira.exe ]] || fail "the zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"
unzip -q "$zip" -d "$work/unpacked"
exe="$work/unpacked/Vozididudira.exe"

for built in "$build_dir/app/Vozididudira.exe" "$exe"; do
  x86_64-w64-mingw32-objdump -h "$built" | grep -q '\.debug_' && fail "$built is not stripped"
done
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
expect() { grep -qF -- "$1" <<<"$resources" || fail "the .exe's resources lack: $1"; }
# The icon group of six sizes, named as the program loads it.
expect "1 14 /* RT_GROUP_ICON */"
expect "Has 6 elements."
major_minor_patch=${version//./, }
expect "FILEVERSION $major_minor_patch, 0"
expect "PRODUCTVERSION $major_minor_patch, 0"
expect "VALUE \"ProductName\", \"Vozididudira\""
expect "VALUE \"FileVersion\", \"$version\""
expect "VALUE \"ProductVersion\", \"$version\""
expect "VALUE \"FileDescription\", \"Vozididudira, an interactive 3D dodecahedral twisty puzzle\""
expect "1 24 /* RT_MANIFEST */"
expect "PerMonitorV2"
expect "true/pm"
expect "name=\"\"Microsoft.Windows.Common-Controls\"\" version=\"\"6.0.0.0\"\""
echo "check-release: ok, $(basename "$zip"): Vozididudira.exe of $(stat -c %s "$exe") bytes"
