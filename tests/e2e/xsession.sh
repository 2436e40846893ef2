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

# Starts Xvfb on a free display and a window manager; with "tray", also a tray host.
e2e_start_x() {
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$E2E_TMP/display" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 100); do [ -s "$E2E_TMP/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    if [ "${1:-}" = tray ]; then
        trayer --edge top --align right --widthtype request --height 32 >"$E2E_TMP/trayer.log" 2>&1 &
        E2E_PIDS+=($!)
    fi
    for i in $(seq 100); do xdotool getactivewindow >/dev/null 2>&1 && break; xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
}

# Waits until a window with exactly this name is mapped; prints its id.
e2e_wait_window() {
    local name=$1 i id
    for i in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window named '$name' appeared" >&2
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

# Waits until the main window is shown ("shown") or hidden ("hidden").
e2e_wait_main() {
    local want=$1 i id
    for i in $(seq 100); do
        id=$(e2e_main_window)
        if [ "$want" = shown ] && [ -n "$id" ]; then echo "$id"; return 0; fi
        if [ "$want" = hidden ] && [ -z "$id" ]; then return 0; fi
        sleep 0.1
    done
    echo "the main window is not $want" >&2
    return 1
}

# The tray icon's window inside trayer's panel; prints its id.
e2e_tray_icon() {
    local i
    for i in $(seq 100); do
        local id
        id=$(xwininfo -root -tree 2>/dev/null |
            awk '/"panel": \("panel" "trayer"\)/ {p=1} p && !done && /"Vantrel"/ {print $1; done=1}' || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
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

# Seeds the store: each argument is KEY|NAME|HEXDATA (KEY one of Alarms, Recent, Defaults).
e2e_seed_store() {
    mkdir -p "$(dirname "$STORE")"
    local sql="CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS reg_values(id INTEGER PRIMARY KEY, key_id INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE, name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB, UNIQUE(key_id, name));"
    local k
    for k in Alarms Recent Defaults; do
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

hexof() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n' | tr a-f A-F; }
