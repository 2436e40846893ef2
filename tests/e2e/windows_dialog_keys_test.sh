#!/usr/bin/env bash
# The Windows program under Wine, on a virtual display: the About window shows the build's
# version, and the key that closes the Open-with window's application chooser (Escape cancels,
# Return chooses), let go over the extension field that has the keyboard again, changes nothing
# there: the application field keeps what the chooser gave.
#
# Usage: windows_dialog_keys_test.sh BUILD_DIR   (BUILD_DIR: the mingw-w64 build tree)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
source "$here/wine_session.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

e2e_start_wine
# A key held down here is held as a person holds it, without the X server repeating it (xset
# is not installed everywhere: libX11 directly).
python3 - <<'PY'
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
x11.XAutoRepeatOff(display)
x11.XCloseDisplay(display)
PY

fail() {
    echo "windows_dialog_keys_test: $*" >&2
    exit 1
}

"$wine" "$program" </dev/null >"$E2E_TMP/program.log" 2>&1 &
e2e_wait_until 60 window_is Vantrel 1 || fail "the main window did not show"
e2e_wait_until 60 main_settled || fail "the main window did not settle"

# ---- About: the build's version ------------------------------------------------------------
menu F10 Right Right Return
e2e_wait_until 30 window_is About 1 || fail "About did not open the About window"
shown=$(probe text About 1001)
[ "$shown" = "Version:          $version" ] || fail "About shows \"$shown\", the build is $version"
xdotool key Escape
e2e_wait_until 10 window_is About 0 || fail "Escape left the About window shown"

# ---- Open with: the key that closes the chooser --------------------------------------------
menu F10 Right Down Down Return
e2e_wait_until 30 window_is "Open with defaults" 1 || fail "Tools, Open with list did not open"
# Placed by the window manager, so that clicks by its origin hit.
open_with_id=$(e2e_wait_window "Open with defaults") || fail "no X window of the Open-with window"
read -r wx wy <<<"$(probe origin "Open with defaults")"
ext() { probe text "Open with defaults" 1002; }
app() { probe text "Open with defaults" 1004; }
chooser() { xdotool search --onlyvisible --name '^Choose Default Application$' 2>/dev/null | head -n1; }
chooser_open() { [ -n "$(chooser)" ]; }
chooser_closed() { [ -z "$(chooser)" ]; }
chosen=$(win_path "$program")
for key in Escape Return; do
    expected=""
    [ "$key" = Return ] && expected=$chosen
    click_at $((wx + 100)) $((wy + 170))  # the extension field, which keeps the keyboard
    xdotool key ctrl+a
    xdotool type --delay 50 "vtl"
    e2e_wait_until 10 eval '[ "$(ext)" = .vtl ] && [ "$(app)" = "?" ]' ||
        fail "the extension field gave $(ext) and $(app)"
    click_at $((wx + 373)) $((wy + 170))  # the chooser's button
    e2e_wait_until 30 chooser_open || fail "the chooser did not open"
    take_keyboard "$(chooser)" || fail "the chooser did not take the keyboard"
    [ "$key" = Return ] && xdotool type --delay 20 "$chosen"
    # Held as a person holds a key: it goes down in the chooser, which closes, and comes up
    # over the extension field.
    xdotool keydown "$key"
    e2e_wait_until 10 chooser_closed || fail "$key did not close the chooser"
    # Windows gives the keyboard back to the chooser's owner at once; openbox may choose another
    # window, so the Open-with window is activated as Windows would.
    take_keyboard "$open_with_id" || fail "after $key the Open-with window did not take the keyboard"
    e2e_wait_until 10 eval '[ "$(probe focus "Open with defaults")" = 1002 ]' ||
        fail "after $key the extension field does not have the keyboard again"
    xdotool keyup "$key"
    # A change that must not come has no state to wait for: the look comes a moment after the
    # key came up.
    sleep 0.5
    [ "$(app)" = "$expected" ] || fail "after $key in the chooser the application is \"$(app)\""
    # The field's own keys are its again.
    xdotool key End
    e2e_wait_until 10 eval '[ "$(app)" = "?" ]' || fail "a key in the field after $key: $(app)"
done
echo "windows_dialog_keys_test: passed"
