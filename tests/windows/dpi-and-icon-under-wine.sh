#!/bin/bash
# The Windows program under Wine on the X server of DISPLAY: both its windows
# carry the program's icon, and the control panel, whose sizes are given at
# 96 dots per inch, is twice as large at 192 dpi (Wine's LogPixels setting)
# as at 96, its client area and the text of its buttons alike. The program is
# the one cross-build.sh built; screenshots of the panel go to the output
# folder.
#   dpi-and-icon-under-wine.sh source-folder build-folder output-folder
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program-windows.sh"
source "$here/../support/panel-measures.sh"
source "$here/../support/window-icon.sh"
source "$here/wine-prefix.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2
out=$3
mkdir -p "$out"

fail() {
  echo "dpi-and-icon-under-wine: $*" >&2
  [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  wineserver -k 2>/dev/null
  exit 1
}

[[ -f "$build_dir/app/Vozididudira.exe" ]] || fail "no $build_dir/app/Vozididudira.exe: cross-build.sh builds it"

use_wine_prefix "$out" || fail "wineboot failed"

# Starts the program at dpi, and sets panel_width and text_height from the
# panel, whose X window (Wine draws its frame, there being no window
# manager) is the client area with a border of 3 pixels on either side.
measure_at() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "cannot set LogPixels"
  wineserver -w
  timeout 60 wine "$build_dir/app/Vozididudira.exe" >"$out/wine-$1.log" 2>&1 &
  pid=$!
  find_program_windows "$pid"
  # The panel is measured once it is drawn: two looks in a row that agree,
  # with the caption's text on its button.
  local last="" now
  for _ in $(seq 300); do
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    panel_width=$((WIDTH - 6))
    import -window "$panel" "$out/panel-$1.png" 2>/dev/null
    text_height=$(caption_text_height "$out/panel-$1.png" "$1")
    now="$panel_width ${text_height:-0}"
    [[ ${text_height:-0} -gt 0 && "$now" == "$last" ]] && break
    last=$now
    sleep 0.1
  done
  echo "at $1 dpi: panel client width $panel_width, caption text $text_height pixels high"
  for window in "$render" "$panel"; do
    window_icon_shows "$window" "$source_dir/data/icons/hicolor/32x32/apps/vozididudira.png" ||
      fail "window $window does not carry the program's icon"
  done
  kill "$pid" 2>/dev/null
  wineserver -k 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

measure_at 96
width96=$panel_width text96=$text_height
measure_at 192
[[ $width96 -eq 168 ]] || fail "at 96 dpi the panel is $width96 wide, not 168"
[[ $panel_width -eq 336 ]] || fail "at 192 dpi the panel is $panel_width wide, not 336"
twice_as_high "$text96" "$text_height" || fail "the caption text is $text96 and $text_height pixels high"
echo "dpi-and-icon-under-wine: ok"
