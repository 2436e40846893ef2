# Sourced after xsession.sh: a Wine session on the virtual display for the Windows program. Starts
# X with openbox, a trayer of a fixed width (Wine's icon takes the pointer only there), a Wine
# prefix of the session's own and its server, stopped with the session. Sets $wine, $wineserver.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

e2e_start_wine() {
    e2e_start_x
    trayer --edge top --align right --widthtype pixel --width 100 --height 32 \
        >"$E2E_TMP/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    export WINEPREFIX="$E2E_TMP/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    trap e2e_stop_wine EXIT
    "$wineserver" -p </dev/null >/dev/null 2>&1
    timeout 300 "$wine" wineboot -i </dev/null >"$E2E_TMP/wineboot.log" 2>&1
}

e2e_stop_wine() {
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
    e2e_cleanup
}
