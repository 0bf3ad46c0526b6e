#!/bin/bash
# Runs a command on an X server of its own: a fresh Xvfb on a free display
# number, and with --wm an openbox window manager on it. Both are stopped when
# the command ends; the command's exit status is returned. --dpi gives the
# screen the physical size of that resolution (Xvfb's own is 100 dpi). The
# server, the window manager and the command get a parent-death signal, so
# that none of them outlives this script, even when it is killed outright;
# the command's own X clients end with the server.
#   with-xvfb.sh [--wm] [--size WxH] [--dpi N] -- command args...
set -uo pipefail

wm=0
size=1280x1024
dpi=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --wm) wm=1; shift ;;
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
stop_xvfb() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  xvfb=""
}
for attempt in 1 2 3; do
  start_xvfb && break
  echo "with-xvfb.sh: Xvfb ${DISPLAY:-} did not answer (attempt $attempt)" >&2
  stop_xvfb
  [[ $attempt -eq 3 ]] && exit 1
done

wm_pid=""
cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  stop_xvfb
  wait 2>/dev/null
}
trap cleanup EXIT

if [[ $wm -eq 1 ]]; then
  setpriv --pdeathsig KILL openbox --sm-disable &
  wm_pid=$!
  # Openbox announces itself before it manages windows, and a window mapped
  # in between stays unmanaged; its client list comes once it is ready. A
  # test that asked for a window manager does not run without one.
  managing=0
  for _ in $(seq 600); do
    xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -q WINDOW && { managing=1; break; }
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ $managing -eq 1 ]] || { echo "with-xvfb.sh: openbox did not start managing windows" >&2; exit 1; }
fi

setpriv --pdeathsig KILL "$@"
status=$?
if ! kill -0 "$xvfb" 2>/dev/null; then
  wait "$xvfb"
  echo "with-xvfb.sh: Xvfb $DISPLAY ended (status $?) while the command ran" >&2
  xvfb=""
fi
exit $status
