#!/bin/bash
# Installs the build into a new prefix, as a packager would, and checks the
# installed tree: exactly the expected files, a menu entry and metainfo that
# their validators accept, a menu entry whose program and icon are there, a
# manual page that formats without warnings, the documentation folder, and
# a stripped program.
#   check-install.sh build-folder work-folder
set -euo pipefail
build=$1
work=$2
prefix="$work/prefix"
rm -rf "$work"
mkdir -p "$work"

fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

id=org.vozididudira.Vozididudira
doc=share/doc/vozididudira
expected=(
  games/vozididudira
  "share/applications/$id.desktop"
  share/icons/hicolor/scalable/apps/vozididudira.svg
  share/man/man6/vozididudira.6.gz
  "share/metainfo/$id.metainfo.xml"
  "$doc/copyright" "$doc/changelog.gz" "$doc/README.txt" "$doc/README.md"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/vozididudira.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed files differ from the expected ones (< expected, > installed)"

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
grep -q '<project_license>LicenseRef-proprietary</project_license>' "$metainfo" ||
  fail "the metainfo does not say that no licence is granted yet"
grep -q '<developer_name>The Vozididudira developers</developer_name>' "$metainfo" ||
  fail "the metainfo names no developer"
# The project has no web site yet: any address in it would lead nowhere.
grep -E 'https?://' "$metainfo" && fail "the metainfo carries the address above"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ -x "$prefix/games/$(entry Exec)" ]] || fail "Exec=$(entry Exec) is not the installed program"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/$(entry Icon).svg" ]] || fail "no icon $(entry Icon)"
[[ "$(entry Categories)" == "Game;LogicGame;" ]] || fail "Categories=$(entry Categories)"
[[ "$(entry StartupWMClass)" == Vozididudira ]] || fail "StartupWMClass=$(entry StartupWMClass)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo names no release $version"

manual=$(zcat "$prefix/share/man/man6/vozididudira.6.gz")
warnings=$(groff -man -Tutf8 -ww -z <<<"$manual" 2>&1)
[[ -z "$warnings" ]] || fail "the manual page formats with warnings: $warnings"
for section in NAME SYNOPSIS DESCRIPTION CONTROLS FILES "EXIT STATUS"; do
  grep -q "^\.SH \"\?$section\"\?$" <<<"$manual" || fail "the manual page has no $section section"
done

objdump -h "$prefix/games/vozididudira" | grep -qE '\.(debug_|comment)' &&
  fail "the installed program is not stripped"
echo "check-install: ok"
