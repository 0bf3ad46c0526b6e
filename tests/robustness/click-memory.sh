#!/bin/bash
# Memory of the real program under many clicks in its rendering window, on
# the current display. Every press draws the scene once in selection mode;
# nine in ten land on the background, which picks nothing, and one in ten on
# the middle of the puzzle, which turns a face. Records, as a figure, how far
# the resident set grew from the first clicks to the last, and fails when it
# grew past the bound (a leak), or the program did not take every click or
# ended during them.
#   click-memory.sh FIGURE CLICKS FIGURES_FILE COMMAND...
# FIGURE begins the figure's name ("memory", or "memory under Wine" for a
# COMMAND that starts the program through Wine).
set -uo pipefail
figure="$1" clicks="$2" figures="$3"
shift 3

folder=$(mktemp -d)
(cd "$folder" && HOME="$folder" exec "$@") >"$folder.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$folder" "$folder.log"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  cat "$folder.log"
  exit 1
}
source "$(dirname "$0")/../support/program-windows.sh"
find_program_windows "$pid"
window=$render
eval "$(xdotool getwindowgeometry --shell "$window")"

# The process that shows the window, which is the program itself or, for a
# program started through a launcher, the one that the launcher started.
owner=$(xdotool getwindowpid "$window")
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$owner/status"; }

# Ten clicks, one xdotool run: nine on a background corner, then one on the
# middle, with a pause long enough for the turn it starts.
ten_clicks() {
  xdotool mousemove --window "$window" 5 $((HEIGHT - 5)) click --repeat 9 --delay 20 1 \
    mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1 sleep 0.05
}
click_round() {
  local n
  for ((n = 0; n < $1; n += 10)); do ten_clicks; done
  # The program has taken every click once it answers after them.
  xdotool getwindowname "$window" >/dev/null
  sleep 0.5
}

# The first picks set up what GL keeps for selection for good.
click_round 20
start=$(resident_kb)
click_round "$clicks"
end=$(resident_kb)
kill -0 "$owner" 2>/dev/null || fail "the program ended during the clicks"

bound_mb=10
growth=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1024 }')
line="$figure: growth over $clicks clicks (MB)	$growth	<= $bound_mb"
echo "figure: $line"
echo "$line" >>"$figures"
echo "resident set: $start kB after 20 clicks, $end kB after $clicks more"
awk -v growth="$growth" -v bound="$bound_mb" 'BEGIN { exit !(growth <= bound) }' ||
  fail "the resident set grew by $growth MB over $clicks clicks, more than $bound_mb MB"
