#!/usr/bin/env bash
# The Windows program end to end under Wine, on a virtual display with openbox and trayer: the
# "s" start hidden with the icon docked, a double-click on the icon showing the main window at
# its layout's size with the controls where the layout puts them, an alarm added through the
# window (the file typed, the hour stepped past 12, digits only in the minute), the Options,
# Open with and About windows opened from the menus, Options' box writing and deleting the Run
# key and its missed-alarms hours stored at Exit, a second start showing the first copy's window
# and ending with 0, an alarm stored for the coming minute starting its program once, Exit from
# the tray menu saving the alarms to the registry and ending the program, the end of the
# session saving them too, and an alarm missed while the program was not running starting at
# its next start.
#
# Usage: windows_program_test.sh BUILD_DIR [SHOTS_DIR]   (BUILD_DIR: the mingw-w64 build tree)
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
source "$here/wine_session.sh"

e2e_start_wine

fail() {
    echo "windows_program_test: $*" >&2
    [ -z "$shots" ] || import -window root "$shots/failure.png" || true
    exit 1
}
# A screenshot once the screen holds still: what the last step changed has been drawn.
shot() { [ -z "$shots" ] || { e2e_wait_drawn root && import -window root "$shots/$1.png"; }; }

double_click_icon() {
    # shellcheck disable=SC2046
    xdotool mousemove $(icon_point) click --repeat 2 --delay 80 1
}

store='HKCU\Software\Korvath\Vantrel'
# The stored text of a value of the Alarms key, or nothing.
stored_alarm() {
    "$wine" reg query "$store\\Alarms" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_SZ *//p"
}
# The program ends after what ended it (named in the messages), with 0, the seeded and the
# added alarm stored.
ended_with_both_alarms_stored() {
    e2e_wait_until 60 e2e_ended "$program_pid" || fail "$1 did not end the program"
    wait "$program_pid" || fail "the program ended with a code other than 0 after $1"
    [ "$(stored_alarm 0)" = "$seeded" ] || fail "stored alarm 0 after $1: $(stored_alarm 0)"
    [ "$(stored_alarm 1)" = "$added" ] || fail "stored alarm 1 after $1: $(stored_alarm 1)"
}
run_entry() { "$wine" reg query 'HKCU\SOFTWARE\MICROSOFT\WINDOWS\CURRENTVERSION\run' /v Vantrel >/dev/null 2>&1; }

# Wine's prefix has the class of programs but does not tie the extension to it, as Windows does.
"$wine" reg add 'HKCR\.exe' /ve /t REG_SZ /d exefile /f >/dev/null 2>&1

# ---- An alarm stored for the coming minute -------------------------------------------------
# The test program adds a line to this log at each start.
launches="$E2E_TMP/launches.log"
VANTREL_PROBE_LOG=$(win_path "$launches")
export VANTREL_PROBE_LOG
seeded="DAILY|$(LC_ALL=C date -d '+1 minute' +%I:%M:%p)|$(win_path "$launch_probe")|Self|"
"$wine" reg add "$store\\Alarms" /v 0 /t REG_SZ /d "$seeded" /f >/dev/null 2>&1 ||
    fail "the alarm could not be stored"

# ---- The hidden start ----------------------------------------------------------------------
"$wine" "$program" s </dev/null >"$E2E_TMP/program.log" 2>&1 &
program_pid=$!
e2e_wait_until 60 find_icon || fail "the icon was not docked in the tray"
e2e_wait_until 30 window_is Vantrel 0 || fail "the main window is not there, hidden"
window_is Vantrel 0 || fail "the \"s\" start showed the main window"
shot tray-start

# ---- A double-click shows the main window --------------------------------------------------
double_click_icon
e2e_wait_until 30 window_is Vantrel 1 || fail "a double-click on the icon did not show the window"
e2e_wait_until 30 main_settled || fail "the main window did not settle"
[ "$(window_state Vantrel)" = "1|433|395" ] || fail "main client area: $(window_state Vantrel)"

# The controls of the main window where its layout puts them: ID (table order from 1000),
# left, top, width, height in the client area.
controls=$(probe controls Vantrel)
while read -r id left top width height; do
    grep -q "|$id|$left|$top|$width|$height|1\$" <<<"$controls" ||
        fail "control $id is not at $left,$top ${width}x$height: $(grep "|$id|" <<<"$controls")"
done <<'TABLE'
1000 8 8 417 185
1001 8 200 417 57
1002 8 264 417 73
1003 110 344 75 25
1004 190 344 75 25
1005 270 344 75 25
1006 350 344 75 25
1009 0 376 433 19
1010 16 216 89 17
1011 104 216 81 17
1012 16 232 88 17
1014 224 224 33 21
1015 257 224 17 21
1017 320 224 33 21
1020 376 216 41 17
1021 376 232 41 17
1023 80 280 313 21
1026 80 304 313 21
TABLE
# The day and date panels are there, hidden.
grep -q '^VantrelPanel|1007|8|200|417|169|0$' <<<"$controls" || fail "the date panel"
grep -q '^VantrelPanel|1008|8|200|417|169|0$' <<<"$controls" || fail "the day panel"
shot main-window

# ---- An alarm added through the window -----------------------------------------------------
text_is() { [ "$(probe text Vantrel "$1")" = "$2" ]; }
read -r ox oy <<<"$(probe origin Vantrel)"
added_file="$E2E_TMP/Alarm file.exe"
cp "$probe_exe" "$added_file"
click_at $((ox + 180)) $((oy + 290))  # the file field
xdotool type --delay 20 "$(win_path "$added_file")"
e2e_wait_until 20 text_is 1026 Self || fail "the typed program's application: $(probe text Vantrel 1026)"
# The hour's up arrow past 12 comes round to 01, a step a click.
hour=$(probe text Vantrel 1014)
step=$((10#$hour))
for _ in $(seq 0 $((12 - 10#$hour))); do
    step=$((step % 12 + 1))
    click_at $((ox + 265)) $((oy + 229))
    e2e_wait_until 10 text_is 1014 "$(printf %02d "$step")" ||
        fail "the hour's up arrow gave $(probe text Vantrel 1014), not $step"
done
e2e_wait_until 10 text_is 1014 01 || fail "the hour stepped up from $hour: $(probe text Vantrel 1014)"
# Only the digits of what is typed reach the minute.
click_at $((ox + 336)) $((oy + 234))
xdotool key Home shift+End
xdotool type --delay 50 "3x0"
e2e_wait_until 10 text_is 1017 30 || fail "the minute field took: $(probe text Vantrel 1017)"
# The chosen schedule button and AM or PM, as 1 and 0 of Daily, Days, Date and of AM, PM.
chosen() {
    local ids="1010 1011 1012 1020 1021" out="" id
    for id in $ids; do out+=$(probe checked Vantrel "$id"); done
    echo "${out:0:3} ${out:3}"
}
click_at $((ox + 382)) $((oy + 224))  # AM
e2e_wait_until 10 eval '[ "$(chosen)" = "100 10" ]' || fail "AM chosen shows $(chosen)"
added="DAILY|01:30:AM|$(win_path "$added_file")|Self|"
click_at $((ox + 147)) $((oy + 356))  # Add
e2e_wait_until 10 eval '[ "$(probe rows Vantrel 1000)" = 2 ]' ||
    fail "the list holds $(probe rows Vantrel 1000) rows after Add"
text_is 1023 "" || fail "Add left the file field with: $(probe text Vantrel 1023)"
[ "$(chosen)" = "100 01" ] || fail "Add reset the editor to $(chosen), not Daily and PM alone"
shot after-add

# ---- Edit of the AM row, then Return on the focused Add button -----------------------------
# The list takes the keyboard on a click in its first row; End selects the added row.
click_at $((ox + 60)) $((oy + 38))
xdotool key End
e2e_wait_until 10 eval '[ "$(probe selected Vantrel 1000)" = 1 ]' ||
    fail "End in the list selected row $(probe selected Vantrel 1000)"
click_at $((ox + 227)) $((oy + 356))  # Edit
e2e_wait_until 10 text_is 1023 "$(win_path "$added_file")" || fail "Edit did not load the row"
[ "$(chosen)" = "100 10" ] || fail "Edit of an AM row shows $(chosen)"
# Tab goes from Edit round to Add, the first stop.
xdotool key Tab
e2e_wait_until 10 eval '[ "$(probe focus Vantrel)" = 1003 ]' ||
    fail "Tab from Edit went to $(probe focus Vantrel)"
xdotool key Return
e2e_wait_until 10 text_is 1023 "" || fail "Return on the focused Add button did not add"
[ "$(probe rows Vantrel 1000)" = 2 ] || fail "Add after Edit left $(probe rows Vantrel 1000) rows"
[ "$(chosen)" = "100 01" ] || fail "Add after Edit reset the editor to $(chosen)"

# ---- A Select Day\s alarm, and its deletion twice -------------------------------------------
click_at $((ox + 110)) $((oy + 224))  # Select Day\s: its panel shows on the release
e2e_wait_until 10 eval 'probe controls Vantrel | grep -q "^VantrelPanel|1008|.*|1$"' ||
    fail "the day panel did not show"
click_at $((ox + 142)) $((oy + 280))  # Mon
click_at $((ox + 381)) $((oy + 348))  # Ok
e2e_wait_until 10 eval 'probe controls Vantrel | grep -q "^VantrelPanel|1008|.*|0$"' ||
    fail "Ok did not hide the day panel"
[ "$(chosen)" = "010 01" ] || fail "Select Day\\s chosen shows $(chosen)"
click_at $((ox + 180)) $((oy + 290))
xdotool type --delay 20 "$(win_path "$added_file")"
e2e_wait_until 20 text_is 1026 Self || fail "the typed program's application"
click_at $((ox + 147)) $((oy + 356))  # Add
e2e_wait_until 10 eval '[ "$(probe rows Vantrel 1000)" = 3 ]' || fail "the days alarm was not added"
[ "$(chosen)" = "100 01" ] || fail "Add of a days alarm left $(chosen) chosen"
box_shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null; }
box_gone() { ! box_shown "$1"; }
# A message box of that caption comes, and Return gives its default answer (the box is given
# the keyboard first, wherever the window manager left it).
answer_box() {
    local id
    e2e_wait_until 10 box_shown "$1" || fail "no \"$1\" box"
    id=$(xdotool search --onlyvisible --name "^$1\$" | head -n1) || true
    take_keyboard "$id" || fail "the \"$1\" box did not take the keyboard"
    xdotool key Return
    e2e_wait_until 30 box_gone "$1" || fail "the \"$1\" box stayed"
}
click_at $((ox + 60)) $((oy + 38))
xdotool key End
e2e_wait_until 10 eval '[ "$(probe selected Vantrel 1000)" = 2 ]' || fail "the days row not selected"
click_at $((ox + 307)) $((oy + 356))  # Delete
answer_box Check
e2e_wait_until 10 eval '[ "$(probe rows Vantrel 1000)" = 2 ]' || fail "Delete removed nothing"
[ "$(probe selected Vantrel 1000)" = -1 ] || fail "a row stayed selected after Delete"
click_at $((ox + 307)) $((oy + 356))  # Delete again: nothing is selected
answer_box Error
[ "$(probe rows Vantrel 1000)" = 2 ] || fail "a second Delete removed a row"

# ---- The spinners step on Up and Down with the keyboard ------------------------------------
focus_is() { [ "$(probe focus Vantrel)" = "$1" ]; }
click_at $((ox + 336)) $((oy + 234))  # the minute field
e2e_wait_until 10 focus_is 1017 || fail "a click in the minute field gave it no keyboard"
for _ in $(seq 1 8); do
    was=$(probe focus Vantrel)
    [ "$was" = 1015 ] && break
    xdotool key Tab
    e2e_wait_until 10 eval '! focus_is "$was"' || fail "Tab left the keyboard at $was"
done
[ "$(probe focus Vantrel)" = 1015 ] || fail "Tab never reached the hour's spinner"
hour=$(probe text Vantrel 1014)
xdotool key Up
e2e_wait_until 10 text_is 1014 "$(printf %02d $((10#$hour % 12 + 1)))" ||
    fail "Up on the hour's spinner gave $(probe text Vantrel 1014) from $hour"
xdotool key Down
e2e_wait_until 10 text_is 1014 "$hour" || fail "Down on the hour's spinner gave $(probe text Vantrel 1014)"
# Escape in the window is no command of the window's: the key after it still steps the hour.
xdotool key Escape Up
e2e_wait_until 10 text_is 1014 "$(printf %02d $((10#$hour % 12 + 1)))" ||
    { kill -0 "$program_pid" || fail "Escape ended the program"; fail "Escape took the keyboard away"; }
kill -0 "$program_pid" || fail "Escape ended the program"
xdotool key Down
e2e_wait_until 10 text_is 1014 "$hour" || fail "Down after Escape gave $(probe text Vantrel 1014)"
shot alarm-added

# ---- The menus open the other windows ------------------------------------------------------
# A window opened by the menu keys, which are sent again (after Escape closed a menu left open)
# when they did not reach the menu bar; it is there once the window manager has placed it, so
# that clicks by its origin hit.
open_from_menu() {
    local caption=$1 failure=$2
    shift 2
    for _ in 1 2 3; do
        menu "$@"
        if e2e_wait_until 10 window_is "$caption" 1; then
            e2e_wait_window "$caption" >/dev/null || fail "the $caption window did not settle"
            return 0
        fi
        xdotool key Escape Escape
    done
    fail "$failure"
}
# Every caption that a window shows whole: given room, none draws past its control's edge.
captions_whole() {
    local cut
    cut=$(probe captions "$1" | grep '|cut|') || true
    [ -z "$cut" ] || fail "captions cut in the $1 window: $cut"
}
captions_whole Vantrel
open_from_menu Options "Tools, Options did not open the Options window" F10 Right Down Return
shot options
captions_whole Options
# Its box writes the log-on entry when ticked and deletes it when cleared.
read -r px py <<<"$(probe origin Options)"
click_at $((px + 14)) $((py + 16))
e2e_wait_until 10 run_entry || fail "ticking the box wrote no Run entry"
click_at $((px + 14)) $((py + 16))
e2e_wait_until 10 eval '! run_entry' || fail "clearing the box left the Run entry"
# Missed alarms ticked, their hours typed and stepped with the arrow key: saved at Exit.
click_at $((px + 14)) $((py + 40))
click_at $((px + 34)) $((py + 62))
xdotool key Home shift+End
xdotool type --delay 50 "5"
xdotool key Up
e2e_wait_until 10 eval '[ "$(probe wtext Options 1002)" = 6 ]' ||
    fail "the hours of missed alarms show: $(probe wtext Options 1002)"
shot options-missed
xdotool key Escape
e2e_wait_until 10 window_is Options 0 || fail "Escape left the Options window shown"
open_from_menu "Open with defaults" "Tools, Open with list did not open" F10 Right Down Down Return
shot open-with
captions_whole "Open with defaults"
# A default added, then its extension edited in place: a text with '|' is not taken.
read -r wx wy <<<"$(probe origin "Open with defaults")"
open_with_x=$(e2e_wait_window "Open with defaults") || fail "no X window of the Open-with window"
cell() { probe cell "Open with defaults" 1000 "$1" "$2"; }
click_at $((wx + 100)) $((wy + 170))  # File Extension
xdotool type --delay 50 ".vtl"
click_at $((wx + 260)) $((wy + 170))  # Default, which holds the extension's suggestion
xdotool key Home shift+End
xdotool type --delay 20 'Z:\apps\viewer.exe'
click_at $((wx + 45)) $((wy + 204))  # Add
e2e_wait_until 10 eval '[ "$(cell 0 0)" = .vtl ]' || fail "the default was not added: $(cell 0 0)"
# Whether the row's extension is being edited in place: the edit field is there.
editing() { probe controls "Open with defaults" | grep -q '^Edit|0|'; }
not_editing() { ! editing; }
edit_extension() {
    { take_keyboard "$open_with_x" && e2e_wait_until 30 form_has_keyboard "Open with defaults"; } ||
        fail "the Open-with window did not take the keyboard"
    [ "$(probe edit-cell "Open with defaults" 1000 0)" = 1 ] || fail "no edit of the row in place"
    e2e_wait_until 10 editing || fail "the edit in place did not open"
    xdotool key Home shift+End
    xdotool type --delay 50 "$1"
    xdotool key Return
    e2e_wait_until 10 not_editing || fail "Return did not end the edit in place"
}
edit_extension ".v|l"
[ "$(cell 0 0)" = .vtl ] || fail "an extension edited to hold '|' became: $(cell 0 0)"
edit_extension ".vtx"
e2e_wait_until 10 eval '[ "$(cell 0 0)" = .vtx ]' ||
    fail "the extension edited in place is: $(cell 0 0)"
# Deleted twice: the second Delete finds no row selected.
# The edited row stays selected (a click on it now would edit it again).
[ "$(probe selected "Open with defaults" 1000)" = 0 ] || fail "the edited row is not selected"
click_at $((wx + 125)) $((wy + 204))  # Delete
e2e_wait_until 10 eval '[ "$(probe rows "Open with defaults" 1000)" = 0 ]' ||
    fail "Delete left $(probe rows "Open with defaults" 1000) defaults"
click_at $((wx + 125)) $((wy + 204))
# A window that must not close has no state to wait for: Tab, taken after the click, moves the
# keyboard on from the button only once the click has been taken.
e2e_wait_until 10 eval '[ "$(probe focus "Open with defaults")" = 1007 ]' ||
    fail "Delete did not take the keyboard"
xdotool key Tab
e2e_wait_until 10 eval '[ "$(probe focus "Open with defaults")" != 1007 ]' ||
    { window_is "Open with defaults" 1 || fail "a second Delete closed the window"; fail "Tab did not move on"; }
window_is "Open with defaults" 1 || fail "a second Delete closed the window"
# Its Ok hides it again: it stays on top, and would cover the About window.
click_at $((wx + 349)) $((wy + 244))
e2e_wait_until 10 window_is "Open with defaults" 0 || fail "Ok left the Open-with window shown"
open_from_menu "Open with defaults" "the Open-with window did not open again" F10 Right Down Down Return
# A click on its bare surface gives it the keyboard, wherever the window manager left it.
read -r wx wy <<<"$(probe origin "Open with defaults")"
click_at $((wx + 200)) $((wy + 250))
xdotool key Escape
e2e_wait_until 10 window_is "Open with defaults" 0 || fail "Escape left the Open-with window shown"
open_from_menu About "About did not open the About window" F10 Right Right Return
shot about
captions_whole About
# Escape closes it too; the menu opens it again.
read -r ax ay <<<"$(probe origin About)"
click_at $((ax + 100)) $((ay + 185))
xdotool key Escape
e2e_wait_until 10 window_is About 0 || fail "Escape left the About window shown"
open_from_menu About "About did not open again" F10 Right Right Return

# ---- Hiding takes the open windows along, the second start brings them back ----------------
double_click_icon
e2e_wait_until 30 window_is Vantrel 0 || fail "a double-click did not hide the main window"
window_is About 0 || fail "the About window stayed on screen with the main window hidden"
"$wine" "$program" </dev/null >/dev/null 2>&1 || fail "the second start did not end with 0"
e2e_wait_until 30 window_is Vantrel 1 || fail "the second start did not show the first copy"
window_is About 1 || fail "the About window did not come back with the main window"
kill -0 "$program_pid" || fail "the first copy ended"

# ---- The stored alarm starts its program once ----------------------------------------------
e2e_wait_until 90 e2e_whole_line "$launches" || fail "the alarm due this minute started nothing"
# A second start has no state to wait for: the count is taken once the program has had a few
# seconds to make one.
sleep 3
[ "$(wc -l <"$launches")" = 1 ] || fail "the alarm started its program $(wc -l <"$launches") times"
[ "$(tr -d '\r' <"$launches")" = "\"$(win_path "$launch_probe")\"" ] ||
    fail "the program was started with: $(cat "$launches")"

# ---- An end of the session called off: saved, and the icon stays ---------------------------
"$wine" reg delete "$store\\Alarms" /f >/dev/null 2>&1
probe session-goes-on Vantrel
e2e_wait_until 10 eval '[ "$(stored_alarm 1)" = "$added" ]' ||
    fail "the session's call-off did not save: $(stored_alarm 1)"
# An end that must not come has no state to wait for: the program has answered both messages,
# and the look comes a second after.
sleep 1
kill -0 "$program_pid" || fail "the program ended although the session went on"
find_icon || fail "the icon went with a session that went on"

# ---- Exit from the tray menu ---------------------------------------------------------------
# shellcheck disable=SC2046
xdotool mousemove $(icon_point) click 3
# The menu is open and the program has the keyboard.
menu_ready() {
    e2e_menu_open "$program_pid" &&
        [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$program_pid" ]
}
e2e_wait_until 30 menu_ready || fail "the tray menu did not open with the keyboard"
shot tray-menu
# The last item of the menu is Exit.
xdotool key --delay 150 Up Return
ended_with_both_alarms_stored "Exit from the tray menu"
missed=$("$wine" reg query "$store\\Options" /v MissedAlarms 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *MissedAlarms *REG_SZ *//p')
[ "$missed" = 6 ] || fail "the option of missed alarms stored at Exit: '$missed'"
"$wine" reg query "$store\\State" /v LastCheck >/dev/null 2>&1 || fail "no last check was stored"

# ---- The end of the session saves ----------------------------------------------------------
"$wine" "$program" s </dev/null >/dev/null 2>&1 &
program_pid=$!
e2e_wait_until 60 eval '[ "$(probe rows Vantrel 1000)" = 2 ]' || fail "the alarms were not loaded"
# Taken away behind the program's back: only its save brings them back.
"$wine" reg delete "$store\\Alarms" /f >/dev/null 2>&1
[ -z "$(stored_alarm 0)" ] || fail "the alarms could not be taken away"
timeout 60 "$wine" wineboot -e </dev/null >/dev/null 2>&1 || true
ended_with_both_alarms_stored "the end of the session"

# ---- A missed alarm starts at a late start -------------------------------------------------
# Twenty minutes after the last check, with missed alarms on (six hours, from the Options window
# above): the alarm due ten minutes ago starts once.
: >"$launches"
"$wine" reg delete "$store\\Alarms" /v 1 /f >/dev/null 2>&1 || true
"$wine" reg add "$store\\Alarms" /v 0 /t REG_SZ /f \
    /d "DAILY|$(LC_ALL=C date -d '-10 min' +%I:%M:%p)|$(win_path "$launch_probe")|Self|" >/dev/null
"$wine" reg add "$store\\State" /v LastCheck /t REG_SZ /f \
    /d "$(date -d '-20 min' '+%Y-%m-%d %H:%M')" >/dev/null
"$wine" "$program" s </dev/null >/dev/null 2>&1 &
program_pid=$!
e2e_wait_until 60 test -s "$launches" || fail "the missed alarm started nothing"
timeout 60 "$wine" wineboot -e </dev/null >/dev/null 2>&1 || true
wait "$program_pid" || fail "the end of the session ended the program with $?"
[ "$(wc -l <"$launches")" = 1 ] || fail "the missed alarm started $(wc -l <"$launches") times"
echo "windows_program_test: passed"
