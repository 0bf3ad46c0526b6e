#!/bin/bash
# The message soak on the current display: the soak build of the program,
# driven by the input driver. Passes when the driver sent its stream, the
# program ended by itself with its invariants holding, and no sanitizer
# reported anything.
#   run-soak.sh PROGRAM DRIVER EVENTS SECONDS SEED FIGURES_FILE
set -uo pipefail
program="$1" driver="$2" events="$3" seconds="$4" seed="$5" figures="$6"

record() {
  echo "figure: $1	$2	$3"
  echo "$1	$2	$3" >>"$figures"
}

# In a folder of its own, where a file dialog opened by chance finds nothing,
# and with a home of its own, where the dialog keeps its settings.
folder=$(mktemp -d)
log="$folder.log"
(cd "$folder" && HOME="$folder" XDG_CONFIG_HOME="$folder/.config" XDG_DATA_HOME="$folder/.local" \
  exec "$program") >"$log" 2>&1 &
pid=$!
"$driver" "$events" "$seconds" "$seed"
driver_status=$?

# The driver has ended the program; one that hangs is ended here.
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { echo "the program did not end"; kill -KILL "$pid"; }
wait "$pid"
program_status=$?
cat "$log"
reports=$(grep -c -E "ERROR: [A-Za-z]*Sanitizer|runtime error:" "$log")
rm -rf "$log" "$folder"

record "soak: program exit status" "$program_status" "0"
record "soak: sanitizer reports" "$reports" "0"
[[ $driver_status -eq 0 && $program_status -eq 0 && $reports -eq 0 ]]
