#!/bin/bash
# with-xvfb.sh ends when its command ends, and stops its X server then, also
# a server that misses the first SIGTERM (as Xvfb does when the signal comes
# just before it goes back to wait for clients); the command has a home
# folder of its own. The server here is a stand-in found first on PATH, as
# are xdpyinfo and the readiness probe's answer.
#   with-xvfb-test.sh path/to/with-xvfb.sh
set -uo pipefail
script="$1"
fakes=$(mktemp -d /tmp/with-xvfb-test.XXXXXX)
trap 'rm -rf "$fakes"' EXIT

cat >"$fakes/Xvfb" <<FAKE
#!/bin/bash
# The first SIGTERM is lost; a later one ends the server.
trap 'trap "exit 0" TERM' TERM
echo \$\$ >"$fakes/server.pid"
echo 99 >&3
exec 3>&-
while :; do sleep 0.05; done
FAKE
printf '#!/bin/sh\nexit 0\n' >"$fakes/xdpyinfo"
chmod +x "$fakes/Xvfb" "$fakes/xdpyinfo"

fail() { echo "FAILED: $*"; exit 1; }

PATH="$fakes:$PATH" timeout -s KILL 20 "$script" -- sh -c 'exit 3'
status=$?
[[ $status -ne 137 ]] || fail "with-xvfb.sh still waited for its server 20 s after the command ended"
[[ $status -eq 3 ]] || fail "with-xvfb.sh returned $status, not the command's 3"
server=$(cat "$fakes/server.pid" 2>/dev/null)
[[ -n "$server" ]] || fail "the stand-in server did not start"
kill -0 "$server" 2>/dev/null && { kill -KILL "$server"; fail "the server outlived with-xvfb.sh"; }
# The command's home is a folder of its own, gone when the script ends.
PATH="$fakes:$PATH" timeout -s KILL 20 "$script" -- \
  sh -c 'echo "$HOME" >"$1" && touch "$HOME/settings"' sh "$fakes/home"
home=$(cat "$fakes/home" 2>/dev/null)
[[ -n "$home" && "$home" != "$HOME" ]] || fail "the command ran in the home '$home', not one of its own"
[[ ! -e "$home" ]] || fail "the command's home $home outlived with-xvfb.sh"

echo "with-xvfb.sh stopped a server that missed its first SIGTERM, returned the command's status and gave it a home of its own"
