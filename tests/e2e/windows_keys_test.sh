#!/usr/bin/env bash
# The Windows program under Wine, on a virtual display, by the keyboard as a person without a
# mouse uses it: Tab stops once in a radio group, at its chosen button; text pasted into the
# hour and minute fields in every way (Ctrl+V, Shift+Insert, the context menu, WM_PASTE) keeps
# only its digits; the arrows choose within the AM/PM and the schedule groups, and a choice by
# keys (arrows, Space) opens the day or date panel as a click does, with the keyboard in the
# panel; the alarm so made is added and, at Exit, stored as chosen. After the Open-with window's
# "Duplicates not allowed" box the keyboard is the Open-with window's again. The tray menu,
# opened while the program is hidden, takes Escape, Down and Return.
#
# Usage: windows_keys_test.sh BUILD_DIR [SHOTS_DIR]   (BUILD_DIR: the mingw-w64 build tree)
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
source "$here/wine_session.sh"

e2e_start_wine

fail() {
    echo "windows_keys_test: $*" >&2
    [ -z "$shots" ] || import -window root "$shots/keys-failure.png" || true
    exit 1
}
shot() { [ -z "$shots" ] || import -window root "$shots/keys-$1.png"; }

store='HKCU\Software\Korvath\Vantrel'
stored_alarm() {
    "$wine" reg query "$store\\Alarms" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_SZ *//p"
}
text_is() { [ "$(probe text "$1" "$2")" = "$3" ]; }
focus_is() { [ "$(probe focus "$1")" = "$2" ]; }
foreground_is() { [ "$(probe foreground)" = "VantrelForm|$1" ]; }
# The X window with the keyboard is one of the program's windows (named so).
keyboard_on() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
# Presses the key (Tab unless another is given) until that control of the window has the
# keyboard, each press waited for.
key_to() {
    local caption=$1 id=$2 key=${3:-Tab} before
    for _ in $(seq 1 30); do
        before=$(probe focus "$caption")
        [ "$before" = "$id" ] && return 0
        xdotool key "$key"
        e2e_wait_until 10 eval '! focus_is "$caption" "$before"' || return 1
    done
    return 1
}
# The chosen schedule button and AM or PM, as 1 and 0 of Daily, Days, Date and of AM, PM.
chosen() {
    local out="" id
    for id in 1010 1011 1012 1020 1021; do out+=$(probe checked Vantrel "$id"); done
    echo "${out:0:3} ${out:3}"
}
chosen_is() { [ "$(chosen)" = "$1" ]; }
# Whether the day panel (1008) or the date panel (1007) is shown.
panel_shown() { probe controls Vantrel | grep -q "^VantrelPanel|$1|.*|1\$"; }
panel_hidden() { probe controls Vantrel | grep -q "^VantrelPanel|$1|.*|0\$"; }
menu_is() { [ "$(probe menu)" = "$1" ]; }
box_shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Wine's prefix has the class of programs but does not tie the extension to it, as Windows does.
"$wine" reg add 'HKCR\.exe' /ve /t REG_SZ /d exefile /f >/dev/null 2>&1

"$wine" "$program" </dev/null >"$E2E_TMP/program.log" 2>&1 &
program_pid=$!
e2e_wait_until 60 window_is Vantrel 1 || fail "the main window did not show"
e2e_wait_until 30 eval 'foreground_is Vantrel && keyboard_on Vantrel' ||
    fail "the main window did not get the keyboard: $(probe foreground)"

# ---- Tab stops once in a radio group, at its chosen button ---------------------------------------
key_to Vantrel 1010 || fail "Tab never reached Daily, the chosen schedule"
xdotool key Tab
e2e_wait_until 10 eval '! focus_is Vantrel 1010' || fail "Tab did not leave Daily"
focus_is Vantrel 1014 || fail "Tab from Daily went to $(probe focus Vantrel), not to the hour field"

# ---- Pasted text keeps only its digits, whichever way it is pasted -----------------------------
key_to Vantrel 1014 || fail "Tab never reached the hour field"
for way in ctrl+v shift+Insert menu message; do
    xdotool key Home shift+End Delete
    e2e_wait_until 10 text_is Vantrel 1014 "" || fail "the hour field was not emptied before $way"
    probe clipboard "ab-1" || fail "the clipboard could not be set"
    case $way in
        menu)
            xdotool key shift+F10
            e2e_wait_until 10 menu_is 1 || fail "Shift+F10 opened no context menu"
            xdotool key p
            ;;
        message) probe paste Vantrel 1014 ;;
        *) xdotool key "$way" ;;
    esac
    e2e_wait_until 10 eval '! text_is Vantrel 1014 ""' || fail "$way pasted nothing"
    [ "$(probe text Vantrel 1014)" = 1 ] || fail "$way pasted \"$(probe text Vantrel 1014)\""
done
xdotool key Home shift+End
xdotool type --delay 50 "07"
e2e_wait_until 10 text_is Vantrel 1014 07 || fail "the hour field took: $(probe text Vantrel 1014)"
key_to Vantrel 1017 || fail "Tab never reached the minute field"
xdotool key Home shift+End Delete
probe clipboard "3x0"
xdotool key shift+Insert
e2e_wait_until 10 text_is Vantrel 1017 30 || fail "the minute field took: $(probe text Vantrel 1017)"

# ---- The arrows choose AM or PM --------------------------------------------------------------
# Only the chosen button of a group is a stop of Tab; the pre-fill chose by the clock.
if chosen_is "100 10"; then ampm=1020; else ampm=1021; fi
key_to Vantrel "$ampm" || fail "Tab never reached the chosen one of AM and PM"
if [ "$ampm" = 1020 ]; then
    xdotool key Down
    e2e_wait_until 10 eval 'chosen_is "100 01" && focus_is Vantrel 1021' ||
        fail "Down on AM gave $(chosen), the keyboard on $(probe focus Vantrel)"
fi
xdotool key Up
e2e_wait_until 10 eval 'chosen_is "100 10" && focus_is Vantrel 1020' ||
    fail "Up on PM gave $(chosen), the keyboard on $(probe focus Vantrel)"
# Past the group's edge the arrow does nothing.
xdotool key Up
xdotool key Left
e2e_wait_until 10 eval 'chosen_is "100 10" && focus_is Vantrel 1020' ||
    fail "an arrow past AM gave $(chosen)"

# ---- The arrows and Space choose the schedule, as a click does -------------------------------
key_to Vantrel 1010 || fail "Tab never reached Daily"
xdotool key Right
e2e_wait_until 10 eval 'chosen_is "010 10" && panel_shown 1008 && focus_is Vantrel 1028' ||
    fail "Right on Daily gave $(chosen), the keyboard on $(probe focus Vantrel)"
shot day-panel
key_to Vantrel 1029 || fail "Tab never reached Monday"
xdotool key space
e2e_wait_until 10 eval '[ "$(probe checked Vantrel 1029)" = 1 ]' || fail "Space did not tick Monday"
key_to Vantrel 1036 || fail "Tab never reached the day panel's Ok"
xdotool key Return
e2e_wait_until 10 panel_hidden 1008 || fail "Return on Ok left the day panel shown"
key_to Vantrel 1011 || fail "Tab never reached Select Day\\s"
xdotool key Down
e2e_wait_until 10 eval 'chosen_is "001 10" && panel_shown 1007 && focus_is Vantrel 1037' ||
    fail "Down on Select Day\\s gave $(chosen), the keyboard on $(probe focus Vantrel)"
key_to Vantrel 1042 || fail "Tab never reached the date panel's Ok"
xdotool key Return
e2e_wait_until 10 panel_hidden 1007 || fail "Return on Ok left the date panel shown"
# Space on the chosen button opens its panel again, as a click does.
key_to Vantrel 1012 || fail "Tab never reached Select Date\\s"
xdotool key space
e2e_wait_until 10 eval 'panel_shown 1007 && focus_is Vantrel 1037' ||
    fail "Space on Select Date\\s did not open the date panel"
key_to Vantrel 1042 || fail "Tab never reached the date panel's Ok"
xdotool key Return
e2e_wait_until 10 panel_hidden 1007 || fail "Return on Ok left the date panel shown"
key_to Vantrel 1012 || fail "Tab never reached Select Date\\s again"
# Daily opens nothing; Select Day\s opens its panel with Monday still ticked.
xdotool key Up
e2e_wait_until 10 eval 'chosen_is "100 10" && focus_is Vantrel 1010' ||
    fail "Up on Select Date\\s gave $(chosen)"
panel_hidden 1008 && panel_hidden 1007 || fail "Daily chosen by a key opened a panel"
xdotool key Right
e2e_wait_until 10 eval 'chosen_is "010 10" && panel_shown 1008' || fail "Right on Daily gave $(chosen)"
[ "$(probe checked Vantrel 1029)" = 1 ] || fail "Monday lost its tick"
key_to Vantrel 1036 || fail "Tab never reached the day panel's Ok"
xdotool key Return
e2e_wait_until 10 panel_hidden 1008 || fail "Return on Ok left the day panel shown"

# ---- The alarm is stored as chosen ------------------------------------------------------------
alarm_file="$E2E_TMP/Alarm file.exe"
cp "$probe_exe" "$alarm_file"
key_to Vantrel 1001 || fail "Tab never reached the file field"
xdotool type --delay 20 "$(win_path "$alarm_file")"
e2e_wait_until 20 text_is Vantrel 1026 Self || fail "the typed file's application: $(probe text Vantrel 1026)"
key_to Vantrel 1003 || fail "Tab never reached Add"
xdotool key Return
# The row as the list shows it, and as the registry holds it once Exit has saved (at the end).
expected="DAYS(Mon)|07:30:AM|$(win_path "$alarm_file")|Self|"
row() { printf '%s|%s|%s|%s|' "$(probe cell Vantrel 1000 0 0)" "$(probe cell Vantrel 1000 0 1)" \
    "$(probe cell Vantrel 1000 0 2)" "$(probe cell Vantrel 1000 0 3)"; }
e2e_wait_until 20 eval '[ "$(probe rows Vantrel 1000)" = 1 ]' || fail "Return on Add added no row"
[ "$(row)" = "$expected" ] || fail "the added row is \"$(row)\", not \"$expected\""
shot alarm-added

# ---- After the Open-with window's box, the keyboard is the Open-with window's -----------------
xdotool key --delay 150 F10 Right Down
e2e_wait_until 10 menu_is 1 || fail "F10, Right, Down opened no Tools menu"
xdotool key --delay 150 Down Return
e2e_wait_until 30 eval 'window_is "Open with defaults" 1 && foreground_is "Open with defaults"' ||
    fail "Tools, Open with list did not open the window with the keyboard"
# A person's click on its bare surface: the window manager gives it the keyboard, and later its
# box (without it, openbox leaves the keyboard where it was and no box ever takes it).
read -r wx wy <<<"$(probe origin "Open with defaults")"
click_at $((wx + 200)) $((wy + 250))
e2e_wait_until 10 keyboard_on "Open with defaults" || fail "a click did not give the Open-with window the keyboard"
cell() { probe cell "Open with defaults" 1000 "$1" "$2"; }
add_default() {
    key_to "Open with defaults" 1002 || fail "Tab never reached the extension field"
    xdotool type --delay 50 "vtl"
    e2e_wait_until 10 text_is "Open with defaults" 1002 .vtl ||
        fail "the extension field took: $(probe text "Open with defaults" 1002)"
    key_to "Open with defaults" 1004 || fail "Tab never reached the application field"
    xdotool key Home shift+End
    xdotool type --delay 20 'Z:\apps\viewer.exe'
    e2e_wait_until 10 text_is "Open with defaults" 1004 'Z:\apps\viewer.exe' ||
        fail "the application field took: $(probe text "Open with defaults" 1004)"
    key_to "Open with defaults" 1006 || fail "Tab never reached Add"
    xdotool key Return
}
add_default
e2e_wait_until 10 eval '[ "$(cell 0 0)" = .vtl ]' || fail "the default was not added: $(cell 0 0)"
add_default
e2e_wait_until 10 box_shown Error || fail "a second .vtl brought no box"
e2e_wait_until 10 keyboard_on Error || fail "the box did not get the keyboard"
shot duplicate-box
xdotool key Return
# The window manager gives the keyboard to a window of the program once the box has gone.
e2e_wait_until 10 eval '! box_shown Error' || fail "Return left the box"
e2e_wait_until 10 eval 'keyboard_on "Open with defaults" || keyboard_on Vantrel' ||
    fail "no window of the program has the keyboard after the box"
foreground_is "Open with defaults" || fail "after the box the keyboard went to: $(probe foreground)"
# The keys go there: Tab moves within the window, and a letter reaches its extension field.
key_to "Open with defaults" 1002 || fail "Tab after the box did not reach the extension field"
xdotool type --delay 50 "x"
e2e_wait_until 10 eval 'text_is "Open with defaults" 1002 .x' ||
    fail "a letter after the box gave the extension \"$(probe text "Open with defaults" 1002)\""
text_is Vantrel 1014 07 || fail "the main window's hour field took keys: $(probe text Vantrel 1014)"
shot after-box
xdotool key Escape
e2e_wait_until 10 window_is "Open with defaults" 0 || fail "Escape left the Open-with window shown"

# ---- The tray menu takes the keys while the program is hidden ---------------------------------
e2e_wait_until 60 find_icon || fail "the icon was not docked in the tray"
# Alt+F4 hides the program once the window manager has given the main window the keyboard; the
# window manager then takes the keyboard itself, long before a person reaches for the icon.
wm_has_keyboard() {
    local name
    name=$(xdotool getwindowfocus getwindowname 2>/dev/null) || return 1
    [ -n "$name" ] && [ "$name" != Vantrel ]
}
hide_by_keys() {
    e2e_wait_until 30 eval 'foreground_is Vantrel && keyboard_on Vantrel' ||
        fail "the main window did not get the keyboard: $(probe foreground)"
    xdotool key alt+F4
    e2e_wait_until 10 window_is Vantrel 0 || fail "Alt+F4 did not hide the program"
    e2e_wait_until 30 wm_has_keyboard || fail "the keyboard stayed with the hidden window"
}
# Whether the X window with the keyboard is one of the program's (Wine names their class after
# the program file).
program_has_keyboard() {
    local id
    id=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"vantrel.exe"'
}
# The menu is open and has the keyboard: the program has asked the X server for it (a key sent
# before that request has reached the server would go to the window manager).
tray_menu() {
    # shellcheck disable=SC2046
    xdotool mousemove $(icon_point) click 3
    e2e_wait_until 10 menu_is 1 || fail "a right-click on the icon opened no menu"
    e2e_wait_until 10 program_has_keyboard || fail "the tray menu did not take the keyboard"
}
hide_by_keys
tray_menu
shot tray-menu
xdotool key Escape
e2e_wait_until 10 menu_is 0 || fail "Escape left the tray menu open"
# Hide\Show, the first item.
tray_menu
xdotool key Down Return
e2e_wait_until 10 window_is Vantrel 1 || fail "Down, Return in the tray menu did not show the program"
e2e_wait_until 10 menu_is 0 || fail "the tray menu stayed open"
hide_by_keys
# Exit, the last item: the program ends with 0 and the alarm stays stored.
tray_menu
xdotool key Up Return
e2e_wait_until 10 eval '! kill -0 "$program_pid" 2>/dev/null' ||
    fail "Exit from the tray menu did not end the program"
wait "$program_pid" || fail "the program ended with a code other than 0"
[ "$(stored_alarm 0)" = "$expected" ] || fail "after Exit the stored alarm is: $(stored_alarm 0)"
echo "windows_keys_test: passed"
