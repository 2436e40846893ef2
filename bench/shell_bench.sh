#!/usr/bin/env bash
# Figures for the running program on a virtual display with a tray host (Release build):
# the delay from a minute's start to the alarm's process start, the time from start to the
# shown window and to the embedded tray icon, peak resident memory with 1,000 alarms beside
# an empty Qt 6 window, and the CPU time used over 60 seconds hidden in the tray.
# Usage: bench/shell_bench.sh [BUILD_DIR] [MINUTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
minutes=${2:-3}
program=$build/src/app/vantrel
source "$here/../tests/e2e/xsession.sh"
e2e_start_x tray

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

if [ "${ALARM_ONLY:-}" != 1 ]; then
echo "== start-up (5 runs)"
shown=() embedded=()
for run in 1 2 3 4 5; do
    rm -rf "$XDG_CONFIG_HOME/Korvath"
    t0=$(now_ms)
    "$program" >/dev/null 2>&1 &
    pid=$!
    e2e_wait_main shown >/dev/null
    shown+=($(($(now_ms) - t0)))
    e2e_tray_icon >/dev/null
    embedded+=($(($(now_ms) - t0)))
    kill -TERM "$pid"
    wait "$pid" || true
done
echo "window shown: median $(printf '%s\n' "${shown[@]}" | median) ms; icon embedded: median $(printf '%s\n' "${embedded[@]}" | median) ms"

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
"$build/bench/empty_window" >/dev/null 2>&1 &
pid=$!
sleep 3
empty=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
kill "$pid"; wait "$pid" || true
echo "peak resident: Vantrel with 1,000 alarms $((hwm / 1024)) MB; empty Qt 6 window $((empty / 1024)) MB"

echo "== CPU over 60 s hidden in the tray"
"$program" s >/dev/null 2>&1 &
pid=$!
sleep 5
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
c0=$(ticks)
sleep 60
c1=$(ticks)
hz=$(getconf CLK_TCK)
kill -TERM "$pid"; wait "$pid" || true
awk -v d=$((c1 - c0)) -v hz="$hz" 'BEGIN {printf "CPU used: %.3f s of 60 s = %.3f %%\n", d / hz, d / hz / 60 * 100}'

fi
echo "== alarm delay over $minutes minutes"
rm -rf "$XDG_CONFIG_HOME/Korvath"
log=$E2E_TMP/started.log
cat >"$E2E_TMP/record.sh" <<SCRIPT
#!/bin/sh
date +%s%N >> "$log"
SCRIPT
chmod +x "$E2E_TMP/record.sh"
rows=()
first=$(( ($(date +%s) / 60 + 1) * 60 ))
for m in $(seq 0 $((minutes - 1))); do
    t=$((first + 60 * m))
    rows+=("Alarms|$m|$(hexof "DAILY|$(date -d @$t +%I:%M:%p)|$E2E_TMP/record.sh|Self|")")
done
e2e_seed_store "${rows[@]}"
"$program" s >/dev/null 2>&1 &
pid=$!
sleep $((first + 60 * minutes - $(date +%s) + 2))
kill -TERM "$pid"; wait "$pid" || true
delays=()
while read -r ns; do
    delays+=($(( (ns - (ns / 60000000000) * 60000000000) / 1000000 )))
done <"$log"
echo "delays (ms): ${delays[*]}; median $(printf '%s\n' "${delays[@]}" | median) ms; max $(printf '%s\n' "${delays[@]}" | sort -n | tail -n1) ms"
