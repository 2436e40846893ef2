#!/usr/bin/env bash
# Starts the real program on a virtual display and keeps a screenshot of its main window, of
# both schedule panels and of an open menu for a person to look at: build/test/screenshots/.
# Usage: main_window_screenshot.sh PROGRAM OUTDIR
source "$(dirname "$0")/xsession.sh"
program=$1 out=$2
mkdir -p "$out"
e2e_start_x

"$program" >"$E2E_TMP/vantrel.log" 2>&1 &
E2E_PIDS+=($!)
win=$(e2e_wait_window Vantrel)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq 433 ] || { echo "window is $WIDTH wide, not 433" >&2; exit 1; }
import -window root "$out/main.png"

menu=$((HEIGHT - 395))  # the client area is 395 high under the menu bar

# The day panel opens at the release of a button on "Select Day\s", the date panel on
# "Select Date\s"; each Ok hides its panel.
xdotool mousemove --window "$win" 110 $((menu + 228)) click 1
sleep 0.3
import -window "$win" "$out/day-panel.png"
xdotool mousemove --window "$win" 373 $((menu + 348)) click 1
sleep 0.3
xdotool mousemove --window "$win" 40 $((menu + 244)) click 1
sleep 0.3
import -window "$win" "$out/date-panel.png"
xdotool mousemove --window "$win" 373 $((menu + 348)) click 1
xdotool mousemove --window "$win" 16 $((menu / 2)) click 1
sleep 0.3
import -window root "$out/file-menu.png"
xdotool key Escape
echo "screenshots in $out"
