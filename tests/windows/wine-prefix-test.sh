#!/bin/bash
# A Wine prefix made by use_wine_prefix serves a later run: made under one
# command of with-xvfb.sh, whose home folder is removed at its end, it is
# kept for the next, and its profile's Desktop, where the file dialogs
# browse from, still leads to a folder there.
#   wine-prefix-test.sh path/to/with-xvfb.sh work-folder
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
with_xvfb=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder"

fail() { echo "FAILED: $*"; exit 1; }

# Readies the prefix under a command of its own and prints where its
# Desktop leads, or nothing.
desktop_of_a_run() {
  "$with_xvfb" -- bash -c 'source "$1/wine-prefix.sh" && use_wine_prefix "$2" || exit 1
    wineserver -w
    readlink -e "$WINEPREFIX/drive_c/users/$(id -un)/Desktop" || true' _ "$here" "$folder"
}

desktop_of_a_run >/dev/null || fail "wineboot failed (log: $folder/wineboot.log)"
touch "$folder/wine-prefix/made-by-the-first-run"
desktop=$(desktop_of_a_run) || fail "the second run could not use the prefix"
[[ -f "$folder/wine-prefix/made-by-the-first-run" ]] || fail "the second run made the prefix again"
[[ -n "$desktop" ]] || fail "under the second run, the kept prefix's Desktop leads nowhere"
echo "the kept prefix's Desktop leads to $desktop"
