#!/usr/bin/env bash
# The Windows installer package under Wine, on a virtual display with openbox and trayer. First
# its tables: the program file's version and language, a key path under HKCU for every
# component, one product code for every package of a version, and no step of a removal that
# starts another program than vantrel.exe. Then "msiexec /i ... /qn" installs vantrel.exe and
# COPYING.txt in the user's local programs folder, a Start-menu shortcut to the program and one
# entry among the installed programs (Vantrel, the build's version, Korvath, the program's icon);
# the installed program's /?, --help, --version and an unknown option are told in a box (and in
# its redirected output) and start no copy, nor show the one that runs; the installed program
# starts hidden with "s", its icon docks, and Exit from the tray menu ends it with 0; a second
# package of the same version adds no second entry; a package of a higher version replaces the
# installed one in place while the program runs, which saves and ends first, keeping the log-on
# entry that names the program; "msiexec /x ... /qn" while the program runs ends it (it saves),
# removes everything installed and that entry, and keeps the user's lists. Then a table of
# log-on entries: the removal deletes those that name the installed program and keeps those that
# name another file.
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

# A package of a higher version over the same program, and a second package of this version (a
# rebuild, a second download), made by scripts/package-windows from the packaged program.
packaged="$E2E_TMP/packaged"
mkdir "$packaged"
msiextract -C "$packaged" "$msi" >/dev/null
packaged_exe=$(find "$packaged" -name vantrel.exe)
[ -n "$packaged_exe" ] || fail "no vantrel.exe in the package"
IFS=. read -r major minor patch <<<"$version"
higher=$major.$minor.$((patch + 1))
higher_msi="$E2E_TMP/vantrel-$higher-x64.msi"
"$top/scripts/package-windows" --msi "$packaged_exe" "$higher" "$higher_msi" ||
    fail "no package of $higher could be made"
rebuilt_msi="$E2E_TMP/vantrel-$version-rebuilt-x64.msi"
"$top/scripts/package-windows" --msi "$packaged_exe" "$version" "$rebuilt_msi" ||
    fail "no second package of $version could be made"

# ---- The package's tables ------------------------------------------------------------------
# A table's rows, tab-separated, without the three lines of its header.
table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
# The program file carries its version record's version, filled up to four numbers, and its
# language (English, United Kingdom), so that Windows Installer compares it by version.
quad=$major.$minor.${patch:-0}.0
file_version=$(table "$msi" File | awk -F'\t' '$1 == "VantrelExe" {print $5 "|" $6}')
[ "$file_version" = "$quad|2057" ] ||
    fail "the File table gives vantrel.exe [$file_version], its version record $quad|2057"
# Everything lies in the user's profile: every component's key path is a registry value under
# HKCU (its attributes say so, and the Registry table's root 1 is HKCU).
user_values=$(table "$msi" Registry | awk -F'\t' '$2 == 1 {print $1}' | tr '\n' ' ')
bad_paths=$(table "$msi" Component | awk -F'\t' -v values=" $user_values" \
    'int($4 / 4) % 2 == 0 || !index(values, " " $6 " ") {print $1 ":" $6}')
[ -z "$bad_paths" ] || fail "components whose key path is no value under HKCU: $bad_paths"
# One product code for every package of a version, another for another version; each package
# is a package of its own.
[ "$(package_property "$rebuilt_msi" ProductCode)" = "$(package_property "$msi" ProductCode)" ] ||
    fail "two packages of $version are two products"
[ "$(package_property "$higher_msi" ProductCode)" != "$(package_property "$msi" ProductCode)" ] ||
    fail "the package of $higher is the product of $version"
package_code() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
[ "$(package_code "$rebuilt_msi")" != "$(package_code "$msi")" ] ||
    fail "the two packages of $version have one package code"
# Every step that runs a program during a removal runs the installed vantrel.exe (custom action
# type 18), a program with no console window.
removal_steps=$(table "$msi" InstallExecuteSequence | awk -F'\t' 'index($2, "REMOVE~=\"ALL\"") {print $1}')
[ -n "$removal_steps" ] || fail "a removal takes no steps of the package's own"
for step in $removal_steps; do
    table "$msi" CustomAction | awk -F'\t' -v a="$step" \
        '$1 == a && ($2 % 64 != 18 || $3 != "VantrelExe") {bad = 1} END {exit bad}' ||
        fail "the removal's step $step runs another program than vantrel.exe"
done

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
# msiexec with no user interface; its exit status in $msi_status.
msiexec_status() {
    msi_status=0
    "$wine" msiexec "$@" /qn /l*v "$(win_path "$E2E_TMP/msiexec.log")" </dev/null \
        >>"$E2E_TMP/msiexec.out" 2>&1 || msi_status=$?
}
# The same; a failure shows the end of its log.
msiexec() {
    msiexec_status "$@"
    [ "$msi_status" = 0 ] ||
        { tail -n 40 "$E2E_TMP/msiexec.log" >&2; fail "msiexec $* ended with $msi_status"; }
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
    ! "$wine" reg query "$store\\Installer" >/dev/null 2>&1 ||
        fail "$1: the installer's key is left: $("$wine" reg query "$store\\Installer" | tr -d '\r')"
}

# The installed program, started hidden ("s") with one stored alarm: its icon is docked and its
# list holds the alarm. Then the alarms are taken away behind its back: only its save at its
# end brings them back.
alarm="DAILY|07:30:AM|$exe|Self|"
start_with_alarm() {
    "$wine" reg add "$store\\Alarms" /v 0 /t REG_SZ /d "$alarm" /f >/dev/null 2>&1
    "$wine" "$exe" s </dev/null >"$E2E_TMP/program.log" 2>&1 &
    program_pid=$!
    e2e_wait_until 60 find_icon || fail "the installed program's icon was not docked"
    e2e_wait_until 60 eval '[ "$(probe rows Vantrel 1000)" = 1 ]' ||
        fail "the installed program did not load its alarm"
    "$wine" reg delete "$store\\Alarms" /f >/dev/null 2>&1
    [ -z "$(reg_value "$store\\Alarms" 0)" ] || fail "the alarm could not be taken away"
}
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
# The program ended with 0 and saved its alarm.
ended_and_saved() {
    e2e_wait_until 60 ended || fail "$1 did not end the program"
    wait "$program_pid" || fail "$1 ended the program with $?"
    e2e_wait_until 10 reg_value_is "$store\\Alarms" 0 "$alarm" ||
        fail "the program did not save at $1: [$(reg_value "$store\\Alarms" 0)]"
}

# Runs the installed program with the arguments and answers the box it shows with Return. Sets
# $forms, the program's windows while the box was shown ("caption|visible|width|height" lines),
# $told, what it wrote to its output and error output led to files (without Windows' line
# ends), and $code, its exit code.
tell() {
    local pid
    "$wine" "$exe" "$@" </dev/null >"$E2E_TMP/told.out" 2>"$E2E_TMP/told.err" &
    pid=$!
    e2e_wait_until 60 e2e_find_window Vantrel || fail "$*: no box was shown"
    forms=$(probe windows)
    # Return pressed on the keyboard, as a person does: a key sent to the box's window alone
    # leaves Wine thinking the key is still down once the box has gone with its release.
    xdotool windowactivate --sync "$E2E_FOUND" 2>/dev/null || xdotool windowfocus "$E2E_FOUND"
    xdotool key Return
    e2e_wait_until 30 eval '! kill -0 "$pid" 2>/dev/null' ||
        fail "$* did not end once its box was answered; the program's windows: [$forms]"
    code=0
    wait "$pid" || code=$?
    told=$(cat "$E2E_TMP/told.out" "$E2E_TMP/told.err" | tr -d '\r')
}

# ---- Install -------------------------------------------------------------------------------
msiexec /i "$(win_path "$msi")"
installed_as "$msi" "$version"

# ---- The installed program's command line: a box, and no copy started ---------------------
# The arguments, the exit code, and a line of what the box tells.
while IFS='|' read -r arguments expected_code expected; do
    # The arguments split at blanks, never taken for file names ("/?").
    set -f
    # shellcheck disable=SC2086
    tell $arguments
    set +f
    [ "$code" = "$expected_code" ] || fail "$arguments ended with $code"
    grep -qxF -- "$expected" <<<"$told" || fail "$arguments told [$told]"
    [ -z "$forms" ] || fail "$arguments started the program: $forms"
done <<TABLE
/?|0|Usage: vantrel.exe [s]
--help|0|/? or --help: shows this help.
--version|0|Vantrel $version
--bogus|2|Unknown option '--bogus'.
s --bogus|2|Unknown option '--bogus'.
TABLE

# ---- The installed program: hidden start, icon docked, Exit from the tray menu --------------
"$wine" "$exe" s </dev/null >"$E2E_TMP/program.log" 2>&1 &
program_pid=$!
e2e_wait_until 60 find_icon || fail "the installed program's icon was not docked"
e2e_wait_until 30 window_is Vantrel 0 || fail "the installed program's main window is not there"
window_is Vantrel 0 || fail "the \"s\" start showed the main window"
# The version asked for while a copy runs: told, and the copy stays hidden.
tell --version
[ "$code" = 0 ] && [ "$told" = "Vantrel $version" ] ||
    fail "--version beside a copy: $code [$told]"
window_is Vantrel 0 || fail "--version showed the window of the copy that runs"
# The icon's menu is the program's one shown window without a caption, clicked with the
# pointer (keys would go to whichever window openbox gave the keyboard); its last item is Exit.
# The click is made again when it missed.
# Wine maps windows of one pixel without a caption as well, which are no menu.
find_menu() {
    local id WIDTH HEIGHT
    MENU=""
    for id in $(xdotool search --onlyvisible --class vantrel.exe 2>/dev/null); do
        [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] || continue
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
        [ "${WIDTH:-0}" -gt 20 ] && [ "${HEIGHT:-0}" -gt 20 ] && MENU=$id && break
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

# ---- A second package of this version: the same product, never a second one beside it ------
# Windows Installer refuses another package of a product that is installed (1638) unless told
# to reinstall it; either way the first package's entry stays the only one.
msiexec_status /i "$(win_path "$rebuilt_msi")"
[ "$msi_status" = 0 ] || [ "$msi_status" = 1638 ] ||
    { tail -n 40 "$E2E_TMP/msiexec.log" >&2; fail "the second package of $version: $msi_status"; }
installed_as "$msi" "$version"

# ---- Upgrade in place while the program runs: it saves and ends; the log-on entry kept ------
log_on="\"$exe\" s"
"$wine" reg add "$run_key" /v Vantrel /t REG_SZ /d "$log_on" /f >/dev/null 2>&1
start_with_alarm
msiexec /i "$(win_path "$higher_msi")"
installed_as "$higher_msi" "$higher"
ended_and_saved "the upgrade"
e2e_wait_until 10 reg_value_is "$run_key" Vantrel "$log_on" ||
    fail "the upgrade changed the log-on entry to [$(reg_value "$run_key" Vantrel)]"

# ---- Removal while the program runs: it saves and ends, the log-on entry goes, the lists stay
start_with_alarm
msiexec /x "$(win_path "$higher_msi")"
ended_and_saved "the removal"
removed "removal"
[ -z "$(reg_value "$run_key" Vantrel)" ] ||
    fail "the removal kept the log-on entry [$(reg_value "$run_key" Vantrel)]"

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
