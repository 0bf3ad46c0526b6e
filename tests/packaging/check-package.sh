#!/bin/bash
# Builds the Debian package as the README says (the "program" preset, then
# cpack -G DEB in its build folder) and checks it: lintian finds no error
# and no warning, nor the hardening and stripping it reports as infos; the
# file list is the installed tree under /usr with the game in /usr/games;
# the dependencies were computed from the program's libraries; name, version
# and section are the project's; the copyright file is in the machine-
# readable format and the changelog's top entry is this version.
#   check-package.sh source-folder work-folder
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
build="$work/build-program"
rm -rf "$work"
mkdir -p "$work"

fail() { echo "check-package: $*" >&2; exit 1; }

# The targets of the "program" build preset.
{ cmake -S "$source_dir" --preset program -B "$build" &&
  cmake --build "$build" -j "${VOZ_JOBS:-$(nproc)}" --target Vozididudira installed_program; } >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the program preset did not build"; }
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/vozididudira_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no package $deb"

# Infos that name a step of the build the package is made from.
build_infos='hardening-[a-z-]+|binary-has-unneeded-section'
lintian --fail-on none --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" ||
  { cat "$work/lintian.txt" "$work/lintian.err"; fail "lintian failed"; }
grep -E "^[EW]: |^I: [^ ]+ ($build_infos)\b" "$work/lintian.txt" &&
  fail "lintian reports the lines above"
grep '^I: ' "$work/lintian.txt" || true

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == vozididudira && "$(field Version)" == "$version" ]] ||
  fail "package $(field Package) $(field Version)"
[[ "$(field Section)" == games ]] || fail "section $(field Section)"
depends=$(field Depends)
for library in libc6 libfltk1.3 libfltk-gl1.3 libx11-6 libstdc++6 libgl1-mesa-dri; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

id=org.vozididudira.Vozididudira
doc=usr/share/doc/vozididudira
expected=(
  usr/games/vozididudira
  "usr/share/applications/$id.desktop"
  usr/share/icons/hicolor/scalable/apps/vozididudira.svg
  usr/share/man/man6/vozididudira.6.gz
  "usr/share/metainfo/$id.metainfo.xml"
  "$doc/copyright" "$doc/changelog.gz" "$doc/README.md"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/vozididudira.png")
done
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$listed") ||
  fail "the package's files differ from the expected ones (< expected, > packaged)"
dpkg-deb -c "$deb" | awk '$NF ~ /games\/vozididudira$/ {print $1, $2}' | grep -q '^-rwxr-xr-x root/root$' ||
  fail "the program is not an executable owned by root"

unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
copyright="$unpacked/$doc/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file does not declare the machine-readable format"
for line in 'Files: \*' 'Copyright: [0-9]{4}(-[0-9]{4})? The Vozididudira developers' \
  'License: LicenseRef-proprietary'; do
  grep -qxE "$line" "$copyright" || fail "the copyright file lacks the line $line"
done
changelog_version=$(dpkg-parsechangelog -l "$unpacked/$doc/changelog.gz" -S Version)
[[ "$changelog_version" == "$version" ]] || fail "the changelog's top entry is $changelog_version"
zcat "$unpacked/usr/share/man/man6/vozididudira.6.gz" | grep -qF "/$doc/README.md" ||
  fail "the manual page does not point to the packaged README"
echo "check-package: ok, $(basename "$deb"), Depends: $depends"
