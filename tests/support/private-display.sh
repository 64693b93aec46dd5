# Sourced by the end-to-end scripts: starts a private X display (Xvfb, a free number chosen
# by Xvfb itself) and exports DISPLAY. Uses the caller's scratch folder $work and adds the
# server to the caller's pids, which the caller ends; fails the script when Xvfb does not start.
start_private_display() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
    [[ -s "$work/display" ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}
