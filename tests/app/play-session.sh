#!/bin/bash
# Plays the program as a person would, on the X server of $DISPLAY: starts
# it, takes a screenshot, clicks the centre of face 7, takes another, and
# presses Escape. The click must change the picture, a picture of the idle
# puzzle must not change by itself, and the program must end with status 0.
#   play-session.sh program screens-folder
set -euo pipefail
program="$1"
screens="$2"
mkdir -p "$screens"

fail() { echo "play-session: $*" >&2; exit 1; }

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 200); do
  window=$(xdotool search --class '^OpenGL$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && xwininfo -id "$window" | grep -q IsViewable && break
  sleep 0.02
done
[[ -n "$window" ]] || fail "the rendering window did not appear"
sleep 0.5

shot() { import -window root "$screens/$1.png"; }
differing() { compare -metric AE "$screens/$1.png" "$screens/$2.png" null: 2>&1 || true; }

shot start
sleep 0.3
shot idle
xdotool mousemove --window "$window" 400 300 click 1
sleep 0.6
shot turned

idle=$(differing start idle)
turned=$(differing idle turned)
echo "pixels changed while idle: $idle, by the click: $turned"
[[ "$idle" == 0 ]] || fail "the idle picture changed by itself"
[[ "$turned" -gt 1000 ]] || fail "the click did not turn face 7"

# A person holds a key for a while; a press shorter than a frame is missed.
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
status=0
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
wait "$pid" || status=$?
trap - EXIT
[[ "$status" == 0 ]] || fail "the program ended with status $status"
echo "play-session: ok; screenshots in $screens"
