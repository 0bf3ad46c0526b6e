#!/bin/bash
# The message soak on the current display: the soak build of the program,
# driven by the input driver. Passes when the driver sent its stream, the
# program ended by itself with its invariants holding, no sanitizer
# reported anything, and, with a GROWTH_MB above 0, its resident set grew by
# no more than that many MB from the first quarter of the run to the end.
#   run-soak.sh PROGRAM DRIVER EVENTS SECONDS SEED FIGURES_FILE [GROWTH_MB]
set -uo pipefail
program="$1" driver="$2" events="$3" seconds="$4" seed="$5" figures="$6" bound_mb="${7:-0}"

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
# The program's resident set in kB, once a second while it runs.
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null
  sleep 1
done >"$folder.memory" &
watcher=$!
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
wait "$watcher"
cat "$log"
reports=$(grep -c -E "ERROR: [A-Za-z]*Sanitizer|runtime error:" "$log")
# Start-up, the first picks and the first file dialog take memory for good;
# what comes after the first quarter of the run must not keep growing.
growth_mb=$(awk '{ kb[NR] = $1 }
  END { base = kb[int(NR / 4) + 1]; top = base
        for (i = int(NR / 4) + 1; i <= NR; i++) if (kb[i] > top) top = kb[i]
        printf "%.1f", (top - base) / 1024 }' "$folder.memory")
rm -rf "$log" "$folder" "$folder.memory"

record "soak: program exit status" "$program_status" "0"
record "soak: sanitizer reports" "$reports" "0"
memory_ok=1
if [[ $bound_mb -gt 0 ]]; then
  record "soak: memory growth after the first quarter (MB)" "$growth_mb" "<= $bound_mb"
  awk -v g="$growth_mb" -v b="$bound_mb" 'BEGIN { exit !(g <= b) }' || memory_ok=0
else
  record "soak: memory growth after the first quarter (MB)" "$growth_mb" ""
fi
[[ $driver_status -eq 0 && $program_status -eq 0 && $reports -eq 0 && $memory_ok -eq 1 ]]
