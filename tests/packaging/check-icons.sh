#!/bin/bash
# The committed icon files are what the icon generator draws from the
# program's mesh today: the SVG byte for byte, every PNG pixel for pixel.
#   check-icons.sh make_icon source-folder work-folder
set -euo pipefail
make_icon=$1
source_dir=$2
work=$3
rm -rf "$work"
"$source_dir/data/icon/make-icons.sh" "$make_icon" "$work" >/dev/null

fail() { echo "check-icons: $*; run data/icon/make-icons.sh and commit the result" >&2; exit 1; }

committed="$source_dir/data/icons"
svg=hicolor/scalable/apps/vozididudira.svg
cmp -s "$committed/$svg" "$work/$svg" || fail "$svg is out of date"
count=0
for png in "$work"/hicolor/*/apps/vozididudira.png; do
  relative=${png#"$work/"}
  [[ -f "$committed/$relative" ]] || fail "$relative is not committed"
  differing=$(compare -metric AE "$committed/$relative" "$png" null: 2>&1 || true)
  [[ "$differing" == 0 ]] || fail "$relative differs in $differing pixels"
  count=$((count + 1))
done
[[ $count -eq 8 ]] || fail "$count PNG sizes instead of 8"
# The Windows icon holds the sizes that Windows shows, each with transparency.
sizes=$(identify -format '%wx%h %A\n' "$committed/vozididudira.ico" | sort -n | tr '\n' ' ')
[[ "$sizes" == "16x16 True 24x24 True 32x32 True 48x48 True 64x64 True 256x256 True " ]] ||
  fail "the Windows icon holds $sizes"
echo "check-icons: ok"
