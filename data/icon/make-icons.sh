#!/bin/bash
# Writes the program's icon files with the icon generator (make_icon, built
# with the program): the scalable SVG and the PNGs of the hicolor theme, and
# the Windows icon with the sizes that Windows shows.
#   make-icons.sh MAKE_ICON [OUTPUT-FOLDER]   (default: data/icons beside this)
# The output is committed; the test suite checks that it is up to date.
set -euo pipefail
make_icon=$1
out=${2:-$(cd "$(dirname "$0")/.." && pwd)/icons}
name=vozididudira
png_sizes=(16 22 24 32 48 64 128 256)
ico_sizes=(16 24 32 48 64 256)

mkdir -p "$out/hicolor/scalable/apps"
"$make_icon" svg >"$out/hicolor/scalable/apps/$name.svg"

# PNGs without the time chunks, so that the same drawing gives the same file.
png() { convert "pam:-" -define png:exclude-chunks=date,time -strip "png32:$1"; }
for size in "${png_sizes[@]}"; do
  mkdir -p "$out/hicolor/${size}x${size}/apps"
  "$make_icon" pam "$size" | png "$out/hicolor/${size}x${size}/apps/$name.png"
done

ico_inputs=()
for size in "${ico_sizes[@]}"; do
  ico_inputs+=("$out/hicolor/${size}x${size}/apps/$name.png")
done
convert "${ico_inputs[@]}" "$out/$name.ico"
