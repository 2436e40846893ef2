#!/usr/bin/env bash
# Figures for the running program on a virtual display with a tray host (Release build):
# the delay from a minute's start to the alarm's process start, the time from start to the
# shown window and to the embedded tray icon, peak resident memory with 1,000 alarms beside
# an empty Qt 6 window and a Qt 6 window with the same kinds of controls, the wake-ups and CPU
# time of the program hidden in the tray with 1,000 alarms (WAKE_SECONDS, 180 by default); with many
# alarms (none, 1,000 and 100,000): the time to the shown window, peak resident memory and the time
# from SIGTERM to the end, the lists saved.
# Usage: bench/shell_bench.sh [BUILD_DIR] [MINUTES]
# BENCH_PARTS picks parts: any of "startup memory many cpu delay" (all by default);
# ALARM_ONLY=1 is "delay" alone; DELAY_ROWS=N puts N other alarms after the timed ones (at the
# other half of the day, so none of them starts).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
minutes=${2:-3}
program=$build/src/qt/vantrel
source "$here/../tests/e2e/xsession.sh"
e2e_start_x tray

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
parts=${BENCH_PARTS:-startup memory many cpu delay}
[ "${ALARM_ONLY:-}" != 1 ] || parts=delay
part() { [[ " $parts " == *" $1 "* ]]; }

# A store with N daily alarms, written by SQLite itself: a shell loop takes minutes for 100,000.
seed_alarms() {
    rm -rf "$XDG_CONFIG_HOME/Korvath"
    e2e_seed_store
    [ "$1" -gt 0 ] || return 0
    sqlite3 "$STORE" "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $1)
INSERT INTO reg_values(key_id, name, type, data)
SELECT k.id, n.i, 1, CAST('DAILY|0' || (n.i % 9 + 1) || ':' || (n.i % 50 + 10) || ':AM|/home/u/Music/alarm ' || n.i || '.mp3|/usr/bin/player|' AS BLOB)
FROM keys k, n WHERE k.path = 'Software\Korvath\Vantrel\Alarms';"
}

# Starts the program; $ms is the milliseconds until its main window is mapped, taken from the
# window's map event by bench/shown_stamp, which is also the process the script waits for;
# $pid is the program's.
start_until_shown() {
    local out=$E2E_TMP/shown
    rm -f "$out"
    "$build/bench/shown_stamp" Vantrel 433 "$out" "$program" >/dev/null 2>&1 &
    stamp=$!
    e2e_wait_until 60 test -s "$out" || { echo "the main window was not shown" >&2; return 1; }
    read -r ms pid <"$out"
}

# Sends SIGTERM; $ms is the milliseconds until the program has ended.
term_until_gone() {
    local t0
    t0=$(now_ms)
    kill -TERM "$pid"
    wait "$stamp" || true
    ms=$(($(now_ms) - t0))
}

if part many; then
for n in 0 1000 100000; do
    echo "== $n alarms (3 runs)"
    shown=() gone=() hwms=()
    for run in 1 2 3; do
        seed_alarms "$n"
        start_until_shown
        shown+=("$ms")
        sleep 3
        hwms+=($(awk '/VmHWM/ {print $2}' /proc/$pid/status))
        term_until_gone
        gone+=("$ms")
        saved=$(sqlite3 "$STORE" "SELECT count(*) FROM reg_values v JOIN keys k ON k.id = v.key_id WHERE k.path LIKE '%Alarms';")
        [ "$saved" = "$n" ] || echo "saved $saved of $n alarms" >&2
    done
    echo "window shown: median $(printf '%s\n' "${shown[@]}" | median) ms (${shown[*]}); peak resident: median $(($(printf '%s\n' "${hwms[@]}" | median | cut -d. -f1) / 1024)) MB; SIGTERM to the end: median $(printf '%s\n' "${gone[@]}" | median) ms (${gone[*]})"
done
"$build/bench/empty_window" >/dev/null 2>&1 &
pid=$!
sleep 3
echo "peak resident of an empty Qt 6 window: $(($(awk '/VmHWM/ {print $2}' /proc/$pid/status) / 1024)) MB"
kill "$pid"; wait "$pid" || true
fi

if part startup; then
echo "== start-up (5 runs)"
shown=() embedded=()
for run in 1 2 3 4 5; do
    rm -rf "$XDG_CONFIG_HOME/Korvath"
    t0=$(now_ms)
    start_until_shown
    shown+=("$ms")
    # The icon is looked for by polling, from the shell's clock: a figure of tens of ms more.
    e2e_tray_icon >/dev/null
    embedded+=($(($(now_ms) - t0)))
    term_until_gone
done
echo "window shown: median $(printf '%s\n' "${shown[@]}" | median) ms; icon embedded (polled): median $(printf '%s\n' "${embedded[@]}" | median) ms"
fi

if part memory; then
echo "== memory with 1,000 alarms"
rm -rf "$XDG_CONFIG_HOME/Korvath"
rows=()
for i in $(seq 0 999); do
    rows+=("Alarms|$i|$(hexof "DAILY|0$((i % 9 + 1)):$((i % 50 + 10)):AM|/home/u/Music/alarm $i.mp3|/usr/bin/player|")")
done
e2e_seed_store "${rows[@]}"
"$program" >/dev/null 2>&1 &
pid=$!
e2e_wait_main shown >/dev/null
sleep 3
hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
kill -TERM "$pid"; wait "$pid" || true
yardstick_hwm() {
    "$build/bench/$1" >/dev/null 2>&1 &
    local id=$!
    sleep 3
    awk '/VmHWM/ {print $2}' /proc/$id/status
    kill "$id"; wait "$id" || true
}
empty=$(yardstick_hwm empty_window)
controls=$(yardstick_hwm widget_window)
echo "peak resident: Vantrel with 1,000 alarms $((hwm / 1024)) MB; empty Qt 6 window $((empty / 1024)) MB; a Qt 6 window with the same kinds of controls and a tray icon $((controls / 1024)) MB"

fi

if part cpu; then
# Wake-ups are counted as the voluntary context switches of all the program's threads (each
# time a thread sleeps and is woken again), beside cron's, an idle daemon that wakes once a
# minute, over the same seconds; the CPU time (user and system) is extrapolated to an hour.
wake_s=${WAKE_SECONDS:-180}
echo "== wake-ups and CPU over $wake_s s hidden in the tray with 1,000 alarms"
seed_alarms 1000
"$program" s >/dev/null 2>&1 &
pid=$!
cron_pid=$(pgrep -xo cron || true)
if [ -z "$cron_pid" ] && command -v cron >/dev/null; then
    cron -f >/dev/null 2>&1 &
    cron_pid=$!
    E2E_PIDS+=("$cron_pid")
fi
sleep 5
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
per_thread() {
    for t in /proc/"$1"/task/*; do
        printf '%s=%s ' "$(cat "$t/comm")" "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")"
    done
}
ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
w0=$(switches "$pid"); c0=$(ticks "$pid"); k0=${cron_pid:+$(switches "$cron_pid")}
t0=$(now_ms)
echo "threads at the start: $(per_thread "$pid")"
sleep "$wake_s"
w1=$(switches "$pid"); c1=$(ticks "$pid"); k1=${cron_pid:+$(switches "$cron_pid")}
t1=$(now_ms)
echo "threads at the end:   $(per_thread "$pid")"
hz=$(getconf CLK_TCK)
kill -TERM "$pid"; wait "$pid" || true
awk -v w=$((w1 - w0)) -v ms=$((t1 - t0)) 'BEGIN {printf "Vantrel: %d wake-ups = %.1f a minute\n", w, w / (ms / 60000)}'
if [ -n "$cron_pid" ]; then
    awk -v w=$((k1 - k0)) -v ms=$((t1 - t0)) 'BEGIN {printf "cron:    %d wake-ups = %.1f a minute\n", w, w / (ms / 60000)}'
else
    echo "cron:    not installed"
fi
awk -v d=$((c1 - c0)) -v hz="$hz" -v ms=$((t1 - t0)) \
    'BEGIN {printf "CPU used: %.2f s in %.0f s = %.2f s an hour (%.4f %%)\n", d / hz, ms / 1000, d / hz * 3600000 / ms, d / hz / (ms / 1000) * 100}'
fi

part delay || exit 0
echo "== alarm delay over $minutes minutes"
rm -rf "$XDG_CONFIG_HOME/Korvath"
log=$E2E_TMP/started.log
# The alarm starts a small compiled program that notes when it began (a shell script where it is
# not built: then the shell's own start is in the figure).
stamp=$build/bench/start_stamp
if [ ! -x "$stamp" ]; then
    cat >"$E2E_TMP/record.sh" <<SCRIPT
#!/bin/sh
date +%s%N >> "$log"
SCRIPT
    chmod +x "$E2E_TMP/record.sh"
    stamp=$E2E_TMP/record.sh
fi
export VANTREL_STAMP_OUT=$log
rows=()
first=$(( ($(date +%s) / 60 + 1) * 60 ))
for m in $(seq 0 $((minutes - 1))); do
    t=$((first + 60 * m))
    rows+=("Alarms|$m|$(hexof "DAILY|$(date -d @$t +%I:%M:%p)|$stamp|Self|")")
done
e2e_seed_store "${rows[@]}"
others=${DELAY_ROWS:-0}
if [ "$others" -gt 0 ]; then
    half=$([ "$(date +%p)" = PM ] && echo AM || echo PM)
    sqlite3 "$STORE" "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $others)
INSERT INTO reg_values(key_id, name, type, data)
SELECT k.id, n.i + $minutes, 1, CAST('DAILY|0' || (n.i % 9 + 1) || ':' || (n.i % 50 + 10) || ':$half|/home/u/Music/alarm ' || n.i || '.mp3|/usr/bin/player|' AS BLOB)
FROM keys k, n WHERE k.path = 'Software\Korvath\Vantrel\Alarms';"
    echo "(with $others other alarms after them)"
fi
"$program" s >/dev/null 2>&1 &
pid=$!
sleep $((first + 60 * minutes - $(date +%s) + 2))
kill -TERM "$pid"; wait "$pid" || true
delays=()
while read -r ns; do
    delays+=($(( (ns - (ns / 60000000000) * 60000000000) / 1000000 )))
done <"$log"
echo "delays (ms): ${delays[*]}; median $(printf '%s\n' "${delays[@]}" | median) ms; max $(printf '%s\n' "${delays[@]}" | sort -n | tail -n1) ms"
