#!/usr/bin/env bash
# The menu entry that the install writes, for programs installed at awkward paths: each entry is
# valid for desktop-file-validate, names the program bare where its path needs no quoting (the
# packaged /usr/bin/vantrel), and, launched through GIO, starts exactly that program.
# Usage: desktop_entry_test.sh DESKTOP_ENTRY_SCRIPT
set -euo pipefail
source "$(dirname "$0")/wait.sh"
script=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-entry.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export DBUS_SESSION_BUS_ADDRESS=disabled: XDG_DATA_HOME="$tmp/data" XDG_DATA_DIRS=/usr/share

fail() { echo "FAIL: $*" >&2; exit 1; }

# Each row, split at ':': the folder the program is installed in, whether its Exec is bare, and
# "check" where GIO cannot start the program (GLib looks for it before turning "%%" into "%").
cases=(
    "usr/bin:bare"
    "a=b,c+d@e:bare"
    "50%:bare:check"
    "my prefix:quoted"
    "cash\$HOME:quoted"
    "it's:quoted"
    "back\`tick:quoted"
    "back\\slash:quoted"
    "double\"quote:quoted"
    "semi;colon:quoted"
    "~tilde:quoted"
    "(paren):quoted"
    "star*:quoted"
    "pipe|and&:quoted"
    "hash#:quoted"
    "tab	in it:quoted"
)
log="$tmp/started.log"
for row in "${cases[@]}"; do
    IFS=: read -r folder form launch <<<"$row"
    program="$tmp/$folder/vantrel"
    mkdir -p "$(dirname "$program")"
    printf '#!/bin/sh\nprintf "%%s\\n" "$0" >> "%s"\n' "$log" >"$program"
    chmod +x "$program"
    entry="$tmp/vantrel.desktop"
    cmake -DVANTREL_PROGRAM="$program" -DVANTREL_ENTRY="$entry" -P "$script"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry for '$program'"
    exec_line=$(grep '^Exec=' "$entry")
    if [ "$form" = bare ]; then
        [ "$exec_line" = "Exec=${program//%/%%}" ] || fail "not bare for '$program': $exec_line"
    else
        [ "${exec_line:5:1}" = '"' ] || fail "not quoted for '$program': $exec_line"
    fi
    [ "$launch" = check ] && continue
    rm -f "$log"
    gio launch "$entry" >"$tmp/launch.log" 2>&1 || fail "gio launch for '$program': $(cat "$tmp/launch.log")"
    e2e_wait_until 60 e2e_whole_line "$log" || fail "the entry for '$program' started nothing"
    [ "$(cat "$log" 2>/dev/null)" = "$program" ] ||
        fail "the entry for '$program' started '$(cat "$log" 2>/dev/null)'"
done
echo "${#cases[@]} entries checked"
