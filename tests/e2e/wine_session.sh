# Sourced after xsession.sh: a Wine session on the virtual display for the Windows program. Starts
# X with openbox, a trayer of a fixed width (Wine's icon takes the pointer only there), a Wine
# prefix of the session's own and its server, stopped with the session. Sets $wine, $wineserver,
# and gives the scripts the ways they read and drive the program (probe needs $probe_exe).
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

e2e_start_wine() {
    e2e_start_x
    trayer --edge top --align right --widthtype pixel --width 100 --height 32 \
        >"$E2E_TMP/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    export WINEPREFIX="$E2E_TMP/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    trap e2e_stop_wine EXIT
    "$wineserver" -p </dev/null >/dev/null 2>&1
    timeout 300 "$wine" wineboot -i </dev/null >"$E2E_TMP/wineboot.log" 2>&1
}

e2e_stop_wine() {
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
    e2e_cleanup
}

# The programs of the mingw-w64 build tree $build: the program, the probe that reads its windows
# back, and a test program that notes each start.
program="${build:-}/src/win32/vantrel.exe"
probe_exe="${build:-}/tests/window_probe.exe"
launch_probe="${build:-}/tests/launch_probe.exe"

# The running program's windows read back by tests/win32/window_probe.exe.
probe() { "$wine" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
# A window of the program by caption: "visible|width|height" of its client area.
window_state() { probe windows | awk -F'|' -v c="$1" '$1 == c {print $2 "|" $3 "|" $4}'; }
window_is() { [ "$(window_state "$1" | cut -d'|' -f1)" = "$2" ]; }
# A path as the program sees it, on Wine's drive of the root folder.
win_path() { printf 'Z:%s' "${1//\//\\}"; }
click_at() { xdotool mousemove "$1" "$2" click 1; }

# The icon: the window that Wine's explorer docks into trayer's panel (sets $ICON), and the
# middle of it.
find_icon() {
    ICON=$(xwininfo -root -tree 2>/dev/null |
        awk '/"panel": \("panel" "trayer"\)/ {p=1} p && /"explorer.exe"/ && !/1x1\+/ {print $1; exit}')
    [ -n "$ICON" ]
}
icon_point() {
    local info x y w h
    info=$(xwininfo -id "$ICON")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    echo "$((x + w / 2)) $((y + h / 2))"
}

# The X window of the shown main window (Wine makes and drops other windows of that name
# meanwhile), or nothing. It is as wide as the window's client area, which grows with the DPI.
main_x_window() {
    local id width
    width=$(window_state Vantrel | cut -d'|' -f2)
    for id in $(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q "Width: ${width:-433}\$"; then
            echo "$id"
            return 0
        fi
    done
}
# Whether the shown main window is on screen where it stays: the window manager has placed it.
main_settled() {
    local id
    id=$(main_x_window)
    [ -n "$id" ] && e2e_window_settled "$id"
}

# Whether the X window has the keyboard: the window manager has made it the active one and Wine,
# which takes the input focus itself when asked to, has put it there.
x_has_keyboard() { e2e_is_active "$1" && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Gives the X window the keyboard, as a click on its title does; fails when it does not take it.
take_keyboard() {
    xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    e2e_wait_until 30 x_has_keyboard "$1"
}
# Whether a window of the program, by caption, has the keyboard in Wine's own eyes: one of its
# controls has the focus.
form_has_keyboard() { [ "$(probe focus "$1")" != 0 ]; }

# The menus of the shown main window, by keys, sent once the window has the keyboard.
menu() {
    local id
    id=$(main_x_window)
    [ -n "$id" ] || fail "no X window of the main window"
    { take_keyboard "$id" && e2e_wait_until 30 form_has_keyboard Vantrel; } ||
        fail "the main window did not take the keyboard"
    xdotool key --delay 150 "$@"
}
