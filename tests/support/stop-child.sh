# Sourced by the test scripts that start servers and window managers of
# their own: stops one of the script's children within a bound.
#   stop_child PID WHAT [GRACE]
# WHAT names it in the message if it must be killed; GRACE is how many
# seconds it may take to end on its own first (none by default).
# The child gets SIGTERM again about every 0.2 s until it has ended, as a
# server can miss one that lands just before it goes back to wait for
# clients (Xvfb does: its handler only sets a flag that it reads before that
# wait, so a late signal is seen only when the wait ends, up to ten minutes
# later); after 10 s it is killed outright. It is then reaped.

# Whether a child has ended: gone, or a zombie not yet reaped.
child_ended() {
  local state=""
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat"
  [[ -z "$state" || "$state" == Z ]]
}

stop_child() {
  local pid="$1" what="$2" step=0 deadline
  deadline=$((SECONDS + ${3:-0}))
  while ! child_ended "$pid" && ((SECONDS < deadline)); do sleep 0.025; done
  deadline=$((SECONDS + 10))
  while ! child_ended "$pid" && ((SECONDS < deadline)); do
    ((step++ % 8 == 0)) && kill "$pid" 2>/dev/null
    sleep 0.025
  done
  if ! child_ended "$pid"; then
    echo "$(basename "$0"): $what did not end on SIGTERM; killed" >&2
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
}
