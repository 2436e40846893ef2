#!/usr/bin/env bash
# Makes the Windows program's pictures from the program's own drawings (src/qt/resources, drawn
# by vantrel_make_pictures) with ImageMagick: the icon "MAINICON" at the sizes Windows asks for,
# the About picture as a bitmap the program shows without a JPEG decoder, and the browse
# buttons' 16 x 16 folder with its arrow in the 16 colours of the classic palette.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
drawn="$here/../../qt/resources"

convert "$drawn"/vantrel-{16,24,32,48,256}.png "$here/vantrel.ico"
convert "$drawn/about.jpg" -type TrueColor BMP3:"$here/about.bmp"
convert -size 16x16 xc:none \
    -stroke black -fill olive -draw "polygon 1,5 1,14 12,14 12,6 6,6 5,5" \
    -fill yellow -draw "polygon 1,14 4,9 15,9 12,14" \
    -stroke green -fill none -draw "bezier 7,4 8,0 13,0 13,4" \
    -stroke green -fill green -draw "polygon 11,4 15,4 13,7" \
    "$here/folder-arrow.ico"
