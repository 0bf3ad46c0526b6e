#!/bin/bash
# Plays the program as a person would, on the X server of $DISPLAY: starts
# it, takes a screenshot, clicks the centre of face 7, takes another, taps
# Escape on the panel, which does nothing, and on the rendering window. The
# click must change the picture, a picture of the idle puzzle must not change
# by itself, and the quick Escape must end the program with status 0.
#   play-session.sh program screens-folder
set -euo pipefail
program="$1"
screens="$2"
mkdir -p "$screens"

fail() { echo "play-session: $*" >&2; exit 1; }

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

source "$(dirname "$0")/../support/program-windows.sh"
find_program_windows "$pid"
window=$render
# The program has handled an input, and drawn what follows it, once it has
# used no CPU for a moment.
handled() { wait_until_idle "$pid"; }
handled

shot() { import -window root "$screens/$1.png"; }
differing() { compare -metric AE "$screens/$1.png" "$screens/$2.png" null: 2>&1 || true; }

shot start
sleep 0.3  # a while in which nothing happens
shot idle
xdotool mousemove --window "$window" 400 300 click 1
handled
shot turned

idle=$(differing start idle)
turned=$(differing idle turned)
echo "pixels changed while idle: $idle, by the click: $turned"
[[ "$idle" == 0 ]] || fail "the idle picture changed by itself"
[[ "$turned" -gt 1000 ]] || fail "the click did not turn face 7"

# Mouse input as a person gives it. Drags use root coordinates (the pointer
# leaves the window); a session on its own X server has no window manager,
# so the window is moved off the screen's corner to have room on every side.
xdotool windowmove --sync "$window" 150 150
handled
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { echo $((X + $1)) $((Y + $2)); }
# A screenshot once the picture has stopped changing: on a loaded machine
# the frame after an input can take a while.
settled_shot() {
  shot "$1"
  for _ in $(seq 20); do
    sleep 0.2
    shot "$1-again"
    [[ $(differing "$1" "$1-again") == 0 ]] && return
    mv "$screens/$1-again.png" "$screens/$1.png"
  done
}
# Presses the left button at one client point and moves to another, held.
drag() { # from-x from-y to-x to-y
  xdotool mousemove $(at "$1" "$2") mousedown 1 sleep 0.1 mousemove $(at "$3" "$4") sleep 0.2
}

# Half a turn of the view (360 pixels) brings face 1 to the front, with face
# 7's centre right behind it: a click on the centre turns face 1.
drag 40 500 400 500
xdotool mouseup 1
handled
settled_shot face1-ahead
xdotool mousemove $(at 400 300) click 1
handled
settled_shot face1-turned
front=$(differing face1-ahead face1-turned)
echo "pixels changed by a click on the face in front: $front"
[[ "$front" -gt 1000 ]] || fail "the click did not turn the face in front"

# A drag past the left edge turns the view half a degree per pixel, as the
# same drag inside the window does.
drag 40 500 -20 500
settled_shot out-left
xdotool mousemove $(at 40 500) sleep 0.2 mouseup 1
drag 700 500 640 500
settled_shot in-left
xdotool mouseup 1
left=$(differing out-left in-left)
echo "pixels differing between a drag out past the left edge and one inside: $left"
[[ "$left" == 0 ]] || fail "a drag past the left edge turned the view by another angle"

# A button released outside the window ends the drag: moving back in with no
# button held leaves the view alone.
drag 40 500 -30 500
xdotool mouseup 1
handled
settled_shot released-outside
xdotool mousemove $(at 200 300) sleep 0.1 mousemove $(at 300 250)
handled
settled_shot moved-back
back=$(differing released-outside moved-back)
echo "pixels changed by moving back in after a release outside: $back"
[[ "$back" == 0 ]] || fail "the drag went on after a release outside the window"

# Escape on the panel does nothing.
panel=$(xdotool search --onlyvisible --name '^Vozididudira$' | grep -vx "$window" | head -1)
[[ -n "$panel" ]] || fail "no control panel"
xdotool mousemove --window "$panel" 80 36 click 1  # between two buttons
xdotool key --delay 0 Escape
handled
kill -0 "$pid" 2>/dev/null || fail "Escape on the panel ended the program"

# On the rendering window the shortest tap ends it: its press and release
# both come before the next frame.
xdotool mousemove --window "$window" 10 590 click 1  # the background
xdotool key --delay 0 Escape
status=0
for _ in $(seq 1500); do  # 30 s: the leak check at exit under the sanitizers
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
kill -0 "$pid" 2>/dev/null && fail "the quick Escape did not end the program"
wait "$pid" || status=$?
trap - EXIT
[[ "$status" == 0 ]] || fail "the program ended with status $status"
echo "play-session: ok; screenshots in $screens"
