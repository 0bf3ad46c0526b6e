#!/bin/bash
# Cross-builds the Windows program with mingw-w64 (the "windows" preset) into
# a build folder of its own, once for all the tests of the Windows build
# (the ctest fixture windows_program), and checks that the .exe needs no DLL
# beyond Windows' own.
#   cross-build.sh source-folder build-folder
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
mkdir -p "$build_dir"

started=$SECONDS
cmake -S "$source_dir" --preset windows -B "$build_dir" >"$build_dir/configure.log" || {
  tail -n 30 "$build_dir/configure.log"
  exit 1
}
cmake --build "$build_dir" -j "${VOZ_JOBS:-$(nproc)}" --target Vozididudira >"$build_dir/build.log" || {
  tail -n 30 "$build_dir/build.log"
  exit 1
}
echo "cross-build: $((SECONDS - started)) s"
exe="$build_dir/app/Vozididudira.exe"

# Linked statically, the .exe imports only DLLs that come with Windows.
for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'); do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | comdlg32.dll | opengl32.dll | glu32.dll | msvcrt.dll) ;;
    *) echo "FAIL: the .exe needs $dll, which Windows does not bring" >&2; exit 1 ;;
  esac
done
echo "cross-build: $exe imports only Windows' own DLLs"
