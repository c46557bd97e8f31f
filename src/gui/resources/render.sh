#!/bin/sh
# Renders the program's pictures from their SVG sources (ImageMagick). The rendered files are
# committed so that building needs no image tools; run this after editing an SVG.
set -e
cd "$(dirname "$0")"
convert -background none printer_picture.svg -strip png32:printer_picture.png
for size in 16 32 48; do
  convert -background none -density $((size * 3)) print_icon.svg -resize ${size}x${size} -strip png32:icon_$size.png
done
convert icon_16.png icon_32.png icon_48.png print.ico
rm -f icon_16.png icon_32.png icon_48.png
