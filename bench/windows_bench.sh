#!/usr/bin/env bash
# Figures for the Windows program under Wine (Release build, cross-built with mingw-w64), on a
# virtual display with a tray host: the size of vantrel.exe, the peak resident memory of the
# running program with no alarms and with 1,000 (the whole Wine process, its own loader and
# libraries included), and the delay from a minute's start to the start of the alarm's program
# over a few minutes (taken by the started program itself, Wine's process start included). Wine's
# own Notepad, a small native window of Wine's, is the yardstick for the memory. Then the usual
# Exit: File, Exit with no alarms and with 10,000 that the run did not change, from the menu item
# to the program's end, the save included (the Linux program's figure beside it is the time from
# SIGTERM to its end, by bench/shell_bench.sh).
# Usage: bench/windows_bench.sh [BUILD_DIR] [MINUTES]   (MINUTES 0 leaves the delay out)
# BENCH_PARTS picks parts: any of "memory exit delay" (all by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build/win-release}
minutes=${2:-3}
jobs=${JOBS:-2}
parts=${BENCH_PARTS:-memory exit delay}
part() { [[ " $parts " == *" $1 "* ]]; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli >/dev/null
cmake --build "$build" -j "$jobs" --target vantrel launch_probe window_probe >/dev/null
program=$build/src/win32/vantrel.exe
launch_probe=$build/tests/launch_probe.exe
probe_exe=$build/tests/window_probe.exe

echo "== vantrel.exe"
stripped=$(mktemp)
x86_64-w64-mingw32-strip -o "$stripped" "$program"
echo "size: $(stat -c %s "$program") bytes as built, $(stat -c %s "$stripped") bytes stripped"
rm -f "$stripped"

source "$root/tests/e2e/xsession.sh"
source "$root/tests/e2e/wine_session.sh"
e2e_start_wine

probe() { "$wine" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
win_path() { printf 'Z:%s' "${1//\//\\}"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
alarms_key='HKEY_CURRENT_USER\Software\Korvath\Vantrel\Alarms'

# The Alarms key with the given record texts as values 0, 1, ... (through a .reg file: one
# reg.exe start per value would take minutes).
seed_alarms() {
    local file=$E2E_TMP/alarms.reg i=0 record
    "$wine" reg delete "$alarms_key" /f >/dev/null 2>&1 || true
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "$alarms_key"
        while IFS= read -r record; do
            printf '"%d"="%s"\r\n' "$i" "${record//\\/\\\\}"
            i=$((i + 1))
        done
    } >"$file"
    "$wine" reg import "$(win_path "$file")" >/dev/null 2>&1
}
many_alarms() {
    local i
    for ((i = 0; i < $1; i++)); do
        printf 'DAILY|0%d:%d:AM|C:\\Users\\u\\Music\\alarm %d.mp3|C:\\Program Files\\Player\\player.exe|\n' \
            $((i % 9 + 1)) $((i % 50 + 10)) "$i"
    done
}

# The peak resident memory of the program shown with N alarms, once it shows them all.
peak_with() {
    many_alarms "$1" | seed_alarms
    "$wine" "$program" </dev/null >/dev/null 2>&1 &
    local pid=$!
    local end=$((SECONDS + 120))
    until [ "$(probe rows Vantrel 1000)" = "$1" ]; do
        [ "$SECONDS" -lt "$end" ] || { echo "the program did not show $1 alarms" >&2; exit 1; }
        sleep 0.2
    done
    sleep 3
    echo "$1 alarms: peak resident memory $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
if part memory; then
echo "== memory"
"$wine" notepad </dev/null >/dev/null 2>&1 &
pid=$!
sleep 5
echo "Wine's Notepad: peak resident memory $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
kill "$pid"
wait "$pid" 2>/dev/null || true
peak_with 0
peak_with 1000
fi

# File, Exit with N alarms the run left as they were: $ms is the milliseconds from the menu
# item's choice to the program's end.
exit_with() {
    "$wine" "$program" </dev/null >/dev/null 2>&1 &
    local pid=$! id t0 end=$((SECONDS + 120))
    until [ "$(probe rows Vantrel 1000)" = "$1" ]; do
        [ "$SECONDS" -lt "$end" ] || { echo "the program did not show $1 alarms" >&2; exit 1; }
        sleep 0.2
    done
    sleep 2
    id=$(main_x_window)
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.3
    xdotool key --delay 150 F10 Return  # the File menu, Exit its first item
    sleep 0.5
    t0=$(now_ms)
    xdotool key Return
    while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
    ms=$(($(now_ms) - t0))
    wait "$pid" || { echo "the program ended with $? at Exit" >&2; exit 1; }
}
if part exit; then
    # With no alarms for the end itself (Wine's part), then with 10,000.
    for n in 0 10000; do
        echo "== Exit with $n unchanged alarms (3 runs)"
        many_alarms "$n" | seed_alarms
        before=$("$wine" reg query "$alarms_key" | md5sum)
        times=()
        for _ in 1 2 3; do
            exit_with "$n"
            times+=("$ms")
            [ "$("$wine" reg query "$alarms_key" | md5sum)" = "$before" ] ||
                echo "the stored alarms changed at Exit" >&2
            ! "$wine" reg query 'HKCU\Software\Korvath\Vantrel.staging' >/dev/null 2>&1 ||
                echo "a staging key was left" >&2
        done
        echo "File, Exit to the end: median $(printf '%s\n' "${times[@]}" | median) ms (${times[*]})"
    done
fi

part delay && [ "$minutes" -gt 0 ] || exit 0
echo "== alarm delay over $minutes minutes"
log=$E2E_TMP/started.log
VANTREL_PROBE_LOG=$(win_path "$log")
export VANTREL_PROBE_LOG VANTREL_PROBE_STAMP=1
first=$((($(date +%s) / 60 + 1) * 60))
for m in $(seq 0 $((minutes - 1))); do
    echo "DAILY|$(LC_ALL=C date -d @$((first + 60 * m)) +%I:%M:%p)|$(win_path "$launch_probe")|Self|"
done | seed_alarms
"$wine" "$program" s </dev/null >/dev/null 2>&1 &
pid=$!
sleep $((first + 60 * minutes - $(date +%s) + 2))
kill "$pid"
wait "$pid" 2>/dev/null || true
delays=($(awk '{print $1}' "$log"))
echo "delays (ms): ${delays[*]}; median $(printf '%s\n' "${delays[@]}" | median) ms; max $(printf '%s\n' "${delays[@]}" | sort -n | tail -n1) ms"
