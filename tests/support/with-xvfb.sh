#!/bin/bash
# Runs a command on an X server of its own: a fresh Xvfb on a free display
# number, and with --wm a window manager on it (start-wm.sh: --wm alone is
# openbox, --wm NAME names one). Both are stopped when the command ends; the
# command's exit status is returned. --dpi gives the screen the physical
# size of that resolution (Xvfb's own is 100 dpi). The
# server, the window manager and the command get a parent-death signal, so
# that none of them outlives this script, even when it is killed outright;
# the command's own X clients end with the server. The command gets a home
# folder of its own, empty at the start and removed at the end: what the
# toolkits keep there (GTK's chooser settings and recently used files, the
# window managers' settings) is neither the user's nor shared with a test
# running at the same time, whose chooser would otherwise start as the last
# one closed. Caches, made to be shared, stay where they were.
#   with-xvfb.sh [--wm [NAME]] [--size WxH] [--dpi N] -- command args...
set -uo pipefail

wm=""
size=1280x1024
dpi=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --wm)
      wm=openbox
      shift
      case "${1:-}" in
        openbox | mutter | kwin_x11 | marco | muffin | xfwm4 | metacity | icewm | fluxbox | none | \
          from-env) wm="$1"; shift ;;
      esac
      ;;
    --size) size="$2"; shift 2 ;;
    --dpi) dpi=(-dpi "$2"); shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

# Xvfb picks a free display number itself (-displayfd) and says which: the
# first whose abstract socket it can bind, which no other server holds, even
# one killed outright (a stale socket file is replaced). Its own output goes
# to this script's standard error, into the test's log. The command starts
# once the server answers a client; a server that died before that is
# started afresh, a few times. -noreset: by default an X server resets
# whenever its last client leaves, and a client that connects meanwhile is
# refused ("Cannot open the X display"), as happened to a program started
# just after a short-lived client such as that first one.
xvfb=""
start_xvfb() {
  local fifo display_number
  fifo=$(mktemp -u /tmp/with-xvfb.XXXXXX)
  mkfifo "$fifo"
  setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 "${size}x24" "${dpi[@]}" -nolisten tcp \
    -noreset +extension GLX 3>"$fifo" &
  xvfb=$!
  # The read ends when Xvfb writes the number, or with an empty one when it
  # exits before that; the bound covers a server that does neither.
  read -r -t 60 display_number <"$fifo"
  rm -f "$fifo"
  [[ -n "$display_number" ]] || return 1
  export DISPLAY=":$display_number"
  for _ in $(seq 400); do
    kill -0 "$xvfb" 2>/dev/null || return 1
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
source "$(dirname "$0")/stop-child.sh"
stop_xvfb() {
  [[ -n "$xvfb" ]] || return 0
  stop_child "$xvfb" "Xvfb ${DISPLAY:-}"
  xvfb=""
}
for attempt in 1 2 3; do
  start_xvfb && break
  echo "with-xvfb.sh: Xvfb ${DISPLAY:-} did not answer (attempt $attempt)" >&2
  stop_xvfb
  [[ $attempt -eq 3 ]] && exit 1
done

home=$(mktemp -d /tmp/with-xvfb-home.XXXXXX)
if [[ -z "${XDG_CACHE_HOME:-}" && -n "${HOME:-}" ]]; then
  export XDG_CACHE_HOME="$HOME/.cache"
fi
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
finish() {
  stop_xvfb
  rm -rf "$home"
}
trap finish EXIT

# A test that asked for a window manager does not run without one:
# start-wm.sh waits until it manages windows, and fails otherwise.
if [[ -n "$wm" ]]; then
  set -- "$(dirname "$0")/start-wm.sh" "$wm" -- "$@"
fi

setpriv --pdeathsig KILL "$@"
status=$?
if ! kill -0 "$xvfb" 2>/dev/null; then
  wait "$xvfb"
  echo "with-xvfb.sh: Xvfb $DISPLAY ended (status $?) while the command ran" >&2
  xvfb=""
fi
exit $status
