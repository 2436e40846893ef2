#!/usr/bin/env bash
# Opens the Open-with, Options and About windows on a virtual display, works each a little as a
# user would and keeps screenshots for a person to look at; then installs the program under a
# prefix with a blank and starts it through its installed desktop entry.
# The real program shows that the Open-with window keeps the keyboard after its boxes and its
# file chooser, and that the log-on entry names the program after an upgrade replaced its file.
# Usage: other_windows_screenshot.sh SHOW_WINDOW BUILD_DIR OUTDIR PROGRAM
source "$(dirname "$0")/xsession.sh"
show_window=$1 build=$2 out=$3 program=$4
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
before=$(e2e_picture "$win")
xdotool mousemove --window "$win" 100 170 click 1
xdotool type --delay 60 sh
e2e_wait_drawn "$win" "$before"
import -window root "$out/open-with.png"

# Options: ticking the box writes the autostart entry for the running program.
open_window options Options
# Wide enough for the window manager to show its whole caption beside its buttons.
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -ge 150 ] && [ "$HEIGHT" -eq 114 ] || fail "the Options window is ${WIDTH}x$HEIGHT"
entry="$XDG_CONFIG_HOME/autostart/vantrel.desktop"
[ ! -e "$entry" ] || fail "an autostart entry exists before the box is ticked"
xdotool mousemove --window "$win" 14 16 click 1
e2e_wait_until 60 test -e "$entry" || true
grep -qxF "Exec=\"$(readlink -f "$show_window")\" s" "$entry" || fail "autostart entry: $(cat "$entry")"
[ "$(stat -c %a "$XDG_CONFIG_HOME/autostart")" = 700 ] || fail "the autostart folder is not 0700"
e2e_wait_drawn "$win"
import -window root "$out/options.png"
xdotool mousemove --window "$win" 14 16 click 1
e2e_wait_until 60 test ! -e "$entry" || true
[ ! -e "$entry" ] || fail "unticking the box left the autostart entry"

# About: the developer line looks like a link while the pointer is on it.
open_window about About
expect_size "$win" 297 201 "the About window"
before=$(e2e_picture "$win")
xdotool mousemove --window "$win" 30 46
e2e_wait_drawn "$win" "$before"
import -window root "$out/about-link.png"
before=$(e2e_picture "$win")
xdotool mousemove --window "$win" 60 148
e2e_wait_drawn "$win" "$before"
import -window "$win" "$out/about-plain.png"

kill "$helper"

active_is() {
    e2e_wait_until 30 e2e_active_is "$1" ||
        fail "$2: the active window is '$(xdotool getactivewindow getwindowname)', not '$1'"
}

# The real program, started by the given command; sets pid and main.
start_program() {
    "$@" >>"$E2E_TMP/vantrel.log" 2>&1 &
    pid=$!
    E2E_PIDS+=($pid)
    main=$(e2e_wait_main shown)
}
stop_program() {
    kill -TERM "$pid"
    e2e_wait_until 60 e2e_ended "$pid" || fail "the program did not end"
}
# Tools, then the keys that choose an item once the menu is open: Down Return for Options,
# Down Down Return for the Open-with list.
tools_menu() {
    xdotool mousemove --window "$main" 51 6 click 1
    e2e_wait_until 30 e2e_menu_open "$pid" || fail "the Tools menu did not open"
    xdotool key "$@"
}

# After its error box and its file chooser, the Open-with window has the keyboard again, not
# the main window behind it.
start_program "$program"
tools_menu Down Down Return
ow=$(e2e_wait_window "Open with defaults")
active_is "Open with defaults" "the Open-with window from the menu"
for _ in 1 2; do
    xdotool mousemove --window "$ow" 100 170 click 1
    xdotool type --delay 40 dup
    xdotool mousemove --window "$ow" 200 170 click 1 key ctrl+a
    xdotool type --delay 20 /bin/true
    xdotool mousemove --window "$ow" 45 204 click 1
done
e2e_wait_window Error >/dev/null
active_is Error "the duplicate's box"
xdotool key Return
active_is "Open with defaults" "after the error box"
xdotool mousemove --window "$ow" 373 170 click 1
e2e_wait_window "Choose Default Application" >/dev/null
active_is "Choose Default Application" "the file chooser"
xdotool key Escape
active_is "Open with defaults" "after the file chooser"
import -window root "$out/open-with-after-box.png"

# Moved away, closed and shown again: the Options window is back in the middle of the screen
# (1024x768, the frame's few pixels aside).
tools_menu Down Return
op=$(e2e_wait_window Options)
for round in 1 2; do
    xdotool windowmove --sync "$op" 20 40
    e2e_activate "$op" || fail "the Options window did not become active"
    xdotool key --clearmodifiers alt+F4
    e2e_wait_until 60 eval '[ -z "$(xdotool search --onlyvisible --name "^Options\$")" ]' ||
        fail "Alt+F4 left the Options window shown"
    tools_menu Down Return
    # Mapped and settled: where the window manager has put it.
    op=$(e2e_wait_window Options)
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$op" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    dx=$((X + WIDTH / 2 - 512)) dy=$((Y + HEIGHT / 2 - 384))
    [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 12 ] || fail "Options shown again at $X,$Y ($round)"
done
stop_program

# An upgrade replaces the running program's file. Opening Options writes the log-on entry
# again, with the path the program was started by: found on PATH as a link (which an upgrade
# keeps), and, when the name it was started by leads elsewhere, the system's path without its
# " (deleted)" mark.
apps="$E2E_TMP/my apps" links="$E2E_TMP/my links"
mkdir -p "$apps" "$links"
cp "$program" "$apps/vantrel"
ln -s "$apps/vantrel" "$links/vantrel"
for start in path other-name; do
    mkdir -p "$XDG_CONFIG_HOME/autostart"
    printf '[Desktop Entry]\nType=Application\nName=Vantrel\nExec=/old/place/vantrel s\n' >"$entry"
    if [ "$start" = path ]; then
        start_program env -C "$E2E_TMP" PATH="$links:$PATH" vantrel
        expected="$links/vantrel"
    else
        start_program bash -c 'exec -a no-such-name "$0"' "$apps/vantrel"
        expected="$apps/vantrel"
    fi
    cp "$apps/vantrel" "$apps/vantrel.new"
    mv "$apps/vantrel.new" "$apps/vantrel"
    case "$(readlink "/proc/$pid/exe")" in
    *" (deleted)") ;;
    *) fail "$start: the running file was not replaced: $(readlink "/proc/$pid/exe")" ;;
    esac
    tools_menu Down Return
    e2e_wait_window Options >/dev/null
    # The entry is renamed into place whole: once the old one is gone, the new one is there.
    e2e_wait_until 60 eval '! grep -q /old/place "$entry"' || fail "$start: the entry was not written again"
    grep -qxF "Exec=\"$expected\" s" "$entry" || fail "$start: autostart entry: $(cat "$entry")"
    stop_program
done

# Installed under a prefix with a blank, the program starts from its desktop entry.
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
