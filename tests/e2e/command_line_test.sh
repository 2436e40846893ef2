#!/usr/bin/env bash
# The program's command line with no display at all: --help, -h and --version print to standard
# output and end with 0, an unknown option is told on standard error with code 2, and none of
# them makes the store's folder, takes the one-copy lock or hands over to a copy that runs. Qt's
# own options stay Qt's: "-platform offscreen s" starts the program.
#
# Usage: command_line_test.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
unset DISPLAY

fail() {
    echo "command_line_test: $*" >&2
    exit 1
}

folder="$XDG_CONFIG_HOME/Korvath/Vantrel"
# Runs the program with the arguments; sets $out, $err and $code.
run() {
    code=0
    "$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || code=$?
    out=$(cat "$E2E_TMP/out")
    err=$(cat "$E2E_TMP/err")
}
# Nothing of the program's is made: no store folder, no lock, no socket.
untouched() {
    local made
    made=$(find "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" -mindepth 1)
    [ -z "$made" ] || fail "$1 made: $made"
}

# ---- Help and version: printed, code 0 -----------------------------------------------------
while IFS='|' read -r arguments expected; do
    # shellcheck disable=SC2086
    run $arguments
    [ "$code" = 0 ] || fail "'$arguments' ended with $code: $err"
    [ -z "$err" ] || fail "'$arguments' wrote to standard error: $err"
    grep -qF -- "$expected" <<<"$out" || fail "'$arguments' printed [$out]"
    untouched "'$arguments'"
done <<TABLE
--help|Usage: vantrel [s]
-h|\$XDG_CONFIG_HOME/Korvath/Vantrel/store.sqlite
--help|\$XDG_CONFIG_HOME/autostart/vantrel.desktop
s --help|man vantrel
--version|Vantrel $version
s --version|Vantrel $version
-platform offscreen --version|Vantrel $version
TABLE
run --version
[ "$out" = "Vantrel $version" ] || fail "--version printed [$out]"
run -h
help=$out
run --help
[ "$out" = "$help" ] || fail "-h and --help print different texts"

# ---- Unknown options: told on standard error, code 2 ---------------------------------------
for arguments in --bogus "-x" "s --bogus" "--bogus --help" "--remove-logon" "--exit"; do
    # shellcheck disable=SC2086
    run $arguments
    [ "$code" = 2 ] || fail "'$arguments' ended with $code"
    [ -z "$out" ] || fail "'$arguments' wrote to standard output: $out"
    option=${arguments##s }
    option=${option%% *}
    grep -qF -- "unknown option '$option'" <<<"$err" || fail "'$arguments' told: $err"
    grep -qF -- "vantrel --help" <<<"$err" || fail "'$arguments' does not point to the help"
    untouched "'$arguments'"
done

# ---- Qt's options are Qt's -----------------------------------------------------------------
"$program" -platform offscreen s </dev/null >"$E2E_TMP/program.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
started() { [ -e "$folder/vantrel.lock" ] || ! kill -0 "$pid" 2>/dev/null; }
e2e_wait_until 60 started || fail "-platform offscreen s did not start the program"
kill -0 "$pid" 2>/dev/null ||
    fail "-platform offscreen s ended: $(wait "$pid" || echo "code $?"): $(cat "$E2E_TMP/program.log")"
# With a copy running, printed all the same.
run --version
[ "$code" = 0 ] && [ "$out" = "Vantrel $version" ] || fail "--version beside a copy: $code [$out]"
kill -KILL "$pid"
echo "command_line_test: passed"
