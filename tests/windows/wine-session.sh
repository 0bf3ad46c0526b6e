#!/bin/bash
# Plays the Windows program under Wine as a person would, on the X server of
# DISPLAY: it must draw the start image (white at the centre of the rendering
# window), turn a face on a left click and turn it back on a right click at
# the same point, and end with exit status 0 on Escape. Screenshots and the
# Wine log go to the output folder.
#   wine-session.sh program.exe output-folder
set -uo pipefail

exe="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/wine.log

export WINEPREFIX="$out/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko install prompts: the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

program_pid=""
fail() {
  echo "FAIL: $*" >&2
  [[ -s "$out/wine.log" ]] && { echo "-- wine log" >&2; tail -n 20 "$out/wine.log" >&2; }
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  exit 1
}

milliseconds() { echo $((${EPOCHREALTIME/./} / 1000)); }
started=$(milliseconds)
elapsed() {
  local ms=$(($(milliseconds) - started))
  printf '%d.%d s' $((ms / 1000)) $((ms % 1000 / 100))
}

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  wine wineboot --init >"$out/wineboot.log" 2>&1 || fail "wineboot failed"
  echo "wineboot: $(elapsed)"
fi

timeout 120 wine "$exe" >"$out/wine.log" 2>&1 &
program_pid=$!

# Two windows carry the program's title: the rendering window and the
# smaller control panel.
window=""
panel=""
for _ in $(seq 300); do
  for id in $(xdotool search --onlyvisible --name '^Vozididudira$' 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
    if [[ "${width:-0}" -ge 600 ]]; then window=$id; else panel=$id; fi
  done
  [[ -n "$window" && -n "$panel" ]] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its windows appeared"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no rendering window"
[[ -n "$panel" ]] || fail "no control panel"

# With no window manager, Wine draws the frame and caption itself around the
# X window of the client area, so the outer size is the client's position
# and size with the frame's width added on the right and at the bottom.
eval "$(xdotool getwindowgeometry --shell "$window")"
frame=$X
echo "rendering window: client ${WIDTH}x${HEIGHT} at $X,$Y: $(elapsed)"
[[ $((WIDTH + 2 * frame)) -eq 800 && $((Y + HEIGHT + frame)) -eq 600 && $Y -gt $frame ]] ||
  fail "the rendering window is not 800x600 with its frame and caption"
centre_x=$((WIDTH / 2))
centre_y=$((HEIGHT / 2))

# Wine shows a topmost window as always above and keeps a tool window out of
# the task bar.
panel_state=$(xprop -id "$panel" _NET_WM_STATE)
[[ "$panel_state" == *_NET_WM_STATE_ABOVE* ]] || fail "the panel is not topmost: $panel_state"
[[ "$panel_state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the panel is not a tool window: $panel_state"

shoot() { import -window "$window" "$out/$1.png"; }
white_at_centre() {
  [[ $(convert "$out/$1.png" -format \
    "%[fx:p{$centre_x,$centre_y}.r>0.9 && p{$centre_x,$centre_y}.g>0.9 && p{$centre_x,$centre_y}.b>0.9]" \
    info:) == 1 ]]
}
# The number of pixels in which two screenshots differ.
pixels_changed() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Clicks the centre with a mouse button and takes a screenshot once the turn
# has run: it is animated over 12 frames, and a second is ample for them.
click_centre_and_shoot() {
  xdotool mousemove --window "$window" "$centre_x" "$centre_y" click "$1"
  sleep 1
  shoot "$2"
}

for _ in $(seq 100); do
  shoot start
  white_at_centre start && break
  sleep 0.1
done
white_at_centre start || fail "no white at the centre of the start image (start.png)"
# The reference picture is taken a little later, well clear of the first frame.
sleep 0.3
shoot start
import -window root "$out/screen.png"
echo "start image drawn: $(elapsed)"

click_centre_and_shoot 1 turned
changed=$(pixels_changed start turned)
echo "left click changed $changed pixels"
[[ "$changed" -gt 1000 ]] || fail "a left click on the centre did not turn a face (turned.png)"

click_centre_and_shoot 3 restored
changed=$(pixels_changed start restored)
echo "right click left $changed pixels changed from the start image"
[[ "$changed" -eq 0 ]] || fail "a right click did not turn the face back (restored.png)"

# Held over several frames: the program reads Escape's state after a frame.
xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
wait "$program_pid"
status=$?
program_pid=""
[[ $status -eq 0 ]] || fail "exit status $status after Escape"
echo "Escape ended it with status 0: $(elapsed)"
wineserver -w
