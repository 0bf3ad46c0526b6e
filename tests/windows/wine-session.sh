#!/bin/bash
# Plays the Windows program under Wine as a person would, on the X server of
# DISPLAY: it must open its 800x600 rendering window and the topmost tool
# panel, draw the start image (white at the centre of the rendering window),
# turn a face on a left click and turn it back on a right click at the same
# point, scramble, save the position and load it again through the system's
# file dialogs, show an error box for a missing file (and repaint the
# rendering window when it is exposed while the box is open), and end with
# exit status 0 on a quick tap of Escape. Screenshots, the saved
# position and the Wine log go to the output folder.
#   wine-session.sh program.exe output-folder
set -uo pipefail
source "$(dirname "$0")/../support/program-windows.sh"
source "$(dirname "$0")/wine-prefix.sh"

exe="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.zto "$out"/wine.log

program_pid=""
fail() {
  echo "FAIL: $* (the screen at that moment: failure.png)" >&2
  import -window root "$out/failure.png" 2>/dev/null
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

use_wine_prefix "$out" || fail "wineboot failed"
echo "prefix ready: $(elapsed)"

timeout 120 wine "$exe" >"$out/wine.log" 2>&1 &
program_pid=$!

find_program_windows "$program_pid"
window=$render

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

last_shot=""
shoot() { import -window "$window" "$out/$1.png"; last_shot=$1; }
white_at_centre() {
  [[ $(convert "$out/$1.png" -format \
    "%[fx:p{$centre_x,$centre_y}.r>0.9 && p{$centre_x,$centre_y}.g>0.9 && p{$centre_x,$centre_y}.b>0.9]" \
    info:) == 1 ]]
}
# The number of pixels in which two screenshots differ.
pixels_changed() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1; }
# A screenshot once the picture has stopped changing: two in a row alike,
# 0.1 s apart (at most some 10 s).
settled_shot() {
  shoot "$1"
  for _ in $(seq 100); do
    sleep 0.1
    import -window "$window" "$out/$1-again.png"
    [[ $(pixels_changed "$1" "$1-again") == 0 ]] && break
    mv "$out/$1-again.png" "$out/$1.png"
  done
  rm -f "$out/$1-again.png"
}
# A screenshot once the picture has changed from the last one taken and then
# stopped changing; a picture that does not change within some 10 s is
# taken as it is, for the step to tell.
shot_after_change() {
  local before=$last_shot
  for _ in $(seq 100); do
    shoot "$1"
    [[ $(pixels_changed "$before" "$1") != 0 ]] && break
    sleep 0.1
  done
  settled_shot "$1"
}
# Clicks the centre with a mouse button and takes a screenshot once the turn,
# animated over 12 frames, has run.
click_centre_and_shoot() {
  xdotool mousemove --window "$window" "$centre_x" "$centre_y" click "$1"
  shot_after_change "$2"
}
# Waits up to 10 s for window to have the keyboard.
wait_for_focus() {
  for _ in $(seq 100); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.1
  done
  return 0
}

for _ in $(seq 100); do
  shoot start
  white_at_centre start && break
  sleep 0.1
done
white_at_centre start || fail "no white at the centre of the start image (start.png)"
# The reference picture is taken once the first frames are over.
settled_shot start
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

# Presses on ring stickers with the centre of a hidden face behind them (for
# this 792x573 client area): each starts a view drag that goes nowhere and
# turns no face, so the Scramble below still starts from the solved position
# (windows.scramble_matches_linux compares it with the Linux build's).
for point in 438,222 350,226 326,306 466,306 398,358; do
  xdotool mousemove --window "$window" "${point%,*}" "${point#*,}" click 1
  sleep 0.3  # apart, so that no two presses make a double click
done
settled_shot ring-pressed
[[ $(pixels_changed start ring-pressed) -eq 0 ]] || fail "a press on a ring sticker changed the picture (ring-pressed.png)"

locate_wine_panel_buttons

press_panel_button $ScrambleButtonTop
shot_after_change scrambled
[[ $(pixels_changed start scrambled) -gt 10000 ]] || fail "Scramble changed nothing (scrambled.png)"
echo "scrambled: $(elapsed)"

# Without a window manager Wine leaves the keyboard where it was when a
# dialog or box opens, so it is given the focus as a click into it would.
press_return_in() {
  xdotool windowfocus --sync "$1"
  [[ -n "${2:-}" ]] && xdotool type --delay 10 "$2"
  xdotool key Return
}

# Runs the file dialog that a panel button opens: types the file's path into
# it and confirms.
run_file_dialog() {
  local dialog
  press_panel_button "$1"
  dialog=$(wait_for_new_window "^$2\$") || fail "no \"$2\" dialog"
  press_return_in "$dialog" "$(winepath -w "$3" 2>/dev/null)"
  wait_until_hidden "$dialog" || fail "the \"$2\" dialog stayed open"
}

position="$out/position.zto"
run_file_dialog $SaveButtonTop "Save As" "$position"
# The handler writes the file once the dialog has gone.
for _ in $(seq 100); do
  [[ -f "$position" ]] && break
  sleep 0.1
done
[[ $(stat -c %s "$position" 2>/dev/null) -eq 132 ]] || fail "no position of 132 bytes was saved"
# A position holds each of the 12 colours on 11 stickers.
colour_counts=$(od -An -v -tu1 "$position" | tr -s ' ' '\n' | sed '/^$/d' | sort -n | uniq -c |
  awk '{ printf "%s:%s ", $2, $1 }')
[[ "$colour_counts" == "1:11 2:11 3:11 4:11 5:11 6:11 7:11 8:11 9:11 10:11 11:11 12:11 " ]] ||
  fail "the saved position is not one: $colour_counts"
echo "saved through the dialog: $(elapsed)"

click_centre_and_shoot 1 scrambled-turned
[[ $(pixels_changed scrambled scrambled-turned) -gt 1000 ]] ||
  fail "a left click after the scramble did not turn a face (scrambled-turned.png)"
run_file_dialog $LoadButtonTop "Open" "$position"
for _ in $(seq 50); do
  shoot loaded
  [[ $(pixels_changed scrambled loaded) -eq 0 ]] && break
  sleep 0.1
done
[[ $(pixels_changed scrambled loaded) -eq 0 ]] || fail "loading did not restore the saved position (loaded.png)"
echo "loaded through the dialog: $(elapsed)"

# The Open dialog reopens in the folder of the file chosen last, with its
# name filled in: Return alone loads it again.
click_centre_and_shoot 1 loaded-turned
[[ $(pixels_changed loaded loaded-turned) -gt 1000 ]] || fail "a left click did not turn a face (loaded-turned.png)"
press_panel_button $LoadButtonTop
dialog=$(wait_for_new_window '^Open$') || fail "no \"Open\" dialog the second time"
press_return_in "$dialog"
wait_until_hidden "$dialog" || fail "the reopened \"Open\" dialog stayed open"
for _ in $(seq 50); do
  shoot loaded-again
  [[ $(pixels_changed scrambled loaded-again) -eq 0 ]] && break
  sleep 0.1
done
[[ $(pixels_changed scrambled loaded-again) -eq 0 ]] ||
  fail "Return in the reopened Open dialog did not load the file chosen last (loaded-again.png)"
echo "the Open dialog reopened with the file chosen last: $(elapsed)"

# A file that is not there: the error shows in a box captioned with the
# program's name, and the position stays as it was.
run_file_dialog $LoadButtonTop "Open" "$out/missing.zto"
box=$(wait_for_new_window '^Vozididudira$') || fail "no error box after loading a missing file"
import -window root "$out/error-box.png"
# While the box runs its own loop, an expose of the rendering window
# repaints it: nothing of a window that covered it for a moment is left.
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/RENDER_/')"
xlogo -geometry 300x200+$((RENDER_X + centre_x - 150))+$((RENDER_Y + centre_y - 100)) \
  -bg magenta -fg magenta &
cover=$!
for _ in $(seq 100); do  # at most some 10 s for it to be shown
  xdotool search --onlyvisible --classname '^xlogo$' >/dev/null 2>&1 && break
  sleep 0.1
done
kill "$cover"
wait "$cover" 2>/dev/null
magenta_left() {
  convert "$out/exposed-under-box.png" -fill black +opaque magenta -fill white -opaque magenta \
    -format "%[fx:round(mean*w*h)]" info:
}
# The repaint comes once the program has read the expose (at most some 10 s).
for _ in $(seq 50); do
  shoot exposed-under-box
  magenta=$(magenta_left)
  [[ "$magenta" -eq 0 ]] && break
  sleep 0.2
done
echo "pixels of a covering window left after the expose under the box: $magenta"
[[ "$magenta" -eq 0 ]] || fail "the rendering window was not repainted under the box (exposed-under-box.png)"
press_return_in "$box"
wait_until_hidden "$box" || fail "the error box stayed open"
shoot after-error
[[ $(pixels_changed loaded after-error) -eq 0 ]] || fail "a failed load changed the position (after-error.png)"
echo "a missing file showed its error box: $(elapsed)"

# The panel's keyboard, as on Linux: a click on the panel between its
# buttons activates it with the focus on the button last clicked (Load
# Position), Return and Space press the focused button, Tab moves the focus
# in tab order, and an access letter presses its button with or without Alt.
key_opens_dialog() {
  local dialog
  xdotool key "$1"
  dialog=$(wait_for_new_window "^$2\$") || fail "$1 on the panel opened no \"$2\" dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool key Escape
  wait_until_hidden "$dialog" || fail "Escape did not close the \"$2\" dialog"
}
press_panel_button 24
wait_for_focus "$panel"
key_opens_dialog Return Open
wait_for_focus "$panel"
xdotool key Tab Tab Return
shot_after_change key-return
[[ $(pixels_changed after-error key-return) -gt 10000 ]] ||
  fail "Tab, Tab, Return on the panel did not press Scramble (key-return.png)"
xdotool key space
shot_after_change key-space
[[ $(pixels_changed key-return key-space) -gt 10000 ]] ||
  fail "Space on the panel did not press the focused Scramble (key-space.png)"
key_opens_dialog l Open
key_opens_dialog alt+s "Save As"
echo "the panel's keyboard works: $(elapsed)"

# A view drag that leaves the window ends where the button is released: the
# press captured the mouse, so the release outside reaches the window, and
# moving back in with no button held leaves the view alone.
xdotool mousemove --window "$window" 10 $((HEIGHT - 10)) mousedown 1 sleep 0.1 \
  mousemove --window "$window" $((WIDTH + 100)) $((HEIGHT - 10)) sleep 0.2 mouseup 1
settled_shot released-outside
xdotool mousemove --window "$window" "$centre_x" "$centre_y" sleep 0.1 \
  mousemove --window "$window" $((centre_x + 60)) $((centre_y + 20))
settled_shot moved-back
changed=$(pixels_changed released-outside moved-back)
echo "moving back in after a release outside changed $changed pixels"
[[ "$changed" -eq 0 ]] || fail "the view drag went on after a release outside (moved-back.png)"

# A capture lost to another window ends the drag too: the panel takes the
# focus in the middle of a drag, and the button still held turns nothing.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 10 $((HEIGHT - 10)) mousedown 1 sleep 0.1 \
  mousemove --window "$window" 60 $((HEIGHT - 10))
settled_shot drag-started
xdotool windowfocus --sync "$panel"
settled_shot capture-lost
xdotool mousemove --window "$window" 200 $((HEIGHT - 10))
settled_shot moved-after-loss
xdotool mouseup 1
changed=$(pixels_changed capture-lost moved-after-loss)
echo "moving after the capture was lost changed $changed pixels"
[[ "$changed" -eq 0 ]] || fail "the view drag went on after the capture was lost (moved-after-loss.png)"

# The keyboard goes back to the rendering window with a click on its
# background, which starts and ends a view drag without moving.
xdotool mousemove --window "$window" 10 $((HEIGHT - 10)) click 1
wait_for_focus "$window"

# The shortest tap ends it: press and release both come before the next frame.
xdotool key --delay 0 Escape
for _ in $(seq 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "a quick Escape did not end the program"
wait "$program_pid"
status=$?
program_pid=""
[[ $status -eq 0 ]] || fail "exit status $status after Escape"
echo "Escape ended it with status 0: $(elapsed)"
wineserver -w
