#!/bin/bash
# start-wm.sh ends when its command ends, and stops its window manager then,
# also one that does not end on SIGTERM, and lets the bus session of one
# end by itself. The window manager, the probe
# window and the tools that look for it are stand-ins found first on PATH:
# the probe counts as managed while it is on the screen.
#   start-wm-test.sh path/to/start-wm.sh
set -uo pipefail
script="$1"
fakes=$(mktemp -d /tmp/start-wm-test.XXXXXX)
trap 'rm -rf "$fakes"' EXIT

cat >"$fakes/openbox" <<FAKE
#!/bin/bash
trap '' TERM
echo \$\$ >"$fakes/wm.pid"
while :; do sleep 0.05; done
FAKE
cat >"$fakes/xmessage" <<FAKE
#!/bin/bash
trap 'rm -f "$fakes/probe"; exit 0' TERM
touch "$fakes/probe"
while :; do sleep 0.05; done
FAKE
printf '#!/bin/sh\n[ -e "%s/probe" ] && echo 1\n' "$fakes" >"$fakes/xdotool"
printf '#!/bin/sh\necho "window state: Normal"\n' >"$fakes/xprop"
chmod +x "$fakes"/*

fail() { echo "FAILED: $*"; exit 1; }

PATH="$fakes:$PATH" timeout -s KILL 30 "$script" openbox -- sh -c 'exit 3'
status=$?
[[ $status -ne 137 ]] || fail "start-wm.sh still waited for its window manager 30 s after the command ended"
[[ $status -eq 3 ]] || fail "start-wm.sh returned $status, not the command's 3"
wm=$(cat "$fakes/wm.pid" 2>/dev/null)
[[ -n "$wm" ]] || fail "the stand-in window manager did not start"
kill -0 "$wm" 2>/dev/null && { kill -KILL "$wm"; fail "the window manager outlived start-wm.sh"; }
# A window manager in a bus session of its own: once it has ended, the
# session (which ends its bus itself then) is left to end on its own; one
# stopped by a signal would leave its bus running.
cat >"$fakes/xfwm4" <<FAKE
#!/bin/bash
trap 'exit 0' TERM
while :; do sleep 0.05; done
FAKE
cat >"$fakes/dbus-run-session" <<FAKE
#!/bin/bash
trap 'touch "$fakes/bus-signalled"; exit 1' TERM
shift  # --
"\$@" &
wait \$!
sleep 0.5  # ends the bus
touch "$fakes/bus-ended"
FAKE
chmod +x "$fakes"/*
PATH="$fakes:$PATH" timeout -s KILL 30 "$script" xfwm4 -- sh -c 'exit 0'
[[ ! -e "$fakes/bus-signalled" ]] || fail "the bus session was stopped by a signal, its bus left running"
[[ -e "$fakes/bus-ended" ]] || fail "the bus session did not end"

echo "start-wm.sh stopped a window manager that ignores SIGTERM, returned the command's status, and let a bus session end its bus"
