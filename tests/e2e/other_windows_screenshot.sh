#!/usr/bin/env bash
# Opens the Open-with, Options and About windows on a virtual display, works each a little as a
# user would and keeps screenshots for a person to look at; then installs the program under a
# prefix with a blank and starts it through its installed desktop entry.
# Usage: other_windows_screenshot.sh SHOW_WINDOW BUILD_DIR OUTDIR
source "$(dirname "$0")/xsession.sh"
show_window=$1 build=$2 out=$3
mkdir -p "$out"
e2e_start_x

fail() { echo "$*" >&2; exit 1; }

# Starts the helper with one window, alone on the screen; sets win to the window's id once it
# is mapped and settled.
helper=
open_window() {
    [ -z "$helper" ] || { kill "$helper"; wait "$helper" 2>/dev/null || true; }
    "$show_window" "$1" >"$E2E_TMP/$1.log" 2>&1 &
    helper=$!
    E2E_PIDS+=($helper)
    win=$(e2e_wait_window "$2")
}

expect_size() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ] || fail "$4 is ${WIDTH}x$HEIGHT, not $2x$3"
}

# Open-with defaults: type an extension; the dot comes by itself.
open_window open-with "Open with defaults"
expect_size "$win" 393 265 "the Open-with window"
xdotool mousemove --window "$win" 100 170 click 1
xdotool type --delay 60 sh
sleep 0.3
import -window root "$out/open-with.png"

# Options: ticking the box writes the autostart entry for the running program.
open_window options Options
expect_size "$win" 129 65 "the Options window"
entry="$XDG_CONFIG_HOME/autostart/vantrel.desktop"
[ ! -e "$entry" ] || fail "an autostart entry exists before the box is ticked"
xdotool mousemove --window "$win" 14 16 click 1
e2e_wait_until 60 test -e "$entry" || true
grep -qxF "Exec=\"$(readlink -f "$show_window")\" s" "$entry" || fail "autostart entry: $(cat "$entry")"
[ "$(stat -c %a "$XDG_CONFIG_HOME/autostart")" = 700 ] || fail "the autostart folder is not 0700"
sleep 0.3
import -window root "$out/options.png"
xdotool mousemove --window "$win" 14 16 click 1
e2e_wait_until 60 test ! -e "$entry" || true
[ ! -e "$entry" ] || fail "unticking the box left the autostart entry"

# About: the developer line looks like a link while the pointer is on it.
open_window about About
expect_size "$win" 297 201 "the About window"
xdotool mousemove --window "$win" 30 46
sleep 0.3
import -window root "$out/about-link.png"
xdotool mousemove --window "$win" 60 148
sleep 0.3
import -window "$win" "$out/about-plain.png"

# Installed under a prefix with a blank, the program starts from its desktop entry.
kill "$helper"
prefix="$E2E_TMP/my prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log"
app="$prefix/share/applications/vantrel.desktop"
for key in "Type=Application" "Name=Vantrel" "Icon=vantrel" "Categories=Utility;" \
           "Exec=\"$prefix/bin/vantrel\""; do
    grep -qxF "$key" "$app" || fail "installed entry lacks $key"
done
[ -x "$prefix/bin/vantrel" ] || fail "no installed program"
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/vantrel.png"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] || fail "bad icon $icon"
done
XDG_DATA_DIRS="$prefix/share:/usr/share" DBUS_SESSION_BUS_ADDRESS=disabled: \
    gio launch "$app" >"$E2E_TMP/launch.log" 2>&1 || fail "gio launch: $(cat "$E2E_TMP/launch.log")"
win=$(e2e_wait_window Vantrel)
E2E_PIDS+=($(xdotool getwindowpid "$win"))
import -window root "$out/installed.png"
echo "screenshots in $out"
