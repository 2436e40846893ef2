#!/usr/bin/env bash
# The four windows of the real front end at 150 and 200 % (QT_SCALE_FACTOR) and at the X
# resources' 192 dpi, on one virtual display: the helper prints each window's scale and its
# controls' places and names any control that is not whole inside its holder and its window;
# the X window must be the window's size at that scale. A screenshot of each setting is kept
# for a person to look at, also of a setting that fails.
# Usage: high_dpi_test.sh SHOW_WINDOW OUTDIR
E2E_SCREEN=2048x1536
source "$(dirname "$0")/xsession.sh"
show_window=$1 out=$2
mkdir -p "$out"
e2e_start_x

fail() { echo "$*" >&2; exit 1; }
failed=
reported() { grep -q '^reported$' "$1"; }

# Usage: check NAME SCALE [VAR=VALUE...]: the helper started with the environment given.
check() {
    local name=$1 scale=$2 report="$E2E_TMP/$1.txt"
    shift 2
    env "$@" "$show_window" whole >"$report" 2>"$E2E_TMP/$name.log" &
    local helper=$!
    E2E_PIDS+=($helper)
    e2e_wait_until 60 reported "$report" || fail "$name: no report; $(cat "$E2E_TMP/$name.log")"
    if grep "^not whole" "$report" | sed "s/^/$name: /" >&2; then
        failed+=" $name"
    fi
    local window title logical width win
    while read -r _ window _ drawn _ logical; do
        [ "$drawn" = "$scale" ] || fail "$name: $window is drawn at $drawn, not $scale"
        case $window in
        frmMain) title=Vantrel ;; frmOpenWith) title="Open with defaults" ;;
        frmOp) title=Options ;; frmAbout) title=About ;;
        esac
        win=$(e2e_wait_window "$title")
        eval "$(xdotool getwindowgeometry --shell "$win")"
        width=$(awk -v l="${logical%x*}" -v s="$scale" 'BEGIN { printf "%d", l * s + 0.5 }')
        [ "$WIDTH" -eq "$width" ] || fail "$name: $window is $WIDTH pixels wide, not $width"
    done < <(grep '^window ' "$report")
    e2e_wait_drawn root || fail "$name: the windows were not drawn"
    import -window root "$out/high-dpi-$name.png"
    kill "$helper"
    wait "$helper" 2>/dev/null || true
}

check scale-150 1.5 QT_SCALE_FACTOR=1.5
check scale-200 2 QT_SCALE_FACTOR=2
xrdb -merge <<<"Xft.dpi: 192"
check xft-192 2
echo "screenshots in $out"
[ -z "$failed" ] || fail "controls not whole at:$failed"
