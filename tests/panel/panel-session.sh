#!/bin/bash
# Works the control panel of the real program as a person would, on the X
# server of DISPLAY (with a window manager): real clicks and keys through
# XTest, typed paths in the file dialogs, screenshots of the rendering window.
# Screenshots and the position files go to the output folder.
#   panel-session.sh program watch_windows output-folder case
# Cases: opens, scramble, access_keys, save_load, cancel, errors, close,
# save_during_turn, dialogs, window_manager, focus_after_dialog,
# hostile_paths, keeps_no_settings, without_gtk,
# size_limit.
set -uo pipefail
source "$(dirname "$0")/../support/program-windows.sh"

program="$1"
watch_windows="$2"
out="$3"
case_name="$4"
mkdir -p "$out"
rm -rf "${out:?}"/*
files="$out/files"
mkdir -p "$files"

program_pid=""
fail() {
  echo "FAIL ($case_name): $*" >&2
  import -window root "$out/failure.png" 2>/dev/null
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  exit 1
}

solved_file() {
  for face in $(seq 1 12); do
    for _ in $(seq 11); do printf "\\x$(printf %02x "$face")"; done
  done
}
solved_file >"$out/solved.bin"

# Top-level windows with a title (the window manager's frames have none).
visible_windows() { xdotool search --onlyvisible --name '.+' 2>/dev/null | sort; }
width_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^WIDTH=//p'; }
height_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p'; }

# As root, a case may run the program in a mount namespace of its own,
# where an overlay takes every change to /etc into a folder of the test's,
# so that the machine's /etc stays as it is whatever the program does
# (an ordinary user may not write there anyway).
own_etc=()
if [[ $(id -u) -eq 0 ]]; then
  mkdir -p "$out/etc-changes" "$out/etc-work"
  own_etc=(unshare --mount --propagation private -- sh -c
    'mount -t overlay overlay -o "lowerdir=/etc,upperdir=$1,workdir=$2" /etc && shift 2 &&
     exec "$@"' sh "$out/etc-changes" "$out/etc-work")
fi
etc_changes() { [[ ! -d "$out/etc-changes" ]] || (cd "$out/etc-changes" && find . -mindepth 1); }

# Starts the program (through the command in launcher, if one is set) and
# finds its two windows by their title and size.
launcher=()
start() {
  "${launcher[@]}" "$program" >"$out/program.log" 2>&1 &
  program_pid=$!
  find_program_windows "$program_pid"
  wait_until_idle "$program_pid"  # the first frames
  known="$(visible_windows)"
}

stop() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program is gone"
  xdotool windowactivate --sync "$render" 2>/dev/null
  xdotool keydown Escape sleep 0.3 keyup Escape
  # Under the sanitizers the leak check at exit takes a while.
  for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "Escape on the rendering window did not end the program"
  wait "$program_pid"
  local status=$?
  program_pid=""
  [[ $status -eq 0 ]] || fail "exit status $status"
}

shoot() { import -window "$render" "$out/$1.png"; }
shoot_panel() { import -window "$panel" "$out/$1.png"; }
pixels_changed() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1; }
# The program has handled the input and presented what it shows after it.
settle() { wait_until_idle "$program_pid"; }

# Client points of the buttons: the centres of their rectangles.
press() {
  local y
  case "$1" in
    load) y=20 ;;
    save) y=52 ;;
    scramble) y=84 ;;
  esac
  xdotool mousemove --window "$panel" 83 "$y" click 1
}

# Waits until the window manager has given window the keyboard, which may
# come well after it is shown on a loaded machine; a key sent before goes
# to the window that had it. Goes on after 20 s, for the step to tell.
wait_for_focus() {
  for _ in $(seq 200); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.1
  done
}

# Waits for a window that is neither the rendering window nor the panel: a
# file dialog or a message box, shown, focused, and done loading (a chooser
# reads its folder) before it takes keys.
wait_for_new_window() {
  dialog=""
  for _ in $(seq 600); do
    dialog=$(comm -13 <(echo "$known") <(visible_windows) | head -1)
    [[ -n "$dialog" ]] && { wait_for_focus "$dialog"; settle; return 0; }
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before a window came after $1"
    sleep 0.1
  done
  fail "no dialog or message box appeared after $1"
}

wait_for_dialog_gone() {
  for _ in $(seq 300); do
    visible_windows | grep -qx "$dialog" || { settle; return 0; }
    sleep 0.1
  done
  fail "the dialog stayed open after $1"
}

# Return in the reopened Open dialog takes the file it was given once the
# chooser has read its folder and selected it, which a loaded machine can
# delay past the moment the program looks idle; a Return that came before
# does nothing, so Return goes again, to the dialog alone, while it stays.
return_in_open_dialog() {
  xdotool key Return
  for tick in $(seq 300); do
    visible_windows | grep -qx "$dialog" || { settle; return 0; }
    [[ $((tick % 10)) -eq 0 ]] && xdotool key --window "$dialog" Return
    sleep 0.1
  done
  fail "the dialog stayed open after Return in the reopened Open dialog"
}

# Opens the Open and the Save As dialog in turn, each under its title, and
# cancels each with Escape.
cancel_both_dialogs() {
  local button title
  for button in load save; do
    press "$button"
    wait_for_new_window "$button"
    title=$(xdotool getwindowname "$dialog")
    [[ $title == "$([[ $button == load ]] && echo Open || echo 'Save As')" ]] ||
      fail "the dialog of $button is titled '$title'"
    xdotool key Escape
    wait_for_dialog_gone "Escape"
  done
}

# Whether GTK's completion list is on the screen: a window of its own that
# the window manager does not manage (override-redirect), shown only while
# the chooser is open.
completion_list_shown() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null |
      awk '/Map State: IsViewable/ { v = 1 } /Override Redirect State: yes/ { o = 1 }
           END { exit !(v && o) }' && return 0
  done
  return 1
}

# Types a full path into the GTK chooser's location field and accepts it.
# GTK may show its completion list under the field once the typing has
# settled, and a Return then only closes the list: Return is pressed again
# while the list is up. (Pressed again on a guess, a second Return could
# close the message box that the first one opens.)
choose_path() {
  xdotool key ctrl+l
  settle
  xdotool key ctrl+a
  xdotool type --delay "${type_delay:-15}" "$1"
  settle
  xdotool key Return
  for _ in $(seq 300); do
    visible_windows | grep -qx "$dialog" || { settle; return 0; }
    completion_list_shown && { xdotool key Return; settle; }
    sleep 0.1
  done
  local title focus
  title=$(xdotool getwindowname "$dialog" 2>/dev/null)
  focus=$(xdotool getwindowfocus 2>/dev/null)
  fail "the dialog $dialog ('$title') stayed open after typing $1; the keyboard was on $focus"
}

save_as() { press save; wait_for_new_window "Save"; choose_path "$1"; }
load_from() { press load; wait_for_new_window "Load"; choose_path "$1"; }

same_bytes() { cmp -s "$1" "$2"; }

case "$case_name" in
  opens)
    start
    [[ $(width_of "$panel") -eq 168 && $(height_of "$panel") -eq 104 ]] ||
      fail "panel client area $(width_of "$panel")x$(height_of "$panel"), not 168x104"
    xprop -id "$panel" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
      fail "the panel is not kept above: $(xprop -id "$panel" _NET_WM_STATE)"
    shoot_panel panel
    # Each button shows a dark caption on the light button face.
    for y in 20 52 84; do
      dark=$(convert "$out/panel.png" -crop 140x12+14+$((y - 6)) -threshold 40% -negate \
        -format '%[fx:int(mean*w*h)]' info:)
      [[ "$dark" -gt 30 ]] || fail "no caption on the button at y=$y (panel.png)"
    done
    # Escape on the panel leaves the program and the panel alone.
    xdotool windowactivate --sync "$panel" 2>/dev/null
    xdotool key Escape
    settle
    visible_windows | grep -qx "$panel" || fail "Escape on the panel hid it"
    stop
    ;;

  scramble)
    start
    shoot start
    press scramble
    settle
    shoot scrambled
    [[ $(pixels_changed start scrambled) -gt 1000 ]] || fail "Scramble did not change the picture"
    stop
    start
    press scramble
    settle
    shoot scrambled-again
    [[ $(pixels_changed scrambled scrambled-again) -eq 0 ]] ||
      fail "a second run scrambled differently (scrambled.png, scrambled-again.png)"
    stop
    ;;

  access_keys)  # and the tab order
    start
    shoot start
    xdotool windowactivate --sync "$panel" 2>/dev/null
    xdotool key alt+r
    settle
    shoot scrambled
    [[ $(pixels_changed start scrambled) -gt 1000 ]] || fail "Alt+R did not scramble"
    for key in alt+l alt+s l; do
      xdotool windowactivate --sync "$panel" 2>/dev/null
      xdotool key "$key"
      wait_for_new_window "$key"
      xdotool key Escape
      wait_for_dialog_gone "Escape"
    done
    [[ $(comm -13 <(echo "$known") <(visible_windows) | wc -l) -eq 0 ]] ||
      fail "a dialog opened again: one key pressed its button twice"
    stop
    # One Alt+R scrambles as one click does.
    start
    press scramble
    settle
    shoot clicked
    [[ $(pixels_changed scrambled clicked) -eq 0 ]] || fail "Alt+R and a click scrambled differently"
    stop
    # Tab order: Load Position, Save Position, Scramble; space and Return
    # press the button with the focus.
    for press in space Return; do
      start
      xdotool windowactivate --sync "$panel" 2>/dev/null
      xdotool key Tab Tab "$press"
      settle
      shoot "tabbed-$press"
      [[ $(pixels_changed scrambled "tabbed-$press") -eq 0 ]] ||
        fail "Tab, Tab, $press did not press Scramble"
      stop
    done
    ;;

  save_load)
    start
    shoot start
    save_as "$files/solved.zto"
    same_bytes "$files/solved.zto" "$out/solved.bin" || fail "solved.zto is not the solved position"
    press scramble
    settle
    shoot scrambled
    # A name without extension gets ".zto" while the Zanto entry is selected.
    save_as "$files/scrambled"
    [[ -f "$files/scrambled.zto" ]] || fail "no scrambled.zto: $(ls "$files")"
    [[ $(stat -c %s "$files/scrambled.zto") -eq 132 ]] || fail "scrambled.zto is not 132 bytes"
    load_from "$files/solved.zto"
    settle
    shoot loaded-solved
    [[ $(pixels_changed start loaded-solved) -eq 0 ]] || fail "loading solved.zto did not show it"
    load_from "$files/scrambled.zto"
    settle
    shoot loaded-scrambled
    [[ $(pixels_changed scrambled loaded-scrambled) -eq 0 ]] || fail "loading scrambled.zto did not show it"
    # Saving onto an existing file replaces it without a question.
    save_as "$files/solved.zto"
    same_bytes "$files/solved.zto" "$files/scrambled.zto" || fail "solved.zto was not replaced"
    [[ $(ls -A "$files" | wc -l) -eq 2 ]] || fail "stray files: $(ls -A "$files")"
    stop
    ;;

  cancel)
    solved_file >"$files/kept.zto"
    touch -d '2001-01-01' "$files/kept.zto"
    before=$(stat -c '%Y %i %s' "$files/kept.zto")
    start
    press scramble
    settle
    shoot scrambled
    cancel_both_dialogs
    settle
    shoot after-cancel
    [[ $(pixels_changed scrambled after-cancel) -eq 0 ]] || fail "a cancelled dialog changed the position"
    [[ $(stat -c '%Y %i %s' "$files/kept.zto") == "$before" ]] || fail "a cancelled dialog touched kept.zto"
    [[ $(ls -A "$files") == kept.zto ]] || fail "a cancelled dialog made files: $(ls -A "$files")"
    stop
    ;;

  errors)
    head -c 50 "$out/solved.bin" >"$files/short.zto"
    start
    press scramble
    settle
    shoot scrambled
    i=0
    for path in "$files/missing.zto" "$files/short.zto"; do
      load_from "$path"
      wait_for_new_window "loading $path"
      [[ $(xdotool getwindowname "$dialog") == Vozididudira ]] ||
        fail "the error box is captioned '$(xdotool getwindowname "$dialog")'"
      import -window "$dialog" "$out/error-box-$i.png"
      xdotool key Return
      wait_for_dialog_gone "Return on the error box"
      i=$((i + 1))
    done
    settle
    shoot after-errors
    [[ $(pixels_changed scrambled after-errors) -eq 0 ]] || fail "a failed load changed the position"
    stop
    ;;

  close)
    start
    # Alt+F4 on the panel, and the window manager's close of it, are refused.
    xdotool windowactivate --sync "$panel" 2>/dev/null
    xdotool key alt+F4
    settle
    visible_windows | grep -qx "$panel" || fail "Alt+F4 closed the panel"
    kill -0 "$program_pid" 2>/dev/null || fail "Alt+F4 on the panel ended the program"
    # Closing the rendering window ends the program with status 0, and the
    # panel stays until then: it goes only after the rendering window.
    "$watch_windows" 30 "$render" "$panel" >"$out/windows.log" &
    watcher=$!
    for _ in $(seq 50); do grep -q watching "$out/windows.log" && break; sleep 0.1; done
    xdotool windowactivate --sync "$render" 2>/dev/null
    xdotool key alt+F4
    for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "closing the rendering window did not end the program"
    wait "$program_pid"
    status=$?
    program_pid=""
    [[ $status -eq 0 ]] || fail "exit status $status after closing the rendering window"
    wait "$watcher" || fail "the windows were not destroyed: $(cat "$out/windows.log")"
    [[ $(grep -m1 '^unmap' "$out/windows.log") == "unmap $render" ]] ||
      fail "the panel went before the rendering window: $(cat "$out/windows.log")"
    ;;

  save_during_turn)
    start
    shoot start
    # A turn takes 12 frames; the save starts well inside them.
    xdotool mousemove --window "$render" 400 300 click 1 \
      mousemove --window "$panel" 83 52 click 1
    wait_for_new_window "Save during a turn"
    choose_path "$files/during-turn.zto"
    same_bytes "$files/during-turn.zto" "$out/solved.bin" ||
      fail "the save during a turn did not write the position before the turn"
    settle
    shoot after-turn
    # The turn went on after the dialog, so it was under way during the save.
    [[ $(pixels_changed start after-turn) -gt 1000 ]] || fail "the click on face 7 did not turn it"
    stop
    ;;

  dialogs)  # each dialog reopens with its own last choice, under the platform's titles
    solved_file >"$files/a0.zto"  # first in the folder: what Return took before
    start
    press scramble
    settle
    save_as "$files/b.zto"
    press scramble
    settle
    shoot scrambled-again
    press save
    wait_for_new_window "Save"
    [[ $(xdotool getwindowname "$dialog") == "Save As" ]] ||
      fail "the save dialog is titled '$(xdotool getwindowname "$dialog")'"
    import -window "$dialog" "$out/save-dialog.png"
    xdotool key Return
    wait_for_dialog_gone "Return in the reopened Save dialog"
    [[ $(ls -A "$files" | tr '\n' ' ') == "a0.zto b.zto " ]] || fail "files: $(ls -A "$files")"
    load_from "$files/b.zto"
    settle
    shoot loaded
    [[ $(pixels_changed scrambled-again loaded) -eq 0 ]] || fail "Return in the Save dialog did not save b.zto again"
    press scramble
    settle
    press load
    wait_for_new_window "Load"
    [[ $(xdotool getwindowname "$dialog") == Open ]] ||
      fail "the open dialog is titled '$(xdotool getwindowname "$dialog")'"
    import -window "$dialog" "$out/open-dialog.png"
    return_in_open_dialog
    settle
    shoot loaded-again
    [[ $(pixels_changed loaded loaded-again) -eq 0 ]] || fail "Return in the reopened Open dialog did not load b.zto"
    stop
    ;;

  window_manager)  # the panel is a utility window of the rendering window, never lost
    start
    [[ $(xprop -id "$panel" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$render")" ]] ||
      fail "the panel is not transient for the rendering window: $(xprop -id "$panel" WM_TRANSIENT_FOR)"
    xprop -id "$panel" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY ||
      fail "the panel is not a utility window: $(xprop -id "$panel" _NET_WM_WINDOW_TYPE)"
    xprop -id "$panel" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
      fail "the panel is in the task bar: $(xprop -id "$panel" _NET_WM_STATE)"
    viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
    await_panel() {
      for _ in $(seq 200); do viewable "$panel" && { settle; return 0; }; sleep 0.1; done
      fail "the panel did not come back $1"
    }
    xdotool windowminimize --sync "$panel" 2>/dev/null
    settle
    xdotool windowactivate --sync "$render" 2>/dev/null
    await_panel "when the rendering window was activated"
    xdotool windowminimize --sync "$render" 2>/dev/null
    settle
    viewable "$render" && fail "the rendering window did not minimise"
    xdotool windowactivate --sync "$render" 2>/dev/null
    await_panel "when the rendering window was restored"
    # As small as the window manager allows, not 100 x 100.
    xdotool windowsize --sync "$render" 40 30 2>/dev/null
    settle
    [[ $(width_of "$render") -lt 100 && $(height_of "$render") -lt 100 ]] ||
      fail "the rendering window stays $(width_of "$render")x$(height_of "$render")"
    stop
    ;;

  focus_after_dialog)  # the focus goes back to the window the window manager activated
    start
    xdotool mousemove --window "$render" 10 590 click 1
    settle
    xdotool windowactivate --sync "$panel" 2>/dev/null
    settle
    xdotool key alt+l
    wait_for_new_window "Alt+L"
    xdotool key Escape
    wait_for_dialog_gone "Escape"
    settle
    [[ $(xdotool getactivewindow) == "$panel" ]] ||
      fail "after the dialog the active window is $(xdotool getactivewindow), not the panel $panel"
    stop
    ;;

  hostile_paths)  # a FIFO and a path too long for the dialog, typed into the dialogs
    mkfifo "$files/pipe.zto"
    start
    press scramble
    settle
    shoot scrambled
    for chosen_by in load_from save_as; do
      "$chosen_by" "$files/pipe.zto"
      wait_for_new_window "$chosen_by a FIFO"
      import -window "$dialog" "$out/fifo-$chosen_by.png"
      xdotool key Return
      wait_for_dialog_gone "Return on the error box"
    done
    [[ -p "$files/pipe.zto" ]] || fail "the FIFO is no longer one"
    settle
    shoot after-fifo
    [[ $(pixels_changed scrambled after-fifo) -eq 0 ]] || fail "the FIFO changed the position"
    # 2,100 bytes, below folders that exist: longer than the dialog takes.
    long="$files"
    while [[ ${#long} -lt 2100 ]]; do long="$long/$(printf 'd%.0s' $(seq 200))"; done
    mkdir -p "$long"
    long="$long/x.zto"
    cp "$out/solved.bin" "$long"
    type_delay=2 load_from "$long"
    wait_for_new_window "loading a path of ${#long} bytes"
    import -window "$dialog" "$out/long-path-box.png"
    xdotool key Return
    wait_for_dialog_gone "Return on the error box"
    press load  # opens again, without the long name
    wait_for_new_window "Load after the long path"
    xdotool key Escape
    wait_for_dialog_gone "Escape"
    settle
    shoot after-long-path
    [[ $(pixels_changed scrambled after-long-path) -eq 0 ]] || fail "the long path changed the position"
    stop
    ;;

  keeps_no_settings)  # nothing of the program's or its toolkit's in the home or /etc
    export HOME="$out/home"
    mkdir -p "$HOME"
    launcher=("${own_etc[@]}")
    start
    xdotool windowactivate --sync "$panel" 2>/dev/null
    xdotool key Tab Tab  # each button drawn with the focus
    cancel_both_dialogs
    stop
    # GTK's chooser keeps its own state, as the platform's dialogs do.
    kept=$(cd "$HOME" && find . -type f ! -path './.config/gtk-2.0/*' ! -path './.local/share/*' | sort)
    [[ -z "$kept" ]] || fail "the program left settings in the home folder: $kept"
    [[ -z "$(etc_changes)" ]] || fail "the program changed /etc: $(etc_changes)"
    ;;

  size_limit)  # a file-size limit of 0 ends nothing: a save says it failed
    export HOME="$out/home"
    mkdir -p "$HOME"
    launcher=(prlimit --fsize=0 -- "${own_etc[@]}")
    start
    cancel_both_dialogs  # GTK writes its chooser's state as a dialog closes
    save_as "$files/limited.zto"
    wait_for_new_window "a save past the file-size limit"
    import -window "$dialog" "$out/size-limit-box.png"
    xdotool key Return
    wait_for_dialog_gone "Return on the error box"
    [[ -z $(ls -A "$files") ]] || fail "the failed save left files: $(ls -A "$files")"
    left=$(cd "$HOME" && find . -type f -name '*.ini.*')
    [[ -z "$left" ]] || fail "a file was left half written: $left"
    stop
    ;;

  without_gtk)  # FLTK's own chooser serves where GTK 2 cannot be loaded
    program=$(launcher_without_gtk "$program" "$out") || fail "no GTK 2 library to hide"
    export HOME="$out/home"
    mkdir -p "$HOME"
    start
    cancel_both_dialogs
    grep -q libgtk-x11 "/proc/$program_pid/maps" && fail "the program loaded GTK 2"
    [[ -z $(ls -A "$files") ]] || fail "a cancelled dialog made files: $(ls -A "$files")"
    stop
    # Unlike GTK's, the toolkit's chooser keeps nothing.
    kept=$(cd "$HOME" && find . -mindepth 1 | sort)
    [[ -z "$kept" ]] || fail "the toolkit's chooser left files in the home folder: $kept"
    # Nor, run without a home, under /etc.
    launcher=(env -u HOME "${own_etc[@]}")
    start
    cancel_both_dialogs
    stop
    [[ -z "$(etc_changes)" ]] || fail "the toolkit's chooser changed /etc: $(etc_changes)"
    ;;

  *) fail "unknown case" ;;
esac
echo "ok: $case_name"
