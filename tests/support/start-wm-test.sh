#!/bin/bash
# start-wm.sh ends when its command ends, and stops its window manager then,
# also one that does not end on SIGTERM. The window manager, the probe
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
echo "start-wm.sh stopped a window manager that ignores SIGTERM, and returned the command's status"
