#!/bin/bash
# The real program's two windows under the window manager of DISPLAY (or
# none), worked as a user, a pager or a task bar would with xdotool: the
# rendering window's frame at the top left corner, the panel clear of that
# frame, the panel minimised on its own back at once (or, where the window
# manager takes the rendering window along, both back from the task bar),
# the panel gone and back with the rendering window. Screenshots go to the
# output folder.
#   kept-windows-session.sh program output-folder
set -uo pipefail
source "$(dirname "$0")/../support/program-windows.sh"
program="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/*.png

pid=""
fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  exit 1
}

# Waits up to 10 s for a condition (a command and its arguments).
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
# left right top bottom of the frame, or four zeros without a window manager.
extents() {
  local values
  values=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  echo "${values:-0 0 0 0}"
}
# Sets X Y W H: the window's client area on the screen.
client_box() {
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "X=" $4}
    /Absolute upper-left Y/ {print "Y=" $4} /Width:/ {print "W=" $2} /Height:/ {print "H=" $2}')"
}
frame_at_corner() {
  local l r t b
  client_box "$render"
  read -r l r t b < <(extents "$render")
  [[ $((X - l)) -eq 0 && $((Y - t)) -eq 0 ]]
}
# Whether the panel's frame lies clear of the rendering window's frame (its
# caption and edges); it may cover the client area.
panel_clear_of_frame() {
  local l r t b pl pr pt pb
  client_box "$render"
  local rx=$X ry=$Y rw=$W rh=$H
  read -r l r t b < <(extents "$render")
  client_box "$panel"
  read -r pl pr pt pb < <(extents "$panel")
  local left=$((X - pl)) top=$((Y - pt)) right=$((X + W + pr)) bottom=$((Y + H + pb))
  inside_client() {
    [[ $left -ge $rx && $right -le $((rx + rw)) && $top -ge $ry && $bottom -le $((ry + rh)) ]]
  }
  outside_frame() {
    [[ $right -le $((rx - l)) || $left -ge $((rx + rw + r)) || $bottom -le $((ry - t)) ||
       $top -ge $((ry + rh + b)) ]]
  }
  inside_client || outside_frame
}
has_window_manager() { [[ -n "$(managed_state "$render")" ]]; }

"$program" &
pid=$!
find_program_windows "$pid"
wait_for on_screen "$panel" || fail "the panel is not on the screen"
wait_until_idle "$pid"
wait_for frame_at_corner || { client_box "$render"; fail "the client area at ($X, $Y), frame $(extents "$render")"; }
wait_for panel_clear_of_frame || fail "the panel lies on the rendering window's frame"
import -window root "$out/start.png"

if has_window_manager; then
  xdotool windowminimize "$panel"
  wait_for not on_screen "$panel"
  if ! on_screen "$render"; then restore "$render"; fi
  wait_for on_screen "$panel" || fail "a panel minimised on its own stayed away"
  wait_for on_screen "$render" || fail "the rendering window stayed away"

  xdotool windowminimize "$render"
  wait_for not on_screen "$render" || fail "the rendering window was not minimised"
  wait_for not on_screen "$panel" || fail "the panel stayed when the rendering window went"
  import -window root "$out/minimised.png"
  restore "$render"
  wait_for on_screen "$render" || fail "the rendering window did not come back"
  wait_for on_screen "$panel" || fail "the panel did not come back with the rendering window"
  import -window root "$out/restored.png"
fi

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
