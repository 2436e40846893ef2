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
