# shellcheck shell=bash
# Sourced by the end-to-end tests (through xsession.sh, or alone where a test needs no display):
# waits on state, never on time.

# Runs the command until it succeeds; fails when the seconds run out first. Every wait polls
# for what it waits for, with a deadline far beyond what a busy machine needs.
# Usage: e2e_wait_until SECONDS COMMAND [ARG...]
e2e_wait_until() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# Whether the process has ended.
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

# Whether the file ends with a whole line: a line that another process writes in one go is
# complete only with its line end.
e2e_whole_line() { [ -s "$1" ] && [ "$(tail -c1 "$1" | od -An -c | tr -d ' ')" = '\n' ]; }
