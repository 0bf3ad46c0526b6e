#!/bin/bash
# Builds the Debian package with cpack and checks it: the file list is the
# installed tree under /usr, the dependencies were computed from the
# program's libraries, and its name and version are the project's.
#   check-package.sh build-folder work-folder
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

fail() { echo "check-package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$work/vozididudira_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no package $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == vozididudira && "$(field Version)" == "$version" ]] ||
  fail "package $(field Package) $(field Version)"
[[ "$(field Section)" == games ]] || fail "section $(field Section)"
depends=$(field Depends)
for library in libc6 libfltk1.3 libfltk-gl1.3 libx11-6 libstdc++6 libgl1-mesa-dri; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

id=org.vozididudira.Vozididudira
expected=(
  usr/bin/vozididudira
  "usr/share/applications/$id.desktop"
  usr/share/icons/hicolor/scalable/apps/vozididudira.svg
  usr/share/man/man6/vozididudira.6.gz
  "usr/share/metainfo/$id.metainfo.xml"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/vozididudira.png")
done
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$listed") ||
  fail "the package's files differ from the expected ones (< expected, > packaged)"
dpkg-deb -c "$deb" | awk '$NF ~ /bin\/vozididudira$/ {print $1, $2}' | grep -q '^-rwxr-xr-x root/root$' ||
  fail "the program is not an executable owned by root"
echo "check-package: ok, $(basename "$deb"), Depends: $depends"
