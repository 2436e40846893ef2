# Sourced by the end-to-end tests: a virtual display of their own with a window manager and,
# on request, a tray host; each test also gets its own configuration and runtime folders.
set -euo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-e2e.XXXXXX")
export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:verify_asan_link_order=0"
E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

e2e_display_up() { [ -s "$E2E_TMP/display" ]; }
e2e_wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }

# Starts Xvfb on a free display and a window manager; with "tray", also a tray host. The screen
# is 1024x768 unless E2E_SCREEN gives another size (WIDTHxHEIGHT).
e2e_start_x() {
    Xvfb -displayfd 9 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp -noreset \
        9>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 60 e2e_display_up || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    # A window mapped before the window manager runs is taken over later, and moves.
    e2e_wait_until 60 e2e_wm_up || { echo "the window manager did not start" >&2; return 1; }
    if [ "${1:-}" = tray ]; then
        trayer --edge top --align right --widthtype request --height 32 >"$E2E_TMP/trayer.log" 2>&1 &
        E2E_PIDS+=($!)
    fi
}

# Whether the window is on screen and stays where it is, as large as it is, over a short look:
# a window just mapped may still be placed, centred or resized, and a click then misses.
e2e_window_settled() {
    local id=$1 before after
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
    before=$(xdotool getwindowgeometry "$id" 2>/dev/null) || return 1
    sleep 0.3
    after=$(xdotool getwindowgeometry "$id" 2>/dev/null) || return 1
    [ "$before" = "$after" ]
}

# Whether the window manager has made this window the active one.
e2e_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Whether the active window has exactly this name.
e2e_active_is() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }

# Asks the window manager to activate the window and waits until it has (xdotool's own --sync
# would wait for ever); keys sent after this go to that window.
e2e_activate() {
    xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    e2e_wait_until 30 e2e_is_active "$1" || { echo "window $1 did not become active" >&2; return 1; }
}

# Whether the process shows a menu: a window of its own on screen that the window manager
# does not manage, straight on the root window (an icon is inside its tray), and no tip.
e2e_menu_open() {
    local id info
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        info=$(xwininfo -id "$id" -stats -children 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        grep -q 'Parent window id: .*(the root window)' <<<"$info" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || return 0
    done
    return 1
}
e2e_menu_closed() { ! e2e_menu_open "$1"; }

# A checksum of what a window (root: the whole screen) shows.
e2e_picture() { import -window "$1" rgb:- 2>/dev/null | md5sum; }

# Whether the command prints the same twice, a moment apart: a picture that holds still has
# been drawn. With E2E_BEFORE set, the picture must also differ from it (what an action
# changes has been drawn).
e2e_still() {
    local first second
    first=$("$@" 2>/dev/null | md5sum) || return 1
    [ "$first" != "${E2E_BEFORE:-}" ] || return 1
    sleep 0.2
    second=$("$@" 2>/dev/null | md5sum) || return 1
    [ "$first" = "$second" ]
}

# Waits until what the window (root: the whole screen) shows holds still; with a checksum
# from e2e_picture, until it has also changed from that. For screenshots.
# Usage: e2e_wait_drawn WINDOW [BEFORE]
e2e_wait_drawn() {
    E2E_BEFORE=${2:-} e2e_wait_until 30 e2e_still import -window "$1" rgb:- ||
        { echo "window $1 was not drawn${2:+ anew}" >&2; return 1; }
}

e2e_find_window() {
    E2E_FOUND=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$E2E_FOUND" ] && e2e_window_settled "$E2E_FOUND"
}

# Waits until a window with exactly this name is mapped and settled; prints its id.
e2e_wait_window() {
    if e2e_wait_until 60 e2e_find_window "$1"; then
        echo "$E2E_FOUND"
        return 0
    fi
    echo "no window named '$1' appeared" >&2
    return 1
}

# The main window (433 wide) among the visible windows named Vantrel (the tray icon's
# embedded window has the same name); prints its id, or nothing.
e2e_main_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null); do
        if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 433x'; then
            echo "$id"
            return 0
        fi
    done
    return 0
}

e2e_main_is() {
    E2E_FOUND=$(e2e_main_window)
    if [ "$1" = shown ]; then
        [ -n "$E2E_FOUND" ] && e2e_window_settled "$E2E_FOUND"
    else
        [ -z "$E2E_FOUND" ]
    fi
}

# Waits until the main window is shown and settled ("shown", prints its id) or hidden
# ("hidden").
e2e_wait_main() {
    if e2e_wait_until 60 e2e_main_is "$1"; then
        [ "$1" = hidden ] || echo "$E2E_FOUND"
        return 0
    fi
    echo "the main window is not $1" >&2
    return 1
}

e2e_find_tray_icon() {
    E2E_FOUND=$(xwininfo -root -tree 2>/dev/null |
        awk '/"panel": \("panel" "trayer"\)/ {p=1} p && !done && /"Vantrel"/ {print $1; done=1}' || true)
    [ -n "$E2E_FOUND" ]
}

# The tray icon's window inside trayer's panel; prints its id.
e2e_tray_icon() {
    if e2e_wait_until 60 e2e_find_tray_icon; then
        echo "$E2E_FOUND"
        return 0
    fi
    echo "no tray icon embedded" >&2
    return 1
}

# Clicks the middle of a window; extra arguments go to xdotool click.
e2e_click_window() {
    local id=$1
    shift
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$@"
}

STORE="$XDG_CONFIG_HOME/Korvath/Vantrel/store.sqlite"

# Seeds the store: each argument is KEY|NAME|HEXDATA (KEY one of Alarms, Recent, Defaults,
# Options, State).
e2e_seed_store() {
    mkdir -p "$(dirname "$STORE")"
    local sql="CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS reg_values(id INTEGER PRIMARY KEY, key_id INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE, name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB, UNIQUE(key_id, name));"
    local k
    for k in Alarms Recent Defaults Options State; do
        sql+="INSERT OR IGNORE INTO keys(path) VALUES('Software\\Korvath\\Vantrel\\$k');"
    done
    local v key name hex
    for v in "$@"; do
        IFS='|' read -r key name hex <<<"$v"
        sql+="INSERT INTO reg_values(key_id, name, type, data) SELECT id, '$name', 1, X'$hex' FROM keys WHERE path='Software\\Korvath\\Vantrel\\$key';"
    done
    sqlite3 "$STORE" <<<"$sql"
}

# The stored values as KEY|NAME|HEXDATA lines, in each key's order.
e2e_dump_store() {
    sqlite3 "$STORE" "SELECT substr(k.path, 26) || '|' || v.name || '|' || hex(v.data) FROM reg_values v JOIN keys k ON k.id = v.key_id ORDER BY k.id, v.id;"
}

# The three lists alone, without the alarm check's record that every save writes too.
e2e_dump_lists() { e2e_dump_store | grep -v '^State|' || true; }

hexof() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n' | tr a-f A-F; }
