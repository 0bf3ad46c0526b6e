#!/bin/bash
# The Windows program's dialogs under Wine, on the X server of DISPLAY with
# the window manager the test started (or none): while a file dialog is
# open, a drag, a click and Space on the rendering window and a click on
# Scramble change nothing, then or after the dialog, nor do clicks made just
# before it closes, still unread then; after the dialog and
# after the error box, the panel that was active before is active again
# (checked where a window manager keeps _NET_ACTIVE_WINDOW). The program is
# the one cross-build.sh built; screenshots and the Wine log go to the
# output folder.
#   wine-modal-session.sh source-folder build-folder output-folder
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program-windows.sh"
source "$here/wine-prefix.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/wine.log

program_pid=""
fail() {
  echo "FAIL: $* (the screen at that moment: failure.png)" >&2
  import -window root "$out/failure.png" 2>/dev/null
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  exit 1
}

exe="$build_dir/app/Vozididudira.exe"
[[ -f "$exe" ]] || fail "no $exe: cross-build.sh builds it"

use_wine_prefix "$out" || fail "wineboot failed"
wm_running=0
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && wm_running=1

timeout 150 wine "$exe" >"$out/wine.log" 2>&1 &
program_pid=$!
find_program_windows "$program_pid"
window=$render

shoot() { import -window "$window" "$out/$1.png"; }
pixels_changed() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Shoots the picture until it differs from (or, with same, equals) another,
# for at most 5 s. A face's turn differs in some thousands of pixels.
shoot_until() {
  for _ in $(seq 50); do
    shoot "$1"
    if [[ "$3" == same ]]; then
      [[ $(pixels_changed "$1" "$2") -eq 0 ]] && return 0
    else
      [[ $(pixels_changed "$1" "$2") -gt 1000 ]] && return 0
    fi
    sleep 0.1
  done
  return 1
}
# Shoots the picture until two shots in a row are alike (the turn animated
# over some frames has ended), for at most 5 s.
shoot_settled() {
  shoot "$1"
  for _ in $(seq 50); do
    shoot "$1-again"
    [[ $(pixels_changed "$1" "$1-again") -eq 0 ]] && return 0
    mv "$out/$1-again.png" "$out/$1.png"
    sleep 0.1
  done
  return 1
}
# After a dialog: a left click on the centre turns a face, a right click
# turns it back, and the picture is the scrambled one again only if no
# input left from the dialog was taken before them. The windows take input
# a moment after the dialog has gone, and drop clicks until then, so the
# left click is repeated until it turns the face.
turned_and_back() {
  local x=$((WIDTH / 2)) y=$((HEIGHT / 2))
  for _ in $(seq 10); do
    xdotool mousemove --window "$window" $x $y click 1
    shoot_until "$1-turned" scrambled changed && break
  done
  shoot_settled "$1-turned"
  xdotool mousemove --window "$window" $x $y click 3
  shoot_until "$1" scrambled same
}
# Where a window manager is running, it reports the active window; the
# wait ends when the panel is, or after 5 s.
panel_is_active() {
  [[ $wm_running -eq 1 ]] || return 0
  for _ in $(seq 50); do
    [[ $(xdotool getactivewindow 2>/dev/null) == "$panel" ]] && return 0
    sleep 0.1
  done
  return 1
}

locate_wine_panel_buttons
eval "$(xdotool getwindowgeometry --shell "$window")"

shoot start
press_panel_button $ScrambleButtonTop
shoot_until scrambled start changed || fail "Scramble changed nothing (scrambled.png)"

press_panel_button $LoadButtonTop
dialog=$(wait_for_new_window '^Open$') || fail "no \"Open\" dialog"
[[ $wm_running -eq 1 ]] && xdotool windowmove --sync "$dialog" 700 0 2>/dev/null
xdotool mousemove --window "$window" 10 $((HEIGHT - 10)) mousedown 1 sleep 0.1 \
  mousemove --window "$window" 300 $((HEIGHT - 60)) sleep 0.1 mouseup 1
xdotool mousemove --window "$window" 20 $((HEIGHT - 10)) click 1 sleep 0.1 key space
press_panel_button $ScrambleButtonTop
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool key Escape
wait_until_hidden "$dialog" || fail "Escape did not close the \"Open\" dialog"
panel_is_active ||
  fail "after the dialog the active window is $(xdotool getactivewindow), not the panel $panel"
turned_and_back after-dialog ||
  fail "input made during the dialog changed the picture after it (after-dialog.png)"
echo "no input reached the windows during the dialog"

# Clicks on Scramble and the rendering window made just before the dialog
# closes, with no pause, are still unread when it goes: they are not taken
# after it either.
press_panel_button $LoadButtonTop
dialog=$(wait_for_new_window '^Open$') || fail "no \"Open\" dialog for the clicks made as it closes"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool mousemove --window "$panel" $((panel_left + 83)) $((panel_top + ScrambleButtonTop + 12)) \
  click 1 mousemove --window "$window" 20 $((HEIGHT - 10)) click 1 key Escape
wait_until_hidden "$dialog" || fail "Escape after the clicks did not close the \"Open\" dialog"
turned_and_back after-late-clicks ||
  fail "clicks made as the dialog closed changed the picture after it (after-late-clicks.png)"
echo "no input made as the dialog closed reached the windows after it"

# The error box of a missing file: the panel is active again after it.
press_panel_button $LoadButtonTop
dialog=$(wait_for_new_window '^Open$') || fail "no \"Open\" dialog the second time"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$(winepath -w "$out/missing.zto" 2>/dev/null)"
xdotool key Return
box=$(wait_for_new_window '^Vozididudira$') || fail "no error box after loading a missing file"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_until_hidden "$box" || fail "the error box stayed open"
panel_is_active ||
  fail "after the error box the active window is $(xdotool getactivewindow), not the panel $panel"
echo "the panel is active again after the dialog and the box"

# Escape on the rendering window ends the program. A click gives it the
# keyboard once the windows take input again, which is a moment after the
# box has gone; until then the click and the key are dropped, so they are
# repeated.
for _ in $(seq 20); do
  xdotool mousemove --window "$window" 20 $((HEIGHT - 10)) click 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool keydown Escape sleep 0.1 keyup Escape
  for _ in $(seq 5); do
    kill -0 "$program_pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
kill -0 "$program_pid" 2>/dev/null && fail "Escape did not end the program"
wait "$program_pid" || fail "exit status $?"
program_pid=""
wineserver -w
echo "ok"
