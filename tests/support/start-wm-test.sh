#!/bin/bash
# start-wm.sh ends when its command ends, and stops its window manager then,
# also one that does not end on SIGTERM, and lets the bus session of one
# end by itself. Each manager it knows starts, in a bus session where its
# desktop has one, kwin_x11 told to use X. The window managers, the probe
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
export FAKE_BUS=yes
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


# Every manager by name: "name bus QT_QPA_PLATFORM" as each one starts.
#   name     bus  QT_QPA_PLATFORM
expected="\
openbox  no   -
mutter   yes  -
kwin_x11 yes  xcb
marco    yes  -
muffin   yes  -
xfwm4    yes  -
metacity yes  -
icewm    no   -
fluxbox  no   -"
while read -r wm _ _; do
  cat >"$fakes/$wm" <<FAKE
#!/bin/bash
echo "$wm \${FAKE_BUS:-no} \${QT_QPA_PLATFORM:--}" >"$fakes/started-$wm"
echo \$\$ >"$fakes/pid-$wm"
trap 'exit 0' TERM
while :; do sleep 0.05; done
FAKE
  chmod +x "$fakes/$wm"
  PATH="$fakes:$PATH" timeout -s KILL 30 "$script" "$wm" -- sh -c 'exit 3'
  status=$?
  [[ $status -eq 3 ]] || fail "start-wm.sh $wm returned $status, not the command's 3"
  wm_pid=$(cat "$fakes/pid-$wm" 2>/dev/null)
  [[ -n "$wm_pid" ]] || fail "$wm did not start"
  kill -0 "$wm_pid" 2>/dev/null && { kill -KILL "$wm_pid"; fail "$wm outlived start-wm.sh"; }
done <<<"$expected"
started=$(cat "$fakes"/started-* | sort)
[[ "$started" == "$(tr -s ' ' <<<"$expected" | sort)" ]] ||
  fail "the managers started as:"$'\n'"$started"$'\n'"not as:"$'\n'"$expected"
PATH="$fakes:$PATH" timeout -s KILL 30 "$script" no-such-manager -- true 2>/dev/null
[[ $? -eq 2 ]] || fail "start-wm.sh took an unknown window manager"

echo "start-wm.sh stopped a window manager that ignores SIGTERM, returned the command's status, let a bus session end its bus, and started each manager as its desktop does"
