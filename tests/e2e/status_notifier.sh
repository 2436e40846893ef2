# Sourced by the end-to-end tests of StatusNotifierItem hosts: the session bus of the test, and
# the program's item driven as a host drives it, through the watcher and the item's menu.

# Starts a session bus of the test's own and exports its address.
sni_start_bus() {
    local out
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        { echo "the session bus did not start" >&2; return 1; }
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    E2E_PIDS+=("$(sed -n 2p <<<"$out")")
}

sni_watcher_get() {
    gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}

sni_host_up() { sni_watcher_get IsStatusNotifierHostRegistered | grep -q true; }

# The items registered with the watcher, one "service/path" a line.
sni_items() {
    sni_watcher_get RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'"
}

sni_find_item() {
    SNI_ITEM=$(sni_items | head -n1)
    [ -n "$SNI_ITEM" ]
}

# Waits for the program's item (the only one) to be registered; sets SNI_DEST and SNI_PATH.
sni_wait_item() {
    e2e_wait_until 60 sni_find_item || { echo "no StatusNotifierItem registered" >&2; return 1; }
    SNI_DEST=${SNI_ITEM%%/*}
    SNI_PATH=/${SNI_ITEM#*/}
}

sni_no_item() { [ -z "$(sni_items)" ]; }

# One activation, as a host sends it for a click; returns at once, as a host does.
sni_activate() {
    dbus-send --session --type=method_call --dest="$SNI_DEST" "$SNI_PATH" \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0
}

sni_now_ms() { date +%s%3N; }

# Two activations 80 ms apart, as a host sends them for a double-click. Prints the
# milliseconds from the start of the first send to the end of the second: a machine too busy
# to send them within a double-click interval makes the pair two gestures, which the caller
# must tell from a fault.
sni_double_activate() {
    local start
    start=$(sni_now_ms)
    sni_activate
    sleep 0.08
    sni_activate
    echo $(($(sni_now_ms) - start))
}

# Finds the id of the menu item with this label in the item's exported menu; sets SNI_MENU
# and SNI_MENU_ID.
sni_find_menu_item() {
    local layout
    SNI_MENU=$(gdbus call --session -d "$SNI_DEST" -o "$SNI_PATH" \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu 2>/dev/null |
        grep -o "'/[^']*'" | tr -d "'")
    [ -n "$SNI_MENU" ] || return 1
    layout=$(gdbus call --session -d "$SNI_DEST" -o "$SNI_MENU" \
        -m com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' 2>/dev/null) || return 1
    SNI_MENU_ID=$(grep -o "<([0-9]*, {[^}]*'label': <'$1'>" <<<"$layout" | grep -o '^<([0-9]*' |
        tr -d '<(')
    [ -n "$SNI_MENU_ID" ]
}

# Clicks the menu item with this label through the item's exported menu, as the host does.
sni_menu_click() {
    e2e_wait_until 60 sni_find_menu_item "$1" || { echo "no menu item '$1'" >&2; return 1; }
    gdbus call --session -d "$SNI_DEST" -o "$SNI_MENU" -m com.canonical.dbusmenu.Event \
        "$SNI_MENU_ID" clicked '<int32 0>' 0 >/dev/null
}
