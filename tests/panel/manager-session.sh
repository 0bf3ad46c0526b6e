#!/bin/bash
# What a user sees of the real program under the window manager of DISPLAY
# (or none), with real X input and the X server's own stacking order. Each
# case measures every one of its checks; those named on the command line
# fail the run, the others are reported only (a check a window manager is
# known to fail is measured without failing, until it passes).
#   manager-session.sh program output-folder case check...
# Cases and their checks (those of a window manager's own doing measured
# only where one runs):
#   starts   (five starts)  panel_shown, panel_above, panel_kept_above,
#            skip_taskbar, no_attention_demanded, keyboard_on_render
#   dialogs  (one start)    dialog_above_panel, dialog_keyboard,
#            dialog_no_attention, active_restored, open_input, box_input, keyboard_elsewhere,
#            panel_minimised_alone_back, panel_follows_render
#   fallback_dialog (one start, GTK 2 hidden: FLTK's chooser)
#            dialog_above_panel, dialog_keyboard, dialog_no_attention,
#            active_restored, open_input
# Screenshots, the program's output and a failure's screen go to the
# output folder.
set -uo pipefail
source "$(dirname "$0")/../support/program-windows.sh"
program="$1"
out="$2"
case_name="$3"
shift 3
enforced=" $* "
mkdir -p "$out"
rm -rf "${out:?}"/*

program_pid=""
catcher_pid=""
# Ends the run, with the checks made so far.
fail() {
  print_checks >&2
  give_up "$@"
}
give_up() {
  echo "FAIL ($case_name): $*" >&2
  import -window root "$out/failure.png" 2>/dev/null
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  [[ -n "$catcher_pid" ]] && kill "$catcher_pid" 2>/dev/null
  exit 1
}

# Each check's passes and failures, and the first reason it failed.
declare -A passes=() failures=() reasons=()
checks_in_order=()
# Records a check's outcome: check NAME REASON command args... A check
# that is not enforced looks once where it would wait for its condition
# (wait_for), so that a known fault costs no time.
check() {
  local name="$1" reason="$2"
  shift 2
  if [[ "$enforced" != *" $name "* && "$1" == wait_for ]]; then
    shift
    [[ "$1" =~ ^[0-9]+$ ]] && shift
  fi
  [[ -v "passes[$name]" ]] || { passes[$name]=0; failures[$name]=0; checks_in_order+=("$name"); }
  if "$@"; then
    passes[$name]=$((passes[$name] + 1))
  else
    failures[$name]=$((failures[$name] + 1))
    [[ -v "reasons[$name]" ]] || reasons[$name]="$reason"
    import -window root "$out/failed-$name-${failures[$name]}.png" 2>/dev/null
  fi
}
# Prints a line a check ("check: NAME passed N of M" and the first reason);
# fails where an enforced check failed.
print_checks() {
  local name status=0 runs
  for name in "${checks_in_order[@]}"; do
    runs=$((passes[$name] + failures[$name]))
    if [[ ${failures[$name]} -eq 0 ]]; then
      echo "check: $name passed $runs of $runs"
      [[ "$enforced" == *" $name "* ]] || echo "  (a known fault here, not seen this time)"
      continue
    fi
    echo "check: $name passed ${passes[$name]} of $runs: ${reasons[$name]}"
    if [[ "$enforced" == *" $name "* ]]; then status=1; else echo "  (a known fault here)"; fi
  done
  for name in $enforced; do
    [[ -v "passes[$name]" ]] && continue
    if [[ $window_manager -eq 0 && " ${window_manager_checks[*]} " == *" $name "* ]]; then
      echo "check: $name applies only under a window manager"
    else
      echo "check: $name was not measured"
      status=1
    fi
  done
  return $status
}
report() {
  print_checks || give_up "an enforced check failed"
  echo "ok: $case_name"
}

window_manager=0
# The checks of what a window manager does: the state it keeps, the
# attention it draws, minimising.
window_manager_checks=(panel_kept_above no_attention_demanded dialog_no_attention
  panel_minimised_alone_back panel_follows_render)
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && window_manager=1
root=$(printf '%d' "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")

# Waits up to 10 s (or the seconds given) for a condition.
wait_for() {
  local tries=100
  [[ "$1" =~ ^[0-9]+$ ]] && { tries=$(($1 * 10)); shift; }
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
net_state_has() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "_NET_WM_STATE_$2"; }
lacks_net_state() { ! net_state_has "$@"; }

# The child of the root that holds a window: its frame, or itself.
frame_of() {
  local id="$1" parent
  while :; do
    parent=$(xwininfo -id "$id" -tree 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [[ -n "$parent" ]] || return 1
    parent=$(printf '%d' "$parent")
    [[ $parent -eq $root ]] && { echo "$id"; return 0; }
    id=$parent
  done
}
# Whether the first window's frame is above the second's in the server's
# stacking order (xwininfo lists the root's children top first).
stacked_above() {
  local upper lower id
  upper=$(frame_of "$1") && lower=$(frame_of "$2") || return 1
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    id=$(printf '%d' "$id")
    [[ $id -eq $upper ]] && return 0
    [[ $id -eq $lower ]] && return 1
  done
  return 1
}
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
# The window the window manager reports active, or without one the focus.
active_window() {
  if [[ $window_manager -eq 1 ]]; then xdotool getactivewindow 2>/dev/null; else xdotool getwindowfocus; fi
}
is_active() { [[ $(active_window) == "$1" ]]; }
# Asks the window manager to activate a window (without one, gives it the
# keyboard); a request it does not grant ends within a bound.
activate() {
  timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
}

# Starts the program and finds the rendering window (at least 600 pixels
# wide) and the panel, shown or not: a panel that never appears is a check
# that fails, not the end of the case.
start() {
  "$program" >>"$out/program.log" 2>&1 &
  program_pid=$!
  render="" panel=""
  local id width
  for _ in $(seq 300); do
    for id in $(xdotool search --name '^Vozididudira$' 2>/dev/null); do
      [[ -n "$(xprop -id "$id" WM_CLASS 2>/dev/null | grep =)" ]] || continue
      width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
      if [[ "${width:-0}" -ge 600 ]]; then render=$id; else panel=$id; fi
    done
    [[ -n "$render" && -n "$panel" ]] && on_screen "$render" && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its windows appeared"
    sleep 0.1
  done
  [[ -n "$render" && -n "$panel" ]] || fail "the program's two windows did not appear"
  wait_until_idle "$program_pid"
}
# Escape on the rendering window ends the program: typed to the window that
# has the keyboard, or (force) after activating the rendering window.
ended_by_escape() {
  [[ "${1:-}" == force ]] && activate "$render"
  xdotool keydown Escape sleep 0.1 keyup Escape
  wait_for 5 not kill -0 "$program_pid" 2>/dev/null
}
# Ends the program: gone already, or by Escape, or else by a signal.
stop() {
  if ! kill -0 "$program_pid" 2>/dev/null || ended_by_escape "${1:-}"; then
    wait "$program_pid" || fail "exit status $?"
  else
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  program_pid=""
}

# One start: the panel, and where the keyboard is.
a_start() {
  check panel_shown "the panel is not on the screen" wait_for on_screen "$panel"
  check panel_above "the panel is below the rendering window" \
    wait_for 5 stacked_above "$panel" "$render"
  if [[ $window_manager -eq 1 ]]; then
    check panel_kept_above "the panel has no _NET_WM_STATE_ABOVE" wait_for 5 net_state_has "$panel" ABOVE
    check no_attention_demanded "a window demands attention" no_attention_demanded
  fi
  check skip_taskbar "the panel has no _NET_WM_STATE_SKIP_TASKBAR" \
    wait_for 5 net_state_has "$panel" SKIP_TASKBAR
  check keyboard_on_render "the keyboard is not on the rendering window, or Escape did not end the program" \
    keyboard_on_render
  stop force
}
keyboard_on_render() { wait_for 5 focused "$render" && ended_by_escape; }
no_attention_demanded() { lacks_net_state "$render" DEMANDS_ATTENTION && lacks_net_state "$panel" DEMANDS_ATTENTION; }

# Client windows on the screen: those with a class (icewm names the parts
# of its frames, but gives them none).
visible_windows() { xdotool search --onlyvisible --classname '.+' 2>/dev/null | sort; }
settle() { wait_until_idle "$program_pid"; }
press() {  # a panel button by the centre of its rectangle
  local y
  case "$1" in load) y=20 ;; save) y=52 ;; scramble) y=84 ;; esac
  xdotool mousemove --window "$panel" 83 "$y" click 1
}
# The puzzle in the middle of the rendering window, clear of the panel and
# of the window manager's placement of dialogs once they are gone.
shoot() { import -window "$render" -crop 400x400+200+100 "$out/$1.png"; }
same_picture() { [[ $(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1) -eq 0 ]]; }
new_windows() { comm -13 <(echo "$known") <(visible_windows); }
no_new_windows() { [[ -z "$(new_windows)" ]]; }
# Waits for the one window that has appeared since "known" was taken.
open_dialog() {
  dialog=""
  wait_for 30 one_new_window || fail "no dialog or box appeared after $1"
  dialog=$(new_windows)
  settle
}
one_new_window() { [[ $(new_windows | wc -l) -eq 1 ]]; }
dialog_checks() {
  check dialog_above_panel "the $1 is below the panel" wait_for 5 stacked_above "$dialog" "$panel"
  check dialog_keyboard "the $1 has not the keyboard" wait_for 10 focused "$dialog"
  [[ $window_manager -eq 1 ]] &&
    check dialog_no_attention "the $1 demands attention" lacks_net_state "$dialog" DEMANDS_ATTENTION
}
# Closes the dialog or box with the given key, given the keyboard first. A
# pop-up of the dialog's own takes the key first (GTK's search of the file
# list, which Space typed to the list opens): the key is pressed again
# while the dialog stays.
close_dialog() {
  for _ in 1 2 3; do
    on_screen "$dialog" || break
    activate "$dialog"
    wait_for 5 focused "$dialog"
    xdotool key "$1"
    wait_for 5 not on_screen "$dialog"
  done
  on_screen "$dialog" && fail "the dialog stayed open after $1"
  settle
}
# Clicks on each of the panel's buttons, its access keys, a drag over the
# puzzle and a click on the rendering window, during a dialog; Space on the
# rendering window comes after the check of the windows in between (it may
# close a box that has the keyboard).
input_during_dialog() {
  press load
  press save
  press scramble
  xdotool key alt+r alt+l alt+s
  xdotool mousemove --window "$render" 600 300 mousedown 1 mousemove --window "$render" 650 350 \
    mousemove --window "$render" 700 420 mouseup 1
  xdotool mousemove --window "$render" 10 590 click 1
  settle
}
space_on_render() {
  xdotool key space
  settle
}
# During the dialog: no other window opened, the dialog above the panel and
# the panel above the rendering window.
windows_kept_in_order() {
  [[ "$(new_windows)" == "$dialog" ]] && stacked_above "$dialog" "$panel" &&
    stacked_above "$panel" "$render"
}
# After the dialog: the picture as before it, no window opened, the panel
# above the rendering window; a click handled after the dialog comes after
# whatever input was still queued.
changed_nothing() {
  xdotool mousemove --window "$render" 10 590 click 1
  settle
  shoot after
  same_picture before after && no_new_windows && stacked_above "$panel" "$render"
}
choose_missing_file() {
  xdotool key ctrl+l
  settle
  xdotool type --delay 15 "$out/missing.zto"
  settle
  xdotool key Return
  wait_for 15 not on_screen "$dialog" || fail "the Open dialog stayed open"
  settle
  open_dialog "loading a missing file"
}
# Another program's window with the keyboard: xev, which prints the keys it gets.
keys_reach_catcher() {
  xev -name key-catcher >"$out/catcher.log" 2>&1 &
  catcher_pid=$!
  local catcher
  wait_for 10 catcher_shown || return 1
  catcher=$(xdotool search --onlyvisible --name '^key-catcher$' | head -1)
  activate "$catcher"
  wait_for 10 focused "$catcher" || return 1
  settle
  xdotool key a b c
  wait_for 10 grep -q 'keysym 0x63, c' "$out/catcher.log" && focused "$catcher"
}
catcher_shown() { xdotool search --onlyvisible --name '^key-catcher$' >/dev/null 2>&1; }
end_catcher() {
  kill "$catcher_pid" 2>/dev/null
  wait "$catcher_pid" 2>/dev/null
  catcher_pid=""
  wait_for not catcher_shown
}

# Starts the program, scrambles the puzzle and shoots it: the picture input
# during a dialog is to leave as it is.
start_scrambled() {
  start
  wait_for on_screen "$panel" || fail "the panel is not on the screen"
  press scramble
  settle
  shoot before
  known="$(visible_windows)"
}
# The Open dialog opened by the Load button: its checks, then input during
# it, which is to change nothing then or after it closes.
open_dialog_input_checks() {
  press load
  open_dialog "Load"
  dialog_checks "Open dialog"
  input_during_dialog
  check open_input "during the Open dialog a window opened or the windows changed order" \
    windows_kept_in_order
  space_on_render
  close_dialog Escape
  check open_input "input during the Open dialog changed the picture, opened a window or lowered the panel" \
    changed_nothing
}

dialogs_case() {
  start_scrambled

  activate "$panel"
  wait_for 5 is_active "$panel"
  xdotool key alt+s
  open_dialog "Alt+S"
  dialog_checks "Save As dialog"
  close_dialog Escape
  check active_restored "the panel is not active again after the Save As dialog" \
    wait_for 5 is_active "$panel"

  open_dialog_input_checks

  press load
  open_dialog "Load"
  choose_missing_file
  dialog_checks "error box"
  input_during_dialog
  check box_input "during the error box a window opened or the windows changed order" \
    windows_kept_in_order
  space_on_render
  close_dialog Return
  check box_input "input during the error box changed the picture, opened a window or lowered the panel" \
    changed_nothing

  press load
  open_dialog "Load"
  choose_missing_file
  check keyboard_elsewhere "keys typed to another program did not reach it while the error box was open" \
    keys_reach_catcher
  end_catcher
  close_dialog Return

  if [[ $window_manager -eq 1 ]]; then minimise_checks; fi
  stop force
}

# FLTK's own chooser, where GTK 2 cannot be loaded, as GTK's: opened from
# the active panel it stands above the panel with the keyboard, hands the
# panel back when cancelled, and input during it changes nothing.
fallback_dialog_case() {
  program=$(launcher_without_gtk "$program" "$out") || give_up "no GTK 2 library to hide"
  start_scrambled

  activate "$panel"
  wait_for 5 is_active "$panel"
  xdotool key alt+l
  open_dialog "Alt+L"
  grep -q libgtk-x11 "/proc/$program_pid/maps" && give_up "the program loaded GTK 2"
  dialog_checks "Open dialog"
  close_dialog Escape
  check active_restored "the panel is not active again after the Open dialog" \
    wait_for 5 is_active "$panel"

  open_dialog_input_checks
  stop force
}

# The panel minimised on its own comes back (where the window manager takes
# the rendering window along, both come back with it); the panel goes and
# comes back with the rendering window.
minimise_checks() {
  xdotool windowminimize "$panel"
  wait_for 5 not on_screen "$panel"
  on_screen "$render" || restore "$render"
  check panel_minimised_alone_back "a panel minimised on its own stayed away" wait_for on_screen "$panel"
  wait_for on_screen "$render" || fail "the rendering window stayed away"
  settle
  xdotool windowminimize "$render"
  wait_for not on_screen "$render" || fail "the rendering window was not minimised"
  check panel_follows_render "the panel stayed when the rendering window went" \
    wait_for not on_screen "$panel"
  restore "$render"
  wait_for on_screen "$render" || fail "the rendering window did not come back"
  check panel_follows_render "the panel did not come back with the rendering window" \
    wait_for on_screen "$panel"
  settle
}

case "$case_name" in
  starts) for _ in 1 2 3 4 5; do start; a_start; done ;;
  dialogs) dialogs_case ;;
  fallback_dialog) fallback_dialog_case ;;
  *) fail "unknown case" ;;
esac
report
