# The icon that an X window carries (_NET_WM_ICON), compared with a picture.
#   source window-icon.sh

# Writes the window's icon of size x size as a PPM on black to standard
# output; nothing when it carries none of that size.
#   window_icon window size
window_icon() {
  xprop -notype -id "$1" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON 2>/dev/null |
    sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n' |
    awk -v want="$2" '
      { n[NR] = $1 }
      END {
        for (i = 1; i + 1 <= NR; i += 2 + n[i] * n[i + 1]) {
          if (n[i] != want || n[i + 1] != want) continue
          printf "P3\n%d %d\n255\n", want, want
          for (p = 0; p < want * want; p++) {
            argb = n[i + 2 + p]; a = int(argb / 16777216) % 256
            r = int(argb / 65536) % 256; g = int(argb / 256) % 256; b = argb % 256
            printf "%d %d %d\n", r * a / 255, g * a / 255, b * a / 255
          }
          exit
        }
      }'
}

# True when the window's icon of the picture's size shows the picture: on
# black, fewer than one pixel in twenty differs by more than a tenth.
#   window_icon_shows window picture.png
window_icon_shows() {
  local size work differing
  size=$(identify -format '%w' "$2")
  work=$(mktemp -d)
  window_icon "$1" "$size" >"$work/icon.ppm"
  convert "$2" -background black -flatten "$work/picture.ppm"
  differing=$(compare -fuzz 10% -metric AE "$work/icon.ppm" "$work/picture.ppm" null: 2>&1 |
    cut -d' ' -f1)
  rm -rf "$work"
  [[ "$differing" =~ ^[0-9]+$ ]] && ((differing * 20 < size * size))
}
