#!/usr/bin/env bash
# The real program on a desktop whose tray is a StatusNotifierItem host, started hidden before
# the host and again after it: the icon reaches the host, one activation toggles once, a double
# one toggles once, closing hides, and the menu's Exit saves. Screenshots go to SHOTS.
# x11: Xvfb, openbox and xfce4-panel's status tray. wayland: sway on its headless backend at
# scale 2 with waybar's tray; sway refuses to run as root, so root runs it as a user of the
# test's own.
# On Wayland the four windows are also shown at the output's scale of 2, every control whole.
# Usage: desktop_tray_test.sh x11|wayland PROGRAM SHOTS [SHOW_WINDOW]
set -euo pipefail
desktop=$1 program=$2 shots=$3 show_window=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"

if [ "$desktop" = wayland ] && [ "$(id -u)" -eq 0 ]; then
    source "$here/wait.sh"
    # A user of this run's own, removed with all it runs however the test ends. A user that an
    # earlier run could not remove (it was killed outright) goes first, once its run is gone.
    gone_user() {
        pkill -KILL -u "$1" 2>/dev/null || true
        e2e_wait_until 30 eval "! pgrep -u '$1' >/dev/null" || true
        userdel "$1" 2>/dev/null || true
    }
    for old in $(getent passwd | cut -d: -f1 | grep -x 'vantrel-e2e-[0-9]*' || true); do
        kill -0 "${old##*-}" 2>/dev/null || gone_user "$old"
    done
    user=vantrel-e2e-$$
    took=$(mktemp -d)
    finish() {
        rc=$?
        trap - EXIT
        [ -z "${runner:-}" ] || kill "$runner" 2>/dev/null || true
        gone_user "$user"
        cp "$took"/*.png "$shots"/ 2>/dev/null || true
        rm -rf "$took"
        exit "$rc"
    }
    trap finish EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    chown "$user" "$took"
    # In the background, so that a signal to this script is taken at once.
    runuser -u "$user" -- env -i PATH="$PATH" TMPDIR=/tmp HOME=/nonexistent \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
        bash "$here/desktop_tray_test.sh" wayland "$program" "$took" "$show_window" &
    runner=$!
    wait "$runner"
    exit 0
fi

source "$here/xsession.sh"
source "$here/status_notifier.sh"

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$E2E_TMP"/*.log >&2 2>/dev/null || true
    exit 1
}

SEED=(
    "Alarms|0|$(hexof "DAILY|07:30:AM|/home/u/wake.mp3|/usr/bin/player|")"
    "Alarms|1|$(hexof "DAYS(Mon, Fri)|09:15:PM|/home/u/news.txt|Self|")"
    "Recent|0|$(hexof "/home/u/wake.mp3")"
    "Defaults|0|$(hexof ".mp3|/usr/bin/player|")"
)

start() {
    "$program" "$@" >>"$E2E_TMP/vantrel.log" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
}

ended() { ! kill -0 "$PID" 2>/dev/null; }

# A second start with "s" hands over to the running copy, which shows nothing for it, and ends
# only once that copy has answered from its event loop: its own start is over by then (a hidden
# start maps the window and takes it away again at the loop's first turn).
handed_over() {
    "$program" s >>"$E2E_TMP/vantrel.log" 2>&1 || fail "the hand-over ended with code $?"
}

# Waits until the main window is shown or hidden.
wait_main() { e2e_wait_until 60 main_is "$1"; }

# Waits for the state, then looks again after a while: a second toggle of the same gesture
# would have flipped it back by then. What must not happen has no state to wait for, and the
# while is also what puts the next activation past the double-click interval.
main_settled() {
    wait_main "$1" || return 1
    sleep 1
    main_is "$1"
}

# A double activation toggles once. A pair that a busy machine could not send within a
# double-click interval proves nothing either way: the state is put back and the pair sent
# again.
double_toggles_to() {
    local want=$1 back=$2 took attempt
    for attempt in 1 2 3 4 5; do
        took=$(sni_double_activate)
        if [ "$took" -lt 300 ]; then
            main_settled "$want" || fail "a double activation did not leave the window $want"
            return 0
        fi
        echo "the double activation took $took ms; again" >&2
        sleep 1
        main_is "$back" || toggle_to "$back"
    done
    fail "the machine was too busy to send a double activation in time"
}

# One activation toggles. Each is sent a second after the last toggle, well past the
# double-click interval, so that it is a gesture of its own.
toggle_to() {
    sni_activate
    main_settled "$1" || fail "one activation did not leave the window $1"
}

exit_through_menu() {
    sni_menu_click Exit || fail "the menu's Exit could not be chosen"
    e2e_wait_until 60 ended || fail "Exit did not end the program"
    wait "$PID" || fail "Exit ended with code $?"
    [ "$(e2e_dump_lists)" = "$before" ] || fail "Exit did not save the seeded lists"
    e2e_wait_until 60 sni_no_item || fail "the item stays registered after Exit"
}

case "$desktop" in
x11)
    e2e_start_x
    sni_start_bus
    export NO_AT_BRIDGE=1
    main_is() { e2e_main_is "$1"; }
    close_main() {
        local id
        id=$(e2e_main_window)
        e2e_activate "$id" || fail "the main window did not become active"
        xdotool key --clearmodifiers alt+F4
    }
    shot() { import -window root "$shots/$1.png"; }
    # Without a host the window waits minimised.
    main_waits() {
        local id
        for id in $(xdotool search --name '^Vantrel$' 2>/dev/null); do
            xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' && return 0
        done
        return 1
    }
    # A panel along the top with only the status tray plugin, read by xfconf from the test's
    # own configuration folder.
    mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    start_host() { xfce4-panel >"$E2E_TMP/panel.log" 2>&1 & E2E_PIDS+=($!); }
    ;;
wayland)
    sni_start_bus
    export NO_AT_BRIDGE=1 QT_QPA_PLATFORM=wayland
    export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
    mkdir -p "$XDG_CONFIG_HOME/sway" "$XDG_CONFIG_HOME/waybar"
    printf 'output HEADLESS-1 resolution 1920x1080 scale 2\n' >"$XDG_CONFIG_HOME/sway/config"
    cat >"$XDG_CONFIG_HOME/waybar/config" <<'JSON'
{"layer": "top", "position": "top", "height": 24, "modules-right": ["tray"],
 "tray": {"icon-size": 16, "spacing": 4}}
JSON
    sway -c "$XDG_CONFIG_HOME/sway/config" >"$E2E_TMP/sway.log" 2>&1 &
    E2E_PIDS+=($!)
    sway_up() { compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null; }
    e2e_wait_until 60 sway_up || fail "sway did not start"
    lock=$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n1)
    export WAYLAND_DISPLAY SWAYSOCK
    WAYLAND_DISPLAY=$(basename "${lock%.lock}")
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n1)
    # The main window's view in sway's tree: "shown" when sway shows it, else "hidden".
    main_state() {
        swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
shown = any(v.get("app_id") == "vantrel" and v.get("name") == "Vantrel" and v.get("visible")
            for v in views(json.load(sys.stdin)))
print("shown" if shown else "hidden")'
    }
    main_is() { [ "$(main_state)" = "$1" ]; }
    close_main() { swaymsg '[app_id="^vantrel$" title="^Vantrel$"] kill' >/dev/null; }
    shot() { grim "$shots/$1.png"; }
    # sway cannot minimise: without a host the window stays on screen.
    main_waits() { main_is shown; }
    start_host() { waybar >"$E2E_TMP/waybar.log" 2>&1 & E2E_PIDS+=($!); }
    ;;
*)
    fail "unknown desktop $desktop"
    ;;
esac

if [ "$desktop" = wayland ] && [ -n "$show_window" ]; then
    # The windows at the output's scale: drawn at 2, every control whole in its holder.
    report="$E2E_TMP/whole.txt"
    "$show_window" whole >"$report" 2>"$E2E_TMP/whole.log" &
    helper=$!
    E2E_PIDS+=($helper)
    e2e_wait_until 60 grep -q '^reported$' "$report" || fail "no report of the windows"
    ! grep '^not whole' "$report" >&2 || fail "controls not whole at scale 2 on Wayland"
    [ "$(grep -c '^window .* scale 2 ' "$report")" = 4 ] ||
        fail "the windows are not drawn at scale 2: $(grep '^window ' "$report")"
    e2e_wait_until 30 e2e_still grim - || fail "the windows were not drawn"
    shot wayland-scale-200
    kill "$helper"
    wait "$helper" 2>/dev/null || true
fi

e2e_seed_store "${SEED[@]}"
before=$(e2e_dump_lists)

# Hidden before any host: no icon anywhere, the window waits.
start s
e2e_wait_until 60 main_waits || fail "without a host the window does not wait where it can"
sni_no_item || fail "an item is registered without a host"
if [ "$desktop" = wayland ]; then
    # Put away in sway's scratchpad, the window comes back at a second start.
    swaymsg '[app_id="^vantrel$" title="^Vantrel$"] move scratchpad' >/dev/null
    wait_main hidden || fail "the window could not be put away"
    "$program" >>"$E2E_TMP/vantrel.log" 2>&1 || fail "the second start failed"
    wait_main shown || fail "a second start did not bring back the window put away"
fi
# The host starts after the program and gets the icon.
start_host
sni_wait_item || fail "the late host did not get the icon"

# The waiting window (minimised, or on screen where it cannot be) goes to the tray and comes
# back, one activation each.
if main_is shown; then
    toggle_to hidden
else
    toggle_to shown
    toggle_to hidden
fi
shot "tray-$desktop-late-host"
double_toggles_to shown hidden
double_toggles_to hidden shown
# Closing hides to the tray and saves nothing.
toggle_to shown
close_main
wait_main hidden || fail "closing did not hide the window"
kill -0 "$PID" || fail "closing ended the program"
[ "$(e2e_dump_lists)" = "$before" ] || fail "closing changed the store"
exit_through_menu

# Started hidden while the host is there: the icon at once, the window not shown once the
# start is over.
start s
sni_wait_item || fail "the icon did not reach the running host"
handed_over
wait_main hidden || fail "the window is shown after an s start"
toggle_to shown
shot "tray-$desktop-host-first"
exit_through_menu
echo "PASS $desktop"
