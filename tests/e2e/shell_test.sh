#!/usr/bin/env bash
# The real program on a virtual display with a window manager and a tray host, driven with
# xdotool and signals, its store seeded and read back with the sqlite3 tool.
# Usage: shell_test.sh SCENARIO PROGRAM
source "$(dirname "$0")/xsession.sh"
scenario=$1 program=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

# Two alarms (one with bytes that are not UTF-8), two recent files, three defaults.
FILE_E9FF=$'/home/u/caf\xE9 \xFF.mp3'
SEED=(
    "Alarms|0|$(hexof "DAILY|07:30:AM|$FILE_E9FF|/usr/bin/player|")"
    "Alarms|1|$(hexof "DAYS(Mon, Fri)|09:15:PM|/home/u/news.txt|Self|")"
    "Recent|0|$(hexof "$FILE_E9FF")"
    "Recent|1|$(hexof "/home/u/news.txt")"
    "Defaults|0|$(hexof ".mp3|/usr/bin/player|")"
    "Defaults|1|$(hexof ".txt|/usr/bin/editor|")"
    "Defaults|2|$(hexof ".TXT|Self|")"
)

start() {
    "$program" "$@" >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
}

ended() { ! kill -0 "$PID" 2>/dev/null; }

# Scripts $E2E_TMP/NAME.sh for alarms to start, each adding its name to $log when it runs.
logging_scripts() {
    local name
    for name in "$@"; do
        printf '#!/bin/sh\necho %s >> "%s"\n' "$name" "$log" >"$E2E_TMP/$name.sh"
        chmod +x "$E2E_TMP/$name.sh"
    done
}

wait_exit() {
    e2e_wait_until 60 ended || fail "the program did not end"
    wait "$PID"
}

# A second start with "s" hands over to the running copy, which shows nothing for it, and ends
# only once that copy has answered from its event loop: what the copy had started or queued
# before has run by then.
handed_over() {
    "$program" s >>"$E2E_TMP/vantrel.log" 2>&1 || fail "the hand-over ended with code $?"
}
# Whether every program the running copy started has ended, having written what it writes.
no_children() { ! pgrep -P "$PID" >/dev/null; }

case "$scenario" in
tray)
    # The icon embeds, a double-click hides and shows, closing hides without saving, and the
    # tray menu's Exit saves the lists whole and ends.
    e2e_start_x tray
    e2e_seed_store "${SEED[@]}"
    before=$(e2e_dump_lists)
    start
    e2e_wait_main shown >/dev/null
    icon=$(e2e_tray_icon)
    # In a tray that embeds the icon a single click does nothing, also after the double-click
    # interval has passed: what must not happen has no state to wait for, so the look comes
    # once well past that interval.
    e2e_click_window "$icon" 1
    sleep 1.5
    [ -n "$(e2e_main_window)" ] || fail "a single click on the embedded icon hid the window"
    e2e_click_window "$icon" --repeat 2 --delay 80 1
    e2e_wait_main hidden
    e2e_click_window "$icon" --repeat 2 --delay 80 1
    win=$(e2e_wait_main shown)
    import -window root "$E2E_TMP/shown.png"
    e2e_activate "$win" || fail "the main window did not become active"
    xdotool key --clearmodifiers alt+F4
    e2e_wait_main hidden
    kill -0 "$PID" || fail "closing the window ended the program"
    [ "$(e2e_dump_lists)" = "$before" ] || fail "closing saved something"
    # The tray menu at the pointer: its last item is Exit. Keys that reach the menu close it;
    # keys that came before it took the keyboard leave it open, and it is opened again.
    for _ in 1 2 3; do
        e2e_click_window "$icon" 3
        e2e_wait_until 30 e2e_menu_open "$PID" || fail "the tray menu did not open"
        xdotool key Up Return
        e2e_wait_until 30 e2e_menu_closed "$PID" && break
        xdotool key Escape
        e2e_wait_until 30 e2e_menu_closed "$PID" || fail "the tray menu stays open"
    done
    wait_exit || fail "Exit ended with code $?"
    after=$(e2e_dump_lists)
    [ "$after" = "$before" ] || fail "Exit changed the lists: $(diff <(echo "$before") <(echo "$after"))"
    ;;
hidden)
    # "s" starts in the tray with the lists loaded: the alarm check removes a finished dates
    # row while the window was never shown, and SIGTERM saves that.
    e2e_start_x tray
    e2e_seed_store "${SEED[@]}" "Alarms|2|$(hexof "DATES(01/01/2020)|09:00:AM|/old|Self|")"
    start s
    e2e_tray_icon >/dev/null
    # The start maps the window and takes it away at the event loop's first turn: it is hidden
    # once the start is over (the copy answers a hand-over only from its event loop).
    handed_over
    e2e_wait_main hidden || fail "the window is shown after an s start"
    kill -TERM "$PID"
    wait_exit || fail "SIGTERM ended with code $?"
    after=$(e2e_dump_lists)
    expected=$(printf '%s\n' "${SEED[@]}")
    [ "$after" = "$expected" ] || fail "unexpected store after SIGTERM: $(diff <(echo "$expected") <(echo "$after"))"
    ;;
one_copy)
    # Twenty starts at once leave one copy; the others hand over and end with code 0. A copy
    # killed outright does not block the next start.
    e2e_start_x
    pids=()
    for i in $(seq 20); do
        "$program" s >>"$E2E_TMP/vantrel.log" 2>&1 &
        pids+=($!)
        E2E_PIDS+=($!)
    done
    one_left() {
        running=()
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running+=("$p"); done
        [ ${#running[@]} -le 1 ]
    }
    e2e_wait_until 60 one_left || true
    [ ${#running[@]} -eq 1 ] || fail "${#running[@]} copies are running"
    for p in "${pids[@]}"; do
        [ "$p" = "${running[0]}" ] && continue
        wait "$p" || fail "a second start ended with code $?"
    done
    # A second start without "s" shows the running copy's window.
    "$program" >>"$E2E_TMP/vantrel.log" 2>&1 || fail "the hand-over ended with code $?"
    e2e_wait_main shown >/dev/null
    kill -KILL "${running[0]}"
    wait "${running[0]}" 2>/dev/null || true
    start
    e2e_wait_main shown >/dev/null
    kill -0 "$PID" || fail "the start after a killed copy did not run"
    ;;
alarm)
    # A daily row and a dates row due in the same minute each start their script once, also
    # though the dates row's removal makes the check run again within that minute.
    e2e_start_x tray
    log="$E2E_TMP/started.log"
    logging_scripts daily dates
    day=$(date +%d/%m/%Y)
    e2e_seed_store "Alarms|0|$(hexof "DAILY|09:00:AM|$E2E_TMP/daily.sh|Self|")" \
        "Alarms|1|$(hexof "DATES($day)|09:00:AM|$E2E_TMP/dates.sh|Self|")"
    # The clock starts five seconds before nine and runs on; the time library is preloaded
    # into the program itself, so that the signals below reach it.
    FAKETIME="@$(date +%Y-%m-%d) 08:59:55" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
        "$program" >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_wait_main shown >/dev/null
    both_started() { [ "$(sort "$log" 2>/dev/null | tr '\n' ' ')" = "daily dates " ]; }
    e2e_wait_until 90 both_started || fail "started: $(tr '\n' ' ' <"$log" 2>/dev/null)"
    # A second start would come from the check that the dates row's removal queues at once:
    # it has run once the copy answers a hand-over, and what it started has written its line
    # once it has ended.
    handed_over
    e2e_wait_until 60 no_children || fail "the started scripts do not end"
    kill -TERM "$PID"
    wait_exit || fail "SIGTERM ended with code $?"
    [ "$(sort "$log" 2>/dev/null | tr '\n' ' ')" = "daily dates " ] ||
        fail "started: $(tr '\n' ' ' <"$log" 2>/dev/null)"
    [ "$(e2e_dump_store | grep '^Alarms|')" = "Alarms|0|$(hexof "DAILY|09:00:AM|$E2E_TMP/daily.sh|Self|")" ] ||
        fail "the finished dates row is still stored"
    ;;
missed)
    # Started twenty minutes after its last check with missed alarms on (two hours): the row due
    # ten minutes ago starts at once, the one due three hours ago does not. Killed and started
    # again, it starts nothing twice; at the end the store keeps the option and the record.
    e2e_start_x tray
    log="$E2E_TMP/started.log"
    logging_scripts late too_late
    e2e_seed_store "Alarms|0|$(hexof "DAILY|$(LC_ALL=C date -d '-10 min' +%I:%M:%p)|$E2E_TMP/late.sh|Self|")" \
        "Alarms|1|$(hexof "DAILY|$(LC_ALL=C date -d '-3 hour' +%I:%M:%p)|$E2E_TMP/too_late.sh|Self|")" \
        "Options|MissedAlarms|$(hexof 2)" \
        "State|LastCheck|$(hexof "$(date -d '-20 min' '+%Y-%m-%d %H:%M')")"
    start s
    started_late() { grep -q late "$log" 2>/dev/null; }
    e2e_wait_until 30 started_late || fail "the missed alarm did not start: $(cat "$E2E_TMP/vantrel.log")"
    kill -KILL "$PID"
    wait "$PID" 2>/dev/null || true
    start s
    e2e_tray_icon >/dev/null
    # The start's check has run before the copy answers a hand-over, and what it started has
    # written its line once it has ended.
    handed_over
    e2e_wait_until 60 no_children || fail "the started scripts do not end"
    kill -TERM "$PID"
    wait_exit || fail "SIGTERM ended with code $?"
    [ "$(tr '\n' ' ' <"$log")" = "late " ] || fail "started: $(tr '\n' ' ' <"$log")"
    e2e_dump_store | grep -qx "Options|MissedAlarms|$(hexof 2)" || fail "the option was not kept"
    e2e_dump_store | grep -q "^State|Launched|.*$(hexof "|DAILY|")" || fail "no launch was kept"
    e2e_dump_store | grep -q "^State|LastCheck|" || fail "no last check was kept"
    ;;
summer_time)
    # The night summer time begins, in a zone that has it: stopped at 00:50, started at 03:20,
    # an hour and a half later by the real clock though the wall clock moved on two and a half.
    # With a two-hour limit the rows of 00:55 and 01:10 start, in that order; 00:45 came before
    # the last check, and 02:30 never came that night. The record is of the form kept before
    # it held the offset from UTC: the zone's rules place it.
    e2e_start_x tray
    log="$E2E_TMP/started.log"
    logging_scripts seen a b never
    e2e_seed_store "Alarms|0|$(hexof "DAILY|01:10:AM|$E2E_TMP/b.sh|Self|")" \
        "Alarms|1|$(hexof "DAILY|02:30:AM|$E2E_TMP/never.sh|Self|")" \
        "Alarms|2|$(hexof "DAILY|12:55:AM|$E2E_TMP/a.sh|Self|")" \
        "Alarms|3|$(hexof "DAILY|12:45:AM|$E2E_TMP/seen.sh|Self|")" \
        "Options|MissedAlarms|$(hexof 2)" \
        "State|LastCheck|$(hexof "2026-03-29 00:50")"
    TZ=Europe/Berlin FAKETIME="@2026-03-29 03:20:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
        "$program" s >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_tray_icon >/dev/null
    handed_over
    e2e_wait_until 60 no_children || fail "the started scripts do not end"
    kill -TERM "$PID"
    wait_exit || fail "SIGTERM ended with code $?"
    [ "$(tr '\n' ' ' <"$log" 2>/dev/null)" = "a b " ] ||
        fail "started: $(tr '\n' ' ' <"$log" 2>/dev/null)"
    # The record tells the moment in summer time.
    e2e_dump_store | grep -q "^State|LastCheck|$(hexof "2026-03-29 03:2").*$(hexof " +02:00")\$" ||
        fail "the last check was kept as $(e2e_dump_store | grep '^State|LastCheck|')"
    ;;
status_area)
    # Hidden in the tray when the status area goes away: the program comes back minimized.
    # When a status area starts again, the icon is added to it.
    e2e_start_x tray
    tray_pid=${E2E_PIDS[-1]}
    start s
    e2e_tray_icon >/dev/null
    e2e_wait_main hidden
    kill "$tray_pid"
    minimized() {
        local w
        for w in $(xdotool search --name '^Vantrel$' 2>/dev/null || true); do
            xprop -id "$w" WM_STATE 2>/dev/null | grep -q Iconic && return 0
        done
        return 1
    }
    e2e_wait_until 60 minimized || fail "the program did not come back minimized"
    trayer --edge top --align right --widthtype request --height 32 >"$E2E_TMP/trayer2.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_tray_icon >/dev/null
    ;;
no_store)
    # Without HOME and XDG_CONFIG_HOME there is no folder for the store: the program starts all
    # the same, its window with a box that says the lists cannot be kept, and ends at SIGTERM
    # without writing anything.
    e2e_start_x tray
    env -u HOME -u XDG_CONFIG_HOME "$program" >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_wait_main shown >/dev/null || fail "no window: $(cat "$E2E_TMP/vantrel.log")"
    box_shown() {
        local w
        for w in $(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null || true); do
            xdotool getwindowgeometry "$w" | grep -q 'Geometry: 433x' || return 0
        done
        return 1
    }
    e2e_wait_until 60 box_shown || fail "no box tells that the lists cannot be kept"
    e2e_wait_drawn root || fail "the box was not drawn"
    import -window root "$E2E_TMP/no_store.png"
    [ -n "${E2E_SHOTS:-}" ] && cp "$E2E_TMP/no_store.png" "$E2E_SHOTS/"
    kill -TERM "$PID"
    wait_exit || fail "SIGTERM ended with code $?"
    [ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "something was written: $(ls -R "$XDG_CONFIG_HOME")"
    ;;
other_session)
    # A second start from a session without the same XDG_RUNTIME_DIR (ssh, su, cron) still
    # finds the running copy through the store's folder and shows its window.
    e2e_start_x tray
    start s
    e2e_tray_icon >/dev/null
    e2e_wait_main hidden
    env -u XDG_RUNTIME_DIR "$program" >>"$E2E_TMP/vantrel.log" 2>&1 || fail "the hand-over ended with code $?"
    e2e_wait_main shown >/dev/null
    XDG_RUNTIME_DIR="$E2E_TMP/elsewhere" "$program" s >>"$E2E_TMP/vantrel.log" 2>&1 ||
        fail "the second hand-over ended with code $?"
    kill -0 "$PID" || fail "the running copy ended"
    ;;
read_only)
    # A store folder that cannot be written: the window comes at once, the cause is told, the
    # alarms are loaded, and nothing is saved. Root passes file permissions, so the program
    # runs without the capabilities that allow it.
    e2e_start_x tray
    e2e_seed_store "${SEED[@]}"
    before=$(e2e_dump_store)
    folder=$(dirname "$STORE")
    chmod 500 "$folder"
    setpriv --inh-caps=-dac_override,-dac_read_search \
        --bounding-set=-dac_override,-dac_read_search \
        "$program" >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
    e2e_wait_main shown >/dev/null || fail "no window: $(cat "$E2E_TMP/vantrel.log")"
    grep -q "Cannot open the lock file '$folder/vantrel.lock': Permission denied" "$E2E_TMP/vantrel.log" ||
        fail "the cause was not told: $(cat "$E2E_TMP/vantrel.log")"
    kill -TERM "$PID"
    wait_exit || fail "SIGTERM ended with code $?"
    chmod 700 "$folder"
    [ "$(e2e_dump_store)" = "$before" ] || fail "the store changed"
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
