#!/usr/bin/env bash
# The alarm editor of the real program on a virtual display, used with the keyboard, the mouse
# and the X clipboard and selection, its result read back from the store.
# Usage: editor_test.sh SCENARIO PROGRAM
source "$(dirname "$0")/xsession.sh"
scenario=$1 program=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

start() {
    "$program" "$@" >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
}

wait_exit() {
    e2e_wait_until 60 e2e_ended "$PID" || fail "the program did not end"
    wait "$PID"
}

# Clicks at a point of the main window's client area (the layout's coordinates, below the
# menu bar); extra arguments go to xdotool click. The program takes the X events in the order
# they were sent, so keys and clicks that follow reach it after this one.
click_at() {
    local x=$1 y=$2
    shift 2
    xdotool mousemove --window "$WIN" "$x" $((MENU + y)) click "$@"
}

box_is() {
    if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
        [ "$2" = shown ]
    else
        [ "$2" = gone ]
    fi
}
# Waits until a window with this name is shown ("shown") or gone ("gone").
wait_box() { e2e_wait_until 60 box_is "$1" "$2" || fail "the box '$1' is not $2"; }

selection_is() { [ "$(xsel "--$1" --output 2>/dev/null)" = "$2" ]; }
# Sets the X clipboard or the primary selection and waits until xsel serves it.
set_selection() {
    printf '%s' "$2" | xsel "--$1" --input
    e2e_wait_until 30 selection_is "$1" "$2" || fail "the $1 selection was not taken"
}

main_window() {
    WIN=$(e2e_wait_main shown)
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    MENU=$((HEIGHT - 395))  # the client area is 395 high under the menu bar
    e2e_activate "$WIN" || fail "the main window did not take the keyboard"
}

case "$scenario" in
fields)
    # Hour and minute take only digits whatever way text comes: typed, pasted from the
    # clipboard with Ctrl+V and from the selection with the middle button; Tab leaves the
    # hour field, and Backspace edits it.
    e2e_start_x
    file="$E2E_TMP/notes.txt"
    : >"$file"
    e2e_seed_store "Defaults|0|$(hexof ".txt|/usr/bin/editor|")"
    start
    main_window
    # No text is selected on the way: a selection made in the program would take the X
    # selection over from xsel at some moment after the keys were sent.
    click_at 240 238 1                      # the hour field, pre-filled with two digits
    xdotool key --clearmodifiers End BackSpace BackSpace
    xdotool type --delay 50 "x0"
    set_selection clipboard '7|'
    xdotool key --clearmodifiers ctrl+v Tab
    xdotool type --delay 50 "5"             # Tab selected the minute field's text
    set_selection primary '3|x'
    click_at 350 238 2                      # the middle button pastes the selection
    click_at 200 294 1                      # the file field
    xdotool type --delay 20 "$file"
    click_at 147 356 1                      # Add, after the typed file in the queue
    # File › Exit through the same queue of X events, so it comes after Add whatever the load.
    xdotool mousemove --window "$WIN" 16 $((MENU / 2)) click 1
    xdotool key Down Return
    wait_exit || fail "Exit ended with code $?"
    row=$(e2e_dump_store | grep '^Alarms|0|' || true)
    for half in AM PM; do
        [ "$row" = "Alarms|0|$(hexof "DAILY|07:53:$half|$file|/usr/bin/editor|")" ] && break
        [ $half = PM ] && fail "stored: $(sqlite3 "$STORE" "SELECT CAST(data AS TEXT) FROM reg_values")"
    done
    ;;
box_to_tray)
    # An open message box goes to the tray with the program and comes back with it, still
    # waiting for its answer.
    e2e_start_x tray
    start
    main_window
    icon=$(e2e_tray_icon)
    click_at 307 356 1                      # Delete with no alarm selected
    wait_box Error shown
    e2e_click_window "$icon" --repeat 2 --delay 80 1
    e2e_wait_main hidden
    wait_box Error gone
    e2e_click_window "$icon" --repeat 2 --delay 80 1
    e2e_wait_main shown >/dev/null
    wait_box Error shown
    box=$(xdotool search --onlyvisible --name '^Error$' | head -n1)
    e2e_activate "$box" || fail "the box did not become active"
    xdotool key Return
    wait_box Error gone
    kill -0 "$PID" || fail "the program ended"
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
