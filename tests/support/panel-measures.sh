# Measures of a screenshot of the control panel, for the resolution tests.
#   source panel-measures.sh

# The height in pixels of the dark text inside the first button ("Load
# Position"). The picture is the panel's client area, 168 x 104 at 96 dpi,
# perhaps with a frame around it of equal width left and right and a caption
# on top; the button's frame is 8,8 151 x 25 at 96 dpi, and the text is
# looked for 4 pixels (at 96 dpi) inside it.
#   caption_text_height picture dpi
caption_text_height() {
  local picture=$1 dpi=$2 width height
  at_dpi() { echo $(($1 * dpi / 96)); }
  width=$(identify -format '%w' "$picture")
  height=$(identify -format '%h' "$picture")
  local client_x=$(((width - $(at_dpi 168)) / 2)) client_y=$((height - $(at_dpi 104)))
  local left=$((client_x + $(at_dpi 12))) top=$((client_y + $(at_dpi 12)))
  convert "$picture" -crop "$(at_dpi 143)x$(at_dpi 17)+$left+$top" +repage -colorspace Gray \
    -threshold 50% -negate -trim -format '%h' info: 2>/dev/null
}

# True when the second text height is between 1.6 and 2.4 times the first.
twice_as_high() {
  (($2 * 10 >= $1 * 16 && $2 * 10 <= $1 * 24))
}
