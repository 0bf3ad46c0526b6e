#!/bin/bash
# Installs the build into a new prefix, starts the installed program on the
# X server of $DISPLAY, waits for its two windows, checks that both name the
# program in WM_CLASS (as the menu entry's StartupWMClass does) and carry its
# icon, and ends it with Escape, which must give exit status 0.
#   installed-session.sh build-folder work-folder
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
work=$2
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null

fail() { echo "installed-session: $*" >&2; exit 1; }
source "$here/../support/program-windows.sh"
source "$here/../support/window-icon.sh"
icon="$here/../../data/icons/hicolor/32x32/apps/vozididudira.png"

"$work/prefix/games/vozididudira" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
find_program_windows "$pid"
for window in "$render" "$panel"; do
  class=$(xprop -id "$window" WM_CLASS)
  [[ "$class" == 'WM_CLASS(STRING) = "vozididudira", "Vozididudira"' ]] ||
    fail "window $window has $class"
  window_icon_shows "$window" "$icon" || fail "window $window does not carry the program's icon"
done

# The program focuses its rendering window; a person holds a key a moment.
xdotool mousemove --window "$render" 20 20
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
status=0
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the installed program"
wait "$pid" || status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "the installed program ended with status $status"
echo "installed-session: ok"
