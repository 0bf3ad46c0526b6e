#!/bin/bash
# Packs the release zip of the Windows program that cross-build.sh built
# with cpack, and reads the .exe inside it back with the mingw tools: the
# zip holds one folder, Vozididudira-<version>, of the .exe and the
# player's README.txt; the .exe is stripped and carries the program's
# icon, its version information with the project's version and a
# copyright line, and a manifest declaring per-monitor DPI
# awareness, common controls version 6, the caller's privileges and the
# Windows versions from the oldest one its header names; that one is the
# oldest whose SDK declares every function the .exe imports.
#   check-release.sh source-folder build-folder work-folder
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fail() { echo "check-release: $*" >&2; exit 1; }

[[ -f "$build_dir/app/Vozididudira.exe" ]] || fail "no $build_dir/app/Vozididudira.exe: cross-build.sh builds it"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
cpack --config "$build_dir/CPackConfig.cmake" -G ZIP -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
zip="$work/Vozididudira-$version-win64.zip"
[[ -f "$zip" ]] || fail "no release zip $zip"
folder="Vozididudira-$version"
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[[ "$listed" == "$folder/ $folder/README.txt $folder/Vozididudira.exe " ]] ||
  fail "the zip holds: $listed"
unzip -q "$zip" -d "$work/unpacked"
exe="$work/unpacked/$folder/Vozididudira.exe"

# The player's text: the version, the controls, the settings, in lines
# that Windows' Notepad breaks.
readme="$work/unpacked/$folder/README.txt"
grep -q $'^Vozididudira '"$version"$'\r$' "$readme" || fail "README.txt does not begin with the version"
for line in 'Left click on a face' 'Right click on a face' 'drag' 'A and D' 'Space' 'Escape' \
  'Load Position (Alt+L)' 'Save Position (Alt+S)' 'Scramble (Alt+R)' \
  'keeps no settings of its own' 'Invalid position file.'; do
  grep -qF "$line" "$readme" || fail "README.txt does not mention: $line"
done
[[ $(grep -c $'\r$' "$readme") -eq $(wc -l <"$readme") ]] || fail "README.txt has lines not ended by CR LF"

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
expect "VALUE \"LegalCopyright\", \"Copyright (C) 2026 The Vozididudira developers."
expect "1 24 /* RT_MANIFEST */"
expect "PerMonitorV2"
expect "true/pm"
expect "name=\"\"Microsoft.Windows.Common-Controls\"\" version=\"\"6.0.0.0\"\""
expect "requestedExecutionLevel level=\"\"asInvoker\"\""

# The oldest Windows whose SDK headers declare every imported function of
# the system libraries (msvcrt.dll, the C runtime, is in every Windows and
# its private names in no header) is the oldest the .exe runs on.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/^The Import Tables/,/^The /p' |
  awk '/DLL Name:/ {dll = tolower($3); next} dll && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ {print dll, $3}')
[[ -n "$imports" ]] || fail "no imports read from the .exe"
probe="$work/imports.c"
{
  printf '#include <windows.h>\n#include <commdlg.h>\n#include <GL/gl.h>\n#include <GL/glu.h>\n'
  echo 'void probe(void) {'
  awk '$1 != "msvcrt.dll" {print "  (void)&" $2 ";"}' <<<"$imports"
  echo '}'
} >"$probe"
undeclared_at() {
  { LC_ALL=C x86_64-w64-mingw32-gcc -fsyntax-only -D_WIN32_WINNT="$1" -DWINVER="$1" "$probe" 2>&1 || true; } |
    sed -n "s/.*'\([A-Za-z_0-9]*\)' undeclared.*/\1/p" | sort -u | tr '\n' ' '
}
oldest=""
for winnt in 0x0502 0x0600 0x0601 0x0602 0x0603 0x0a00; do
  missing=$(undeclared_at $winnt)
  if [[ -z "$missing" ]]; then oldest=$winnt; break; fi
done
[[ -n "$oldest" ]] || fail "imports that no Windows SDK header declares: $missing"
x86_64-w64-mingw32-gcc -fsyntax-only -D_WIN32_WINNT=$oldest -DWINVER=$oldest "$probe" ||
  fail "the probe of the imports does not compile"
oldest_version="$((oldest >> 8)).$((oldest & 0xff))"
header=$(x86_64-w64-mingw32-objdump -p "$exe")
header_field() { awk -v name="$1" '$1 == name {print $2; exit}' <<<"$header"; }
subsystem="$(header_field MajorSubsystemVersion).$(header_field MinorSubsystemVersion)"
system="$(header_field MajorOSystemVersion).$(header_field MinorOSystemVersion)"
[[ "$subsystem" == "$oldest_version" && "$system" == "$oldest_version" ]] ||
  fail "the header names Windows $subsystem (subsystem) and $system (system), the imports need $oldest_version"

# The manifest names that Windows and every later one, each by its Id.
supported_os=(6.0:e2011457-1546-43c5-a5fe-008deee3d3f0 6.1:35138b9a-5d96-4fbd-8e2d-a2440225f93a
  6.2:4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 6.3:1f676c76-80e1-4239-95bb-83d0f6d0da78
  10.0:8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a)
as_number() { awk -F. '{print $1 * 100 + $2}' <<<"$1"; }
expected_ids=""
for entry in "${supported_os[@]}"; do
  (($(as_number "${entry%%:*}") >= $(as_number "$oldest_version"))) && expected_ids+="${entry#*:} "
done
declared_ids=$(grep -o 'supportedOS Id=""{[0-9a-f-]*}""' <<<"$resources" | sed 's/.*{\(.*\)}.*/\1/' | sort | tr '\n' ' ')
[[ "$declared_ids" == "$(tr ' ' '\n' <<<"$expected_ids" | sed '/^$/d' | sort | tr '\n' ' ')" ]] ||
  fail "the manifest supports $declared_ids; from Windows $oldest_version on: $expected_ids"
echo "check-release: ok, $(basename "$zip"): Vozididudira.exe of $(stat -c %s "$exe") bytes, for Windows $oldest_version and later"
