#!/usr/bin/env bash
# The Windows program's Options window under Wine, by the keyboard alone: while missed alarms are
# off their hours are greyed and Tab passes them by; typed hours show as they are kept (0, 25
# and 99 as 1, 24 and 24, a field left empty shows the kept hours again); turned off, the option
# keeps the hours chosen in the registry beside the switch, and they are there again at the next
# opening and after a restart.
#
# Usage: windows_options_test.sh BUILD_DIR [SHOTS_DIR]   (BUILD_DIR: the mingw-w64 build tree)
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
source "$here/wine_session.sh"

e2e_start_wine

fail() {
    echo "windows_options_test: $*" >&2
    [ -z "$shots" ] || import -window root "$shots/options-failure.png" || true
    exit 1
}
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# The Options window's controls, in the order of its layout table.
chk_start=1000 chk_missed=1001 hours=1002 button=1004

options='HKCU\Software\Korvath\Vantrel\Options'
stored() {
    "$wine" reg query "$options" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
shows() { [ "$(probe text Options $hours)" = "$1" ]; }
stores() { [ "$(stored MissedAlarms)" = "$1" ] && [ "$(stored MissedAlarmsHours)" = "$2" ]; }
focus_is() { [ "$(probe focus Options)" = "$1" ]; }
expect_focus() { e2e_wait_until 10 focus_is "$1" || fail "$2: the keyboard is at $(probe focus Options)"; }

start_program() {
    "$wine" "$program" </dev/null >>"$E2E_TMP/program.log" 2>&1 &
    program_pid=$!
    e2e_wait_until 60 window_is Vantrel 1 || fail "the main window did not show"
}
# Tools, Options by the keys; sent again (after Escape closed a menu left open) when they did
# not reach the menu bar. The window opens with the keyboard where it was left, at first on
# its first box.
open_options() {
    local _
    for _ in 1 2 3; do
        menu F10 Right Down Return
        if e2e_wait_until 10 window_is Options 1; then
            expect_focus "$2" "$1"
            return 0
        fi
        xdotool key Escape Escape
    done
    fail "$1: Tools, Options did not open the Options window"
}
# Where the missed alarms stand in the window: the box, and the hours shown and enabled.
expect_option() {
    local checked=$1 number=$2 enabled=$3 what=$4
    [ "$(probe checked Options $chk_missed)" = "$checked" ] || fail "$what: the box is not $checked"
    e2e_wait_until 10 shows "$number" || fail "$what: the hours show $(probe text Options $hours)"
    [ "$(probe enabled Options $hours)" = "$enabled" ] || fail "$what: the hours' enabled state"
}
# File, Exit by the keys; the program ends with 0.
file_exit() {
    local _
    for _ in 1 2 3; do
        menu F10 Return Return
        e2e_wait_until 10 eval '! kill -0 "$program_pid" 2>/dev/null' && break
        [ -n "$(main_x_window)" ] || e2e_wait_until 30 eval '! kill -0 "$program_pid" 2>/dev/null'
    done
    kill -0 "$program_pid" 2>/dev/null && fail "File, Exit did not end the program"
    wait "$program_pid" || fail "the program ended with $? after File, Exit"
}

# ---- Off: the hours greyed and passed by ---------------------------------------------------
start_program
open_options "the first opening" $chk_start
expect_option 0 2 0 "the first opening"
sleep 0.3
shot options-off
xdotool key Tab
expect_focus $chk_missed "Tab from the first box"
xdotool key Tab
expect_focus $button "Tab past the greyed hours"
xdotool key shift+Tab
expect_focus $chk_missed "Shift+Tab past the greyed hours"

# ---- On: the hours typed show as they are kept ---------------------------------------------
xdotool key space
expect_option 1 2 1 "ticked"
e2e_wait_until 10 stores 2 "" || fail "ticked: the registry holds $(stored MissedAlarms)"
xdotool key Tab
expect_focus $hours "Tab to the hours"
while read -r typed shown; do
    xdotool key Home shift+End
    xdotool type --delay 80 "$typed"
    e2e_wait_until 10 shows "$shown" ||
        fail "typed $typed, the hours show $(probe text Options $hours), not $shown"
    e2e_wait_until 10 stores "$shown" "" ||
        fail "typed $typed, the registry holds $(stored MissedAlarms), not $shown"
done <<'TYPED'
0 1
25 24
99 24
7 7
TYPED
sleep 0.3
shot options-on
# Emptied, the field takes nothing, and shows the kept hours once the keyboard leaves it.
xdotool key Home shift+End BackSpace
e2e_wait_until 10 shows "" || fail "the emptied hours show $(probe text Options $hours)"
xdotool key Tab
expect_focus $button "Tab from the emptied hours"
e2e_wait_until 10 shows 7 || fail "the emptied hours show $(probe text Options $hours) once left"
stores 7 "" || fail "emptying the hours stored $(stored MissedAlarms)"

# ---- Off again: the hours chosen stay ------------------------------------------------------
xdotool key shift+Tab shift+Tab
expect_focus $chk_missed "Shift+Tab back to the box"
xdotool key space
expect_option 0 7 0 "unticked"
e2e_wait_until 10 stores 0 7 ||
    fail "unticked: the registry holds $(stored MissedAlarms) and $(stored MissedAlarmsHours)"
xdotool key Escape
e2e_wait_until 10 window_is Options 0 || fail "Escape left the Options window shown"
open_options "the second opening" $chk_missed
expect_option 0 7 0 "the second opening"
xdotool key Escape
e2e_wait_until 10 window_is Options 0 || fail "Escape left the Options window shown"

# ---- A restart: the option as it was left --------------------------------------------------
file_exit
stores 0 7 || fail "after Exit the registry holds $(stored MissedAlarms) and $(stored MissedAlarmsHours)"
start_program
open_options "the opening after a restart" $chk_start
expect_option 0 7 0 "after a restart"
xdotool key Tab space
expect_option 1 7 1 "ticked after a restart"
e2e_wait_until 10 stores 7 7 ||
    fail "ticked again: the registry holds $(stored MissedAlarms) and $(stored MissedAlarmsHours)"
xdotool key Escape
file_exit
echo "windows_options_test: passed"
