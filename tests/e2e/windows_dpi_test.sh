#!/usr/bin/env bash
# The Windows program at 144 and 192 dpi under Wine (LogPixels of the prefix, one start of the
# program for each): the main, Options, Open-with and About windows with client areas of their
# layout's size scaled by the DPI, every visible control inside its group box or panel and inside
# the client area, and every caption whole. Then the main window told of a monitor of 96 dpi
# (WM_DPICHANGED) takes its size at 96 dpi with its controls whole again.
#
# Usage: windows_dpi_test.sh BUILD_DIR [SHOTS_DIR]   (BUILD_DIR: the mingw-w64 build tree)
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# Room for the main window at 192 dpi.
export E2E_SCREEN=1920x1440
source "$here/xsession.sh"
source "$here/wine_session.sh"

e2e_start_wine

fail() {
    echo "windows_dpi_test: $*" >&2
    [ -z "$shots" ] || import -window root "$shots/failure.png" || true
    exit 1
}
# A screenshot once the screen holds still: what the last step changed has been drawn.
shot() { [ -z "$shots" ] || { e2e_wait_drawn root && import -window root "$shots/$1.png"; }; }

# The client area is the layout's size at the DPI, as the program rounds it, give or take a
# pixel.
client_size_is() {
    local caption=$1 width=$2 height=$3 dpi=$4 state w h
    state=$(window_state "$caption")
    w=$(cut -d'|' -f2 <<<"$state")
    h=$(cut -d'|' -f3 <<<"$state")
    awk -v w="$w" -v h="$h" -v W="$width" -v H="$height" -v d="$dpi" 'BEGIN {
        ew = int(W * d / 96 + 0.5); eh = int(H * d / 96 + 0.5)
        exit !(w >= ew - 1 && w <= ew + 1 && h >= eh - 1 && h <= eh + 1) }' ||
        fail "the $caption window's client area at $dpi dpi is ${w}x$h, not ${width}x$height scaled"
}

# Every visible control lies inside the client area of what holds it (the window, a group box,
# a panel), and so inside the window's.
controls_inside() {
    local caption=$1 dpi=$2 lines outside
    lines=$(probe holders "$caption")
    [ -n "$lines" ] || fail "no controls read from the $caption window"
    outside=$(awk -F'|' '$3 < $8 || $4 < $9 || $5 > $10 || $6 > $11 || $5 <= $3 || $6 <= $4' \
        <<<"$lines") || true
    [ -z "$outside" ] ||
        fail "controls of the $caption window outside their holder at $dpi dpi" \
            "(class|id|left|top|right|bottom|holder|its left|top|right|bottom):"$'\n'"$outside"
}

captions_whole() {
    local cut
    cut=$(probe captions "$1") || true
    [ -n "$cut" ] || fail "no captions read from the $1 window"
    cut=$(grep '|cut|' <<<"$cut") || true
    [ -z "$cut" ] || fail "captions cut in the $1 window at $2 dpi: $cut"
}

window_whole() {
    controls_inside "$1" "$4"
    client_size_is "$1" "$2" "$3" "$4"
    captions_whole "$1" "$4"
}

# A window opened by the menu keys, which are sent again (after Escape closed a menu left open)
# when they did not reach the menu bar.
open_from_menu() {
    local caption=$1
    shift
    for _ in 1 2 3; do
        menu "$@"
        e2e_wait_until 10 window_is "$caption" 1 && return 0
        xdotool key Escape Escape
    done
    fail "the menu did not open the $caption window"
}
for dpi in 144 192; do
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 || fail "LogPixels could not be set"
    # Each process reads the DPI at its start; the server keeps nothing of it.
    "$wine" "$program" </dev/null >"$E2E_TMP/program-$dpi.log" 2>&1 &
    program_pid=$!
    e2e_wait_until 60 window_is Vantrel 1 || fail "the main window did not show at $dpi dpi"
    e2e_wait_until 60 main_settled || fail "the main window did not settle at $dpi dpi"
    shot "main-$dpi"
    window_whole Vantrel 433 395 "$dpi"

    # Each window from the menu, looked at, then closed by Escape on its surface.
    while IFS='|' read -r caption width height keys; do
        # shellcheck disable=SC2086
        open_from_menu "$caption" $keys
        e2e_wait_window "$caption" >/dev/null || fail "the $caption window did not settle"
        shot "$(tr ' ' - <<<"${caption,,}")-$dpi"
        window_whole "$caption" "$width" "$height" "$dpi"
        read -r x y <<<"$(probe origin "$caption")"
        xdotool mousemove $((x + 2)) $((y + height * dpi / 96 - 2)) click 1
        xdotool key Escape
        e2e_wait_until 10 window_is "$caption" 0 || fail "Escape left the $caption window shown"
    done <<'WINDOWS'
Options|129|114|F10 Right Down Return
Open with defaults|393|265|F10 Right Down Down Return
About|297|201|F10 Right Right Return
WINDOWS

    if [ "$dpi" = 192 ]; then
        # Moved to a monitor of 96 dpi: the window and its controls at that DPI.
        probe dpi-changed Vantrel 192 96
        e2e_wait_until 60 main_settled || fail "the main window did not settle at 96 dpi"
        shot main-moved-to-96
        window_whole Vantrel 433 395 96
    fi
    "$wineserver" -k >/dev/null 2>&1 || true
    wait "$program_pid" 2>/dev/null || true
done
echo "windows_dpi_test: passed"
