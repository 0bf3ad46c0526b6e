# Finds the program's two windows, which both carry the title "Vozididudira":
# the rendering window (at least 600 pixels wide) and the smaller control
# panel. Sets render and panel; calls the caller's fail when the program ends
# before they appear or one of them never does.
#   source program-windows.sh; find_program_windows PID
find_program_windows() {
  local pid="$1" id width
  render="" panel=""
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '^Vozididudira$' 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
      if [[ "${width:-0}" -ge 600 ]]; then render=$id; else panel=$id; fi
    done
    [[ -n "$render" && -n "$panel" ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its windows appeared"
    sleep 0.1
  done
  [[ -n "$render" ]] || fail "no rendering window"
  fail "no control panel"
}

# Waits until the process has handled what it was given: its CPU time (and
# its threads') has not moved for two looks 0.15 s apart. A process that is
# gone counts as idle. Goes on after the bound (20 s by default), for the
# step after it to tell.
#   wait_until_idle PID [seconds]
process_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
wait_until_idle() {
  local pid="$1" last now still=0 deadline=$((SECONDS + ${2:-20}))
  last=$(process_ticks "$pid")
  while [[ $SECONDS -lt $deadline ]]; do
    sleep 0.15
    now=$(process_ticks "$pid")
    [[ -z "$now" ]] && return 0
    if [[ "$now" == "$last" ]]; then still=$((still + 1)); else still=0; fi
    [[ $still -ge 2 ]] && return 0
    last=$now
  done
  return 0
}

# Prints the first shown window whose title matches the pattern, other than
# the program's two windows (render and panel, as find_program_windows
# sets them); waits up to 15 s for it.
#   dialog=$(wait_for_new_window PATTERN)
wait_for_new_window() {
  local id
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [[ $id != "$render" && $id != "$panel" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Waits up to 15 s for a window to be hidden or gone.
#   wait_until_hidden WINDOW
wait_until_hidden() {
  for _ in $(seq 150); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  return 1
}

# The control panel's buttons under Wine, by their place in its client
# area: where Wine draws the frame itself (without a window manager, and for
# the tool window under some), it frames the client evenly on three sides
# below the caption. Sets panel_left and panel_top from the panel's frame;
# press_panel_button TOP clicks the button whose top edge is at TOP.
#   locate_wine_panel_buttons
LoadButtonTop=8
SaveButtonTop=40
ScrambleButtonTop=72
locate_wine_panel_buttons() {
  eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/PANEL_/')"
  panel_left=$(((PANEL_WIDTH - 168) / 2))
  panel_top=$((PANEL_HEIGHT - 104 - panel_left))
}
press_panel_button() {
  xdotool mousemove --window "$panel" $((panel_left + 83)) $((panel_top + $1 + 12)) click 1
}

# Whether a window is on the screen: viewable, and not minimised (a window
# manager's WM_STATE Iconic).
managed_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
on_screen() {
  xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && [[ "$(managed_state "$1")" != Iconic ]]
}
not() { ! "$@"; }
# Brings a minimised window back as a task bar or pager does.
restore() { xdotool windowactivate "$1" 2>/dev/null; xdotool windowmap "$1" 2>/dev/null; }

# Writes a launcher that runs the program in a mount namespace of its own,
# where an empty file stands over the GTK 2 library, so that the program
# falls back to FLTK's chooser; prints its path. Fails where no GTK 2
# library is installed to hide.
#   program=$(launcher_without_gtk PROGRAM FOLDER)
launcher_without_gtk() {
  local gtk
  gtk=$(readlink -f "$(ldconfig -p | awk '$1 == "libgtk-x11-2.0.so.0" { print $NF; exit }')")
  [[ -f "$gtk" ]] || return 1
  : >"$2/empty"
  printf '#!/bin/sh\nexec unshare -m sh -c '"'"'mount --bind "$1" "$2" && exec "$3"'"'"' sh %q %q %q\n' \
    "$2/empty" "$gtk" "$1" >"$2/without-gtk.sh"
  chmod +x "$2/without-gtk.sh"
  echo "$2/without-gtk.sh"
}
