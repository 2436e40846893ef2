#!/usr/bin/env bash
# The Windows installer package under Wine, on a virtual display with openbox and trayer:
# "msiexec /i ... /qn" installs vantrel.exe and COPYING.txt in the user's local programs folder,
# a Start-menu shortcut to the program and one entry among the installed programs (Vantrel, the
# build's version, Korvath, the program's icon); the installed program starts hidden with "s",
# its icon docks, and Exit from the tray menu ends it with 0; a package of a higher version
# replaces the installed one in place, keeping the log-on entry that names the program;
# "msiexec /x ... /qn" removes everything installed and that entry, and keeps the user's lists.
# Then a table of log-on entries: the removal deletes those that name the installed program and
# keeps those that name another file.
#
# Usage: windows_install_test.sh BUILD_DIR MSI
#   BUILD_DIR: the mingw-w64 build tree (its window probe and version);
#   MSI: the package made by scripts/package-windows.
set -euo pipefail
build=$(cd "$1" && pwd)
msi=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
source "$here/xsession.sh"
source "$here/wine_session.sh"

# A step that fails says which it was.
set -E
trap 'echo "windows_install_test: line $LINENO: $BASH_COMMAND failed" >&2' ERR
fail() {
    echo "windows_install_test: $*" >&2
    exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The package's own properties, as msiinfo reads them from its Property table.
package_property() {
    msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p {print $2}'
}
[ "$(package_property "$msi" ProductVersion)" = "$version" ] ||
    fail "the package's version is $(package_property "$msi" ProductVersion), the build's $version"
# Installed for the user alone: no ALLUSERS, and the summary's flag that no elevation is needed.
[ -z "$(package_property "$msi" ALLUSERS)" ] || fail "the package installs for all users"
source_flags=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
(((source_flags & 8) != 0)) || fail "the package asks for elevation (source flags $source_flags)"

# A package of a higher version over the same program, made from the same source the way
# scripts/package-windows makes it.
packaged="$E2E_TMP/packaged"
mkdir "$packaged"
msiextract -C "$packaged" "$msi" >/dev/null
packaged_exe=$(find "$packaged" -name vantrel.exe)
[ -n "$packaged_exe" ] || fail "no vantrel.exe in the package"
IFS=. read -r major minor patch <<<"$version"
higher=$major.$minor.$((patch + 1))
higher_msi="$E2E_TMP/vantrel-$higher-x64.msi"
(cd "$top" && wixl -a x64 -D Version="$higher" \
    -D ProgramFile="$(realpath --relative-to=. "$packaged_exe")" -o "$higher_msi" \
    packaging/vantrel.wxs 2>"$E2E_TMP/wixl.log") ||
    { cat "$E2E_TMP/wixl.log" >&2; fail "wixl could not make the package of $higher"; }

e2e_start_wine

# ---- Wine's registry and folders -----------------------------------------------------------
# The data of a value, or nothing.
reg_value() {
    { "$wine" reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
        awk -F'    ' -v n="$2" '$2 == n {print $4}'
}
# Whether the value is that; checked with e2e_wait_until for a value that must be there: a query
# made while Wine's installer is still ending its processes has come back empty once.
reg_value_is() { [ "$(reg_value "$1" "$2")" = "$3" ]; }
shell_folder() {
    reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' "$1"
}
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
install_dir="$(shell_folder 'Local AppData')\\Programs\\Vantrel"
exe="$install_dir\\vantrel.exe"
install_dir_unix=$(unix_path "$install_dir")
shortcut=$(unix_path "$(shell_folder Programs)\\Vantrel.lnk")
[ -n "$install_dir_unix" ] || fail "Wine's local application data folder is unknown"
[ -n "$shortcut" ] || fail "Wine's Start-menu folder is unknown"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
store='HKCU\Software\Korvath\Vantrel'
# The entries among the installed programs whose name is Vantrel, one "KEY|VERSION|PUBLISHER"
# line each. Wine keeps them in the machine's Uninstall key, whatever the scope of the install;
# both the user's and the machine's are read.
uninstall_entries() {
    local root
    for root in HKCU HKLM; do
        "$wine" reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s \
            2>/dev/null || true
    done | tr -d '\r' | awk -F'    ' '
        function flush() { if (name == "Vantrel") print key "|" ver "|" pub; name = ver = pub = "" }
        /^HKEY_/ { flush(); key = $0; sub(/.*\\/, "", key); next }
        $2 == "DisplayName" { name = $4 }
        $2 == "DisplayVersion" { ver = $4 }
        $2 == "Publisher" { pub = $4 }
        END { flush() }'
}
# The icon of the installed product Vantrel, as the installer keeps it for the entry (a path).
product_icon() {
    { "$wine" reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null || true; } |
        tr -d '\r' | awk -F'    ' '
        function flush() { if (name == "Vantrel") print icon; name = icon = "" }
        /^HKEY_/ { flush(); next }
        $2 == "ProductName" { name = $4 }
        $2 == "ProductIcon" { icon = $4 }
        END { flush() }'
}
# msiexec with no user interface; a failure shows the end of its log.
msiexec() {
    local log="$E2E_TMP/msiexec.log" status=0
    "$wine" msiexec "$@" /qn /l*v "$(win_path "$log")" </dev/null >>"$E2E_TMP/msiexec.out" 2>&1 ||
        status=$?
    [ "$status" = 0 ] || { tail -n 40 "$log" >&2; fail "msiexec $* ended with $status"; }
}
# Everything that the package of this version installs is there, its entry the only one.
installed_as() {
    local package=$1 version=$2 icon
    [ -f "$install_dir_unix/vantrel.exe" ] || fail "$version: no vantrel.exe in $install_dir"
    cmp -s "$install_dir_unix/vantrel.exe" "$packaged_exe" || fail "$version: another vantrel.exe"
    cmp -s "$install_dir_unix/COPYING.txt" "$top/packaging/copyright" ||
        fail "$version: COPYING.txt is not the licence"
    [ -f "$shortcut" ] || fail "$version: no Start-menu shortcut"
    grep -qaF "$exe" "$shortcut" || fail "$version: the shortcut does not name $exe"
    local entries expected
    entries=$(uninstall_entries)
    expected="$(package_property "$package" ProductCode)|$version|Korvath"
    [ "$entries" = "$expected" ] || fail "$version: the installed programs' entries are [$entries]"
    icon=$(product_icon)
    [ -n "$icon" ] || fail "$version: the entry has no icon"
    cmp -s "$(unix_path "$icon")" "$top/src/win32/resources/vantrel.ico" ||
        fail "$version: the entry's icon $icon is not the program's"
}
# Nothing of what the package installed is left.
removed() {
    [ ! -e "$install_dir_unix" ] || fail "$1: $install_dir is left: $(ls -A "$install_dir_unix")"
    [ ! -e "$shortcut" ] || fail "$1: the Start-menu shortcut is left"
    [ -z "$(uninstall_entries)" ] || fail "$1: the entry is left: $(uninstall_entries)"
    [ -z "$(product_icon)" ] || fail "$1: the product's icon is left"
}

# ---- Install -------------------------------------------------------------------------------
msiexec /i "$(win_path "$msi")"
installed_as "$msi" "$version"

# ---- The installed program: hidden start, icon docked, Exit from the tray menu --------------
"$wine" "$exe" s </dev/null >"$E2E_TMP/program.log" 2>&1 &
program_pid=$!
e2e_wait_until 60 find_icon || fail "the installed program's icon was not docked"
e2e_wait_until 30 window_is Vantrel 0 || fail "the installed program's main window is not there"
window_is Vantrel 0 || fail "the \"s\" start showed the main window"
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
# The icon's menu is the program's one shown window without a caption, clicked with the
# pointer (keys would go to whichever window openbox gave the keyboard); its last item is Exit.
# The click is made again when it missed.
find_menu() {
    local id
    MENU=""
    for id in $(xdotool search --onlyvisible --class vantrel.exe 2>/dev/null); do
        [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] && MENU=$id && break
    done
    [ -n "$MENU" ] && e2e_window_settled "$MENU"
}
for _ in 1 2 3; do
    # shellcheck disable=SC2046
    xdotool mousemove $(icon_point) click 3
    e2e_wait_until 10 find_menu || fail "a right-click on the icon opened no menu"
    eval "$(xdotool getwindowgeometry --shell "$MENU")"
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT - 10))
    e2e_wait_until 10 ended && break
    xdotool key Escape
done
ended || fail "Exit from the tray menu did not end the installed program"
wait "$program_pid" || fail "the installed program ended with $? after Exit"

# ---- Upgrade in place, the log-on entry kept -----------------------------------------------
log_on="\"$exe\" s"
"$wine" reg add "$run_key" /v Vantrel /t REG_SZ /d "$log_on" /f >/dev/null 2>&1
alarm="DAILY|07:30:AM|$exe|Self|"
"$wine" reg add "$store\\Alarms" /v 0 /t REG_SZ /d "$alarm" /f >/dev/null 2>&1
msiexec /i "$(win_path "$higher_msi")"
installed_as "$higher_msi" "$higher"
e2e_wait_until 10 reg_value_is "$run_key" Vantrel "$log_on" ||
    fail "the upgrade changed the log-on entry to [$(reg_value "$run_key" Vantrel)]"

# ---- Removal: the log-on entry goes, the lists stay ----------------------------------------
msiexec /x "$(win_path "$higher_msi")"
removed "removal"
[ -z "$(reg_value "$run_key" Vantrel)" ] ||
    fail "the removal kept the log-on entry [$(reg_value "$run_key" Vantrel)]"
e2e_wait_until 10 reg_value_is "$store\\Alarms" 0 "$alarm" ||
    fail "the removal took the lists: [$(reg_value "$store\\Alarms" 0)]"

# ---- Which log-on entries the removal deletes ----------------------------------------------
# The entry's data, and whether the removal keeps it.
while IFS='|' read -r entry kept; do
    msiexec /i "$(win_path "$msi")"
    "$wine" reg add "$run_key" /v Vantrel /t REG_SZ /d "$entry" /f >/dev/null 2>&1
    msiexec /x "$(win_path "$msi")"
    removed "[$entry]"
    if [ "$kept" = yes ]; then
        e2e_wait_until 10 reg_value_is "$run_key" Vantrel "$entry" ||
            fail "the removal deleted the log-on entry [$entry]"
    else
        [ -z "$(reg_value "$run_key" Vantrel)" ] || fail "the removal kept the log-on entry [$entry]"
    fi
    "$wine" reg delete "$run_key" /v Vantrel /f >/dev/null 2>&1 || true
done <<TABLE
"${exe^^}" s|no
"$exe"|no
"C:\\Program Files\\Vantrel\\vantrel.exe" s|yes
"$exe.old" s|yes
TABLE
echo "windows_install_test: passed"
