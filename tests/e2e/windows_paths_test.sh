#!/usr/bin/env bash
# The Windows program's data path end to end under Wine, on a virtual display with openbox and
# trayer: stored alarms whose file paths are 300, 1,500, 5,000 and 70,000 characters long go
# through Edit (the pointer resting on the row first), Add (which puts the path in the recent
# list) and File, Exit, which ends the program with 0 and stores the alarm and the recent file
# whole; and a file whose name the Western European code page cannot hold, chosen in the
# "Add File" dialog, shows whole in the file field, opens with itself, and its alarm starts it.
#
# Usage: windows_paths_test.sh BUILD_DIR [SHOTS_DIR]   (BUILD_DIR: the mingw-w64 build tree)
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
source "$here/wine_session.sh"

e2e_start_wine
# A step that fails says which it was.
set -E
trap 'echo "windows_paths_test: line $LINENO: $BASH_COMMAND failed" >&2' ERR

fail() {
    echo "windows_paths_test: $*" >&2
    [ -z "$shots" ] || import -window root "$shots/paths-failure.png" || true
    exit 1
}
shown() { probe windows | grep -q '^Vantrel|1|'; }
rows_are() { [ "$(probe rows Vantrel 1000)" = "$1" ]; }
# The whole text of a control of the main window, read in wide characters.
wide_text_is() { [ "$(probe wtext Vantrel "$1")" = "$2" ]; }

store='HKCU\Software\Korvath\Vantrel'
# The stored text of a value, or nothing.
stored() {
    "$wine" reg query "$store\\$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_SZ *//p"
}
# The Alarms key with this one record as its value 0 (through a .reg file: a path of 70,000
# characters is longer than a command line may be).
seed_alarm() {
    local file=$E2E_TMP/alarm.reg
    "$wine" reg delete "$store" /f >/dev/null 2>&1 || true
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"0"="%s"\r\n' \
        'HKEY_CURRENT_USER\Software\Korvath\Vantrel\Alarms' "${1//\\/\\\\}" >"$file"
    "$wine" reg import "$(win_path "$file")" >/dev/null 2>&1
    [ "$(stored Alarms 0)" = "$1" ] || fail "the alarm of ${#1} characters could not be stored"
}

# Starts the program shown and waits for its rows; sets ox, oy to its client area's corner.
start_program() {
    "$wine" "$program" </dev/null >>"$E2E_TMP/program.log" 2>&1 &
    program_pid=$!
    e2e_wait_until 60 shown || fail "the main window was not shown"
    e2e_wait_until 60 rows_are "$1" || fail "the program did not show $1 alarms"
    e2e_wait_until 60 main_settled || fail "the main window did not settle"
    read -r ox oy <<<"$(probe origin Vantrel)"
}
# File, Exit from the main window's menu, by the keyboard; the program ends with 0. The keys are
# sent again when they did not reach the menu (seen once just after an alarm had started a
# program): then the program runs on with its window; a box that Exit raised would take them and
# keep the program running all the same, so that still fails.
exit_taken() { e2e_ended "$program_pid" || [ -z "$(main_x_window)" ]; }
file_exit() {
    for _ in 1 2 3; do
        menu F10 Return Return
        e2e_wait_until 30 exit_taken && break
    done
    e2e_wait_until 60 e2e_ended "$program_pid" || fail "$1: File, Exit did not end the program"
    wait "$program_pid" || fail "$1: the program ended with $? after File, Exit"
}

# Wine's prefix has the class of programs but does not tie the extension to it, as Windows does.
"$wine" reg add 'HKCR\.exe' /ve /t REG_SZ /d exefile /f >/dev/null 2>&1

# ---- Paths of any length through Edit, Add and Exit ----------------------------------------
for length in 300 1500 5000 70000; do
    path="Z:\\$(head -c $((length - 7)) /dev/zero | tr '\0' B).txt"
    record="DAILY|08:01:PM|$path|Self|"
    seed_alarm "$record"
    start_program 1
    # The pointer rests on the row past the system's hover time: the rest itself is the step,
    # and nothing shows for it to wait for. Then a click below the rows gives the list the
    # keyboard, and Home selects the first row.
    xdotool mousemove $((ox + 200)) $((oy + 30))
    sleep 1
    click_at $((ox + 200)) $((oy + 150))
    xdotool key Home
    e2e_wait_until 20 eval '[ "$(probe selected Vantrel 1000)" = 0 ]' ||
        fail "$length: Home in the list selected row $(probe selected Vantrel 1000)"
    click_at $((ox + 227)) $((oy + 356))  # Edit
    e2e_wait_until 20 wide_text_is 1023 "$path" ||
        fail "$length: Edit did not show the whole path in the file field"
    click_at $((ox + 147)) $((oy + 356))  # Add
    e2e_wait_until 20 wide_text_is 1023 "" || fail "$length: Add did not take the alarm"
    [ -z "$shots" ] || [ "$length" != 1500 ] || import -window root "$shots/paths-long.png"
    file_exit "$length"
    [ "$(stored Alarms 0)" = "$record" ] ||
        fail "$length: the stored alarm is not the whole record (${#record} characters)"
    [ "$(stored Recent 0)" = "$path" ] || fail "$length: the recent file is not the whole path"
done

# ---- A name outside the Western European code page -----------------------------------------
chosen_file="$E2E_TMP/日本.exe"
cp "$launch_probe" "$chosen_file"
launches="$E2E_TMP/launches.log"
VANTREL_PROBE_LOG=$(win_path "$launches")
export VANTREL_PROBE_LOG
"$wine" reg delete "$store" /f >/dev/null 2>&1 || true
start_program 0
click_at $((ox + 402)) $((oy + 290))  # the file field's browse button
dialog=$(e2e_wait_window "Add File") || fail "the \"Add File\" dialog did not open"
take_keyboard "$dialog" || fail "the \"Add File\" dialog did not take the keyboard"
# Pasted into the dialog's name field: Wine takes no typed key for characters outside the
# keyboard's layout. The dialog is Wine's, which the probe cannot read: the paste waits for the
# clipboard to serve the name, and the X queue keeps Return after it.
win_path "$chosen_file" | xsel --clipboard --input
e2e_wait_until 30 eval '[ "$(xsel --clipboard --output)" = "$(win_path "$chosen_file")" ]' ||
    fail "the clipboard did not take the name"
xdotool key ctrl+v
xdotool key Return
e2e_wait_until 20 wide_text_is 1023 "$(win_path "$chosen_file")" ||
    fail "the chosen name shows as: $(probe wtext Vantrel 1023)"
e2e_wait_until 20 wide_text_is 1026 Self || fail "it opens with: $(probe wtext Vantrel 1026)"
# Due in the coming minute, set well before that minute begins.
e2e_wait_until 70 eval '[ "$(date +%-S)" -lt 45 ]' || fail "the clock stands still"
due=$(date -d '+1 minute' +%s)
set_field() {
    click_at "$1" "$2"
    xdotool key Home shift+End
    xdotool type --delay 50 "$3"
}
set_field $((ox + 240)) $((oy + 234)) "$(LC_ALL=C date -d "@$due" +%I)"
set_field $((ox + 336)) $((oy + 234)) "$(LC_ALL=C date -d "@$due" +%M)"
if [ "$(LC_ALL=C date -d "@$due" +%p)" = AM ]; then
    click_at $((ox + 382)) $((oy + 224))
    half=1020
else
    click_at $((ox + 382)) $((oy + 240))
    half=1021
fi
e2e_wait_until 20 eval '[ "$(probe text Vantrel 1014)" = "$(LC_ALL=C date -d "@$due" +%I)" ]' ||
    fail "the hour field shows $(probe text Vantrel 1014)"
e2e_wait_until 20 eval '[ "$(probe text Vantrel 1017)" = "$(LC_ALL=C date -d "@$due" +%M)" ]' ||
    fail "the minute field shows $(probe text Vantrel 1017)"
chosen() { [ "$(probe checked Vantrel "$1")" = 1 ]; }
e2e_wait_until 20 chosen "$half" || fail "AM or PM was not chosen"
click_at $((ox + 147)) $((oy + 356))  # Add
e2e_wait_until 10 rows_are 1 || fail "the alarm of the chosen file was not added"
[ -z "$shots" ] || import -window root "$shots/paths-non-ansi.png"
e2e_wait_until 120 test -s "$launches" || fail "the alarm did not start the chosen file"
file_exit "the chosen file"
echo "windows_paths_test: passed"
