#!/usr/bin/env bash
# Starts the real program on a virtual display and keeps a screenshot of its main window, of
# both schedule panels and of an open menu for a person to look at: build/test/screenshots/.
# With PICTURE (docs/vantrel.png), the window first shows a few alarms as a person keeps them,
# and that picture of the window alone is written there too, for the README.
# Usage: main_window_screenshot.sh PROGRAM OUTDIR [PICTURE]
source "$(dirname "$0")/xsession.sh"
program=$1 out=$2 picture=${3:-}
mkdir -p "$out"
e2e_start_x

alarms=("DAILY|07:30:AM|/home/anna/Music/wake-up.ogg|/usr/bin/vlc|"
        "DAYS(Mon, Wed, Fri)|06:15:PM|/home/anna/Documents/training.pdf|/usr/bin/evince|"
        "DATES(24/12/2030)|09:00:AM|/home/anna/Pictures/card.png|/usr/bin/eog|"
        "DAILY|10:45:PM|/home/anna/bin/backup.sh|Self|")
# An alarm of the current minute would start at once and put its box over the picture.
not_an_alarm_minute() {
    local now a
    now=$(LC_ALL=C date +%I:%M:%p)
    for a in "${alarms[@]}"; do [[ "$a" != *"|$now|"* ]] || return 1; done
}
if [ -n "$picture" ]; then
    seed=()
    for i in "${!alarms[@]}"; do seed+=("Alarms|$i|$(hexof "${alarms[$i]}")"); done
    e2e_seed_store "${seed[@]}"
    e2e_wait_until 70 not_an_alarm_minute
fi

"$program" >"$E2E_TMP/vantrel.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Vantrel)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq 433 ] || { echo "window is $WIDTH wide, not 433" >&2; exit 1; }
e2e_wait_drawn "$win"
import -window root "$out/main.png"
[ -z "$picture" ] || import -window "$win" "$picture"

menu=$((HEIGHT - 395))  # the client area is 395 high under the menu bar

# The day panel opens at the release of a button on "Select Day\s", the date panel on
# "Select Date\s"; each Ok hides its panel. Each picture is taken once the window shows
# what the click changed.
shown=$(e2e_picture "$win")
xdotool mousemove --window "$win" 110 $((menu + 228)) click 1
e2e_wait_drawn "$win" "$shown"
import -window "$win" "$out/day-panel.png"
day=$(e2e_picture "$win")
xdotool mousemove --window "$win" 373 $((menu + 348)) click 1
xdotool mousemove --window "$win" 40 $((menu + 244)) click 1
e2e_wait_drawn "$win" "$day"
import -window "$win" "$out/date-panel.png"
xdotool mousemove --window "$win" 373 $((menu + 348)) click 1
xdotool mousemove --window "$win" 16 $((menu / 2)) click 1
e2e_wait_until 30 e2e_menu_open "$pid" || { echo "the File menu did not open" >&2; exit 1; }
e2e_wait_drawn root
import -window root "$out/file-menu.png"
xdotool key Escape
echo "screenshots in $out"
