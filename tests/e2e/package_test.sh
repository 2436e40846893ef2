#!/usr/bin/env bash
# The Debian package as a user meets it: built by CPack from a Release tree, its desktop and
# AppStream metadata and manual page checked, installed system-wide with apt-get, the installed
# program started into the tray and through its menu entry on a virtual display, upgraded while
# it runs, and removed, leaving nothing of the package behind but the user's own files.
# Installs and removes a system package, so it runs alone, as root or with sudo that asks for no
# password; elsewhere it is skipped (exit code 77).
# Screenshots of the installed program go to OUTDIR, for a person to look at.
# Usage: package_test.sh SOURCE_DIR PACKAGE_BUILD_DIR FIND_MENU_ENTRY OUTDIR
source "$(dirname "$0")/xsession.sh"
src=$1 tree=$2 find_menu_entry=$3 out=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

root=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "SKIP: installing a package needs root or sudo"; exit 77; }
    root=(sudo -n)
fi
# Whether dpkg knows the package, installed or with its configuration files left.
known() {
    local status
    status=$(dpkg-query -W -f='${Status}' vantrel 2>/dev/null) || return 1
    [ -n "$status" ] && [[ "$status" != *" not-installed" ]]
}
if known; then
    echo "SKIP: a vantrel package is installed already; this test would replace and remove it"
    exit 77
fi

# Built the way the README says, in a tree of its own.
"$src/scripts/package" "$tree" >"$E2E_TMP/package.log" 2>&1 ||
    fail "scripts/package: $(tail -n 30 "$E2E_TMP/package.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
deb="$tree/vantrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$tree"/*.deb 2>/dev/null)"

# The control data: the libraries come from dpkg-shlibdeps, which names the Qt and SQLite
# libraries the program links.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantrel ] && [ "$(field Section)" = utils ] && [ -n "$(field Maintainer)" ] ||
    fail "control: $(dpkg-deb -f "$deb")"
for lib in libqt6widgets6 libqt6dbus6 libsqlite3-0 libglib2.0-0 libstdc++6; do
    field Depends | grep -q "\b$lib (>= " || fail "Depends lacks $lib: $(field Depends)"
done
# The Wayland platform plugin is loaded at run time: no library link brings it.
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"
awk 'length > 80' < <(field Description) | grep -q . && fail "a description line is over 80 characters"

# What the package holds, and what desktop tools say of it before it is installed.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort)
expected="/usr/bin/vantrel
/usr/share/applications/vantrel.desktop
/usr/share/doc/vantrel/changelog.gz
/usr/share/doc/vantrel/copyright"
for size in 16 24 32 48 64 128 256; do
    expected+=$'\n'"/usr/share/icons/hicolor/${size}x$size/apps/vantrel.png"
done
expected+=$'\n/usr/share/man/man1/vantrel.1.gz\n/usr/share/metainfo/org.korvath.vantrel.metainfo.xml'
expected=$(sort <<<"$expected")
[ "$files" = "$expected" ] || fail "package files: $(diff <(echo "$expected") <(echo "$files"))"
unpacked="$E2E_TMP/unpacked"
dpkg-deb -x "$deb" "$unpacked"
# The metadata's references (the launchable desktop entry, the icon) resolve within the package.
appstreamcli validate-tree --no-net "$unpacked" >"$E2E_TMP/tree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$E2E_TMP/tree.log")"
# Debian's own package checker, where it is installed (it is large, so the suite does not ask
# for it): no errors and no warnings.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$E2E_TMP/lintian.log" 2>&1 ||
        fail "lintian: $(cat "$E2E_TMP/lintian.log")"
fi

# Installed system-wide; whatever happens next, the package goes again.
export DEBIAN_FRONTEND=noninteractive
apt_get() { "${root[@]}" apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"; }
remove_package() {
    if known; then apt_get purge vantrel >>"$E2E_TMP/apt.log" 2>&1 || true; fi
    e2e_cleanup
}
trap remove_package EXIT
apt_get install "$(realpath "$deb")" >"$E2E_TMP/apt.log" 2>&1 || fail "apt-get install: $(cat "$E2E_TMP/apt.log")"
installed=$(dpkg -L vantrel)
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q "install ok installed" ||
    fail "installing the package did not bring qt6-wayland"

desktop-file-validate /usr/share/applications/vantrel.desktop ||
    fail "desktop-file-validate reports the entry above"
grep -qxF "Exec=/usr/bin/vantrel" /usr/share/applications/vantrel.desktop ||
    fail "the entry names $(grep ^Exec= /usr/share/applications/vantrel.desktop)"
appstreamcli validate --no-net /usr/share/metainfo/org.korvath.vantrel.metainfo.xml ||
    fail "appstreamcli validate reports the metadata above"
for size in 16 24 32 48 64 128 256; do
    icon="/usr/share/icons/hicolor/${size}x$size/apps/vantrel.png"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] || fail "bad icon $icon"
done

# The manual page: well-formed for groff and the man tool, with what a user looks up in it.
zcat /usr/share/man/man1/vantrel.1.gz | groff -man -Tutf8 -ww -z 2>"$E2E_TMP/groff.log"
[ ! -s "$E2E_TMP/groff.log" ] || fail "groff: $(cat "$E2E_TMP/groff.log")"
page=$(MANWIDTH=100 LC_ALL=C.UTF-8 man -P cat vantrel 2>&1) || fail "man vantrel: $page"
for text in "vantrel [s]" "vantrel --help | -h" "vantrel --version" "Open with list" \
            "Korvath/Vantrel/store.sqlite" "Korvath/Vantrel/vantrel.sock" \
            "autostart/vantrel.desktop" "Start missed alarms" qt6-wayland SIGTERM SIGHUP \
            "EXIT STATUS"; do
    grep -qF -- "$text" <<<"$page" || fail "the manual page lacks '$text'"
done

wait_gone() { e2e_wait_until 60 e2e_ended "$1" || fail "the program did not end"; }

# The installed program, started as the log-on entry starts it: hidden, its icon in the tray.
mkdir -p "$out"
e2e_start_x tray
/usr/bin/vantrel s >>"$E2E_TMP/vantrel.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_tray_icon >/dev/null || fail "no tray icon: $(cat "$E2E_TMP/vantrel.log")"
# The start maps the window and takes it away at the event loop's first turn: it is hidden once
# the start is over, which a second start's hand-over, answered from that loop, shows.
/usr/bin/vantrel s >>"$E2E_TMP/vantrel.log" 2>&1 || fail "the hand-over ended with code $?"
e2e_wait_main hidden || fail "the window is shown after an s start"
import -window root "$out/package-tray.png"
kill -TERM "$pid"
wait_gone "$pid"
wait "$pid" || fail "SIGTERM ended the installed program with code $?"
[ -s "$STORE" ] || fail "the run saved no store at $STORE"

# The menu entry: GIO lists it among the applications the menus show, from the installed file,
# and starts the installed program from it.
export XDG_DATA_HOME="$E2E_TMP/data" XDG_DATA_DIRS=/usr/share DBUS_SESSION_BUS_ADDRESS=disabled:
found=$("$find_menu_entry" vantrel.desktop) || fail "GIO does not list vantrel.desktop"
[ "$found" = $'file=/usr/share/applications/vantrel.desktop\ncategories=Utility;\nshown=yes' ] ||
    fail "GIO lists: $found"
gio launch /usr/share/applications/vantrel.desktop >"$E2E_TMP/launch.log" 2>&1 ||
    fail "gio launch: $(cat "$E2E_TMP/launch.log")"
win=$(e2e_wait_main shown) || fail "gio launch showed no main window: $(cat "$E2E_TMP/vantrel.log")"
pid=$(xdotool getwindowpid "$win")
E2E_PIDS+=("$pid")
[ "$(readlink "/proc/$pid/exe")" = /usr/bin/vantrel ] || fail "the entry started $(readlink "/proc/$pid/exe")"
e2e_wait_drawn root || fail "the main window was not drawn"
import -window root "$out/package-menu-entry.png"

# An upgrade while the program runs (the same package again) replaces its file; ticking "Start
# with Windows" then still names the program at its path, for the next log-on to start.
apt_get install --reinstall "$(realpath "$deb")" >>"$E2E_TMP/apt.log" 2>&1 ||
    fail "apt-get install --reinstall: $(cat "$E2E_TMP/apt.log")"
[ "$(readlink "/proc/$pid/exe")" = "/usr/bin/vantrel (deleted)" ] ||
    fail "the reinstall left the running program's file: $(readlink "/proc/$pid/exe")"
autostart="$XDG_CONFIG_HOME/autostart/vantrel.desktop"
# Tools, then its first item, Options, once the menu is open.
xdotool mousemove --window "$win" 50 10 click 1
e2e_wait_until 30 e2e_menu_open "$pid" || fail "the Tools menu did not open"
xdotool mousemove --window "$win" 80 32 click 1
options=$(e2e_wait_window Options) || fail "Tools > Options opened no window"
xdotool mousemove --window "$options" 14 16 click 1
# Renamed into place whole.
e2e_wait_until 60 test -e "$autostart" || fail "ticking the box wrote no log-on entry"
grep -qxF 'Exec="/usr/bin/vantrel" s' "$autostart" || fail "log-on entry after the upgrade: $(cat "$autostart")"
kill -TERM "$pid"
wait_gone "$pid"

# Removed, then purged: every file the package put there is gone, and so is every folder it
# alone used; the user's lists and log-on entry stay.
apt_get remove vantrel >>"$E2E_TMP/apt.log" 2>&1 || fail "apt-get remove: $(cat "$E2E_TMP/apt.log")"
if dpkg-query -W -f='${Status}' vantrel 2>/dev/null | grep -q config-files; then
    apt_get purge vantrel >>"$E2E_TMP/apt.log" 2>&1 || fail "apt-get purge: $(cat "$E2E_TMP/apt.log")"
fi
! known || fail "dpkg still knows the package: $(dpkg-query -W -f='${Status}' vantrel)"
left=()
while IFS= read -r path; do
    [ "$path" = /. ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        # A folder stays only while another package owns it or something else is in it.
        [ -n "$(ls -A "$path")" ] || dpkg -S "$path" >/dev/null 2>&1 || left+=("$path")
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done <<<"$installed"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
[ ! -e /usr/share/doc/vantrel ] || fail "/usr/share/doc/vantrel is still there"
[ "$(sqlite3 "$STORE" "SELECT count(*) FROM keys")" -gt 0 ] || fail "the user's store did not stay"
[ -f "$autostart" ] || fail "the user's log-on entry did not stay"
echo "package $deb built, installed, started and removed"
