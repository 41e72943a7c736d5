# shellcheck shell=bash
# Sourced by the tests that need a display.

# Starts a virtual X server and exports DISPLAY; sets xvfb to its process id,
# which the caller stops. -displayfd lets the server pick a free display and
# name it once it is ready: X servers started at the same moment by other
# tests cannot take ours. -noreset: by default the server resets when its
# last client leaves, and a program connecting at that moment is refused.
# The screen is large enough for the main window and both graph windows.
demarrer_xvfb() {
    local dossier=$1 qui=$2
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dossier/ecran" 2>"$dossier/xvfb.log" &
    xvfb=$!
    for _ in $(seq 200); do
        [[ -s $dossier/ecran ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -s $dossier/ecran ]]; then
        echo "$qui: Xvfb did not start" >&2
        cat "$dossier/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n 1 "$dossier/ecran")"
    export DISPLAY
}
