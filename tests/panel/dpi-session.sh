#!/bin/bash
# The control panel at the X server's resolution, on the X server of
# DISPLAY: started with the Xft.dpi resource given (or none), the program's
# panel, whose sizes are given at 96 dpi, must open at the expected
# resolution: its client area 168 x 104 scaled, and the text of its buttons
# as many times higher as at 96 dpi (a run with Xft.dpi 96 on the same
# server is the measure). Screenshots of the panel go to the output folder.
#   dpi-session.sh program output-folder expected-dpi [xft-dpi]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program-windows.sh"
source "$here/../support/panel-measures.sh"
program=$1
out=$2
expected=$3
xft=${4:-}
mkdir -p "$out"

pid=""
fail() {
  echo "dpi-session: $*" >&2
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  exit 1
}

# Xvfb resets itself, root properties and all, when its last client leaves:
# a client that stays keeps the resources between the runs. It prints the
# property once it is connected, and only then may the first client go.
spied="$out/resource-spy.txt"
: >"$spied"
xprop -root -spy RESOURCE_MANAGER >"$spied" 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [[ -s "$spied" ]] && break
  sleep 0.05
done
[[ -s "$spied" ]] || fail "the client that keeps the X server's resources did not connect"

# Sets the X resources that a program reads when it opens the display.
set_resources() {
  if [[ -n "$1" ]]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
}

# Starts the program with the resources of $1 (an Xft.dpi or nothing),
# sets width, height and text_height from its panel at resolution $2 and
# ends it with Escape.
measure() {
  set_resources "$1"
  "$program" &
  pid=$!
  find_program_windows "$pid"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  width=$WIDTH height=$HEIGHT
  import -window "$panel" "$out/panel-${1:-none}.png"
  text_height=$(caption_text_height "$out/panel-${1:-none}.png" "$2")
  xdotool mousemove --window "$render" 20 20 keydown Escape sleep 0.2 keyup Escape
  wait "$pid" || fail "the program ended with status $?"
  pid=""
}

measure "$xft" "$expected"
echo "Xft.dpi ${xft:-unset}: panel ${width}x${height}, caption text $text_height pixels high"
[[ $width -eq $((168 * expected / 96)) && $height -eq $((104 * expected / 96)) ]] ||
  fail "the panel is ${width}x${height}, not 168x104 at $expected dpi"
[[ $expected -eq 96 ]] && { echo "dpi-session: ok"; exit 0; }

scaled_text=$text_height
measure 96 96
echo "Xft.dpi 96: caption text $text_height pixels high"
twice_as_high "$text_height" "$scaled_text" ||
  fail "the caption text is $scaled_text pixels high at $expected dpi and $text_height at 96"
echo "dpi-session: ok"
