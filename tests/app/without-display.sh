#!/bin/bash
# With no X display the program says why on standard error and ends with a
# failure status.
#   without-display.sh program
set -uo pipefail
errors=$(env -u DISPLAY "$1" 2>&1 >/dev/null)
status=$?
echo "$errors"
[[ $status -ne 0 ]] || { echo "without-display: exit status 0" >&2; exit 1; }
grep -q "Unable to create window!" <<<"$errors" || { echo "without-display: no message" >&2; exit 1; }
