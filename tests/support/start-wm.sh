#!/bin/bash
# Runs a command under a window manager on the X server of DISPLAY: starts
# it, waits until it manages windows (a probe window gets WM_STATE, which a
# window manager sets once it has taken a window on), runs the command and
# stops the window manager again. Returns the command's exit status.
#   start-wm.sh NAME -- command args...
# NAME: openbox, mutter (GNOME's, in its X11 mode), kwin_x11 (KDE's),
# marco (MATE's), muffin (Cinnamon's), xfwm4 (Xfce's, which prevents focus
# stealing), metacity (GNOME Flashback's), icewm, fluxbox, none, or
# from-env: the one VOZ_WM names (openbox when it is unset). The managers of
# a desktop run with a D-Bus session bus of their own, as in their
# desktops; kwin_x11 is told to use X (QT_QPA_PLATFORM=xcb), as a KDE
# session on X tells it. The window manager gets a parent-death signal, so
# that it does not outlive this script. openbox's output goes into the
# test's log; that of the others (a D-Bus session's services may hold it
# open for a while; fluxbox tells of every default it takes) only when the
# window manager does not start.
set -uo pipefail

name="$1"
shift
[[ "${1:-}" == "--" ]] && shift
[[ "$name" == from-env ]] && name="${VOZ_WM:-openbox}"

wm_pid=""
bus_pid=""
probe_pid=""
wm_log="${TMPDIR:-/tmp}/start-wm.$$.log"
source "$(dirname "$0")/stop-child.sh"
stop_wm() {
  [[ -n "$probe_pid" ]] && stop_child "$probe_pid" "the probe window"
  # The window manager first, so that the bus session ends with it:
  # dbus-run-session ends its bus once its command has ended, but one
  # stopped by a signal leaves the bus running for good.
  [[ -n "$wm_pid" ]] && stop_child "$wm_pid" "$name"
  [[ -n "$bus_pid" ]] && stop_child "$bus_pid" "the D-Bus session of $name" 5
  rm -f "$wm_log"
}
trap stop_wm EXIT

in_bus_session() {
  # The bus starts services of its own (the accessibility registry, the
  # settings daemon) that may outlive the window manager for a moment; they
  # must not hold the test's output open, so their output goes elsewhere.
  setpriv --pdeathsig KILL dbus-run-session -- setpriv --pdeathsig KILL "$@" \
    >"$wm_log" 2>&1 &
  bus_pid=$!
  for _ in $(seq 200); do
    wm_pid=$(pgrep -P "$bus_pid" -x "$1" | head -1)
    [[ -n "$wm_pid" ]] && return 0
    sleep 0.05
  done
  echo "start-wm.sh: $1 did not start" >&2
  show_wm_log
  exit 1
}
show_wm_log() {
  [[ -s "$wm_log" ]] || return 0
  echo "start-wm.sh: the output of $name:" >&2
  cat "$wm_log" >&2
}
# A window manager that needs no bus, its output kept aside.
on_its_own() {
  setpriv --pdeathsig KILL "$@" >"$wm_log" 2>&1 &
  wm_pid=$!
}

case "$name" in
  openbox)
    setpriv --pdeathsig KILL openbox --sm-disable &
    wm_pid=$!
    ;;
  mutter) in_bus_session mutter --x11 --replace --sm-disable ;;
  xfwm4) in_bus_session xfwm4 --replace ;;
  kwin_x11) QT_QPA_PLATFORM=xcb in_bus_session kwin_x11 --replace ;;
  marco) in_bus_session marco --replace --sm-disable ;;
  muffin) in_bus_session muffin --replace --sm-disable ;;
  metacity) in_bus_session metacity --replace --sm-disable ;;
  icewm) on_its_own icewm ;;
  fluxbox) on_its_own fluxbox ;;
  none) ;;
  *) echo "start-wm.sh: unknown window manager '$name'" >&2; exit 2 ;;
esac

# A window manager announces itself before it manages windows, and a window
# mapped in between stays unmanaged; a probe window shows when it is ready,
# and a probe left unmanaged is replaced by a new one.
probe="wm-probe-$$"
managed() {
  local id
  for id in $(xdotool search --name "^$probe\$" 2>/dev/null); do
    xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' && return 0
  done
  return 1
}
stop_probe() {
  stop_child "$probe_pid" "the probe window"
  probe_pid=""
}
if [[ "$name" != none ]]; then
  ready=0
  for _ in $(seq 15); do
    xmessage -geometry +0+0 -name "$probe" -title "$probe" "$probe" 2>/dev/null &
    probe_pid=$!
    for _ in $(seq 40); do
      managed && { ready=1; break; }
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    stop_probe
    [[ $ready -eq 1 ]] && break
    kill -0 "$wm_pid" 2>/dev/null || break
  done
  if [[ $ready -ne 1 ]]; then
    echo "start-wm.sh: $name does not manage windows" >&2
    show_wm_log
    exit 1
  fi
  # The probe is gone from the screen before the command starts.
  for _ in $(seq 100); do
    xdotool search --name "^$probe\$" >/dev/null 2>&1 || break
    sleep 0.05
  done
fi

setpriv --pdeathsig KILL "$@"
