#!/usr/bin/env bash
# The demonstration program on the desktop's accessibility bus, end to end: a private session
# bus (dbus-run-session) that starts the AT-SPI bus and registry when asked, a private X
# display (Xvfb), the demo on it, and demo_on_the_bus.py reading and driving its tree with
# pyatspi as a screen reader would; then the demo closing on the bus, and the same demo
# without any bus: it must run as before and print nothing about it.
#
#   run-demo-on-the-bus.sh <path of pelmora_demo>
#
# Exit 0 when everything holds, 77 (skipped) when a package this needs cannot be installed
# here, 1 otherwise. ./run installs the packages (tools/debian-packages.txt).
set -uo pipefail

demo="${1:?usage: run-demo-on-the-bus.sh <pelmora_demo>}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3

skip() { echo "SKIPPED: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is missing (Debian package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (Debian package dbus)"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "the AT-SPI bus launcher is missing (Debian package at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (Debian package python3-pyatspi)"

if [[ -z "${PELMORA_PRIVATE_SESSION:-}" ]]; then
    # Everything below runs on a session bus of its own, gone when the script ends.
    PELMORA_PRIVATE_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
fi

# The output of the demo is compared below: a leak the sanitizer build suppresses on purpose
# (a system library's) must not print its summary there.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
start_private_display

status=0
"$demo" --profile "$work/profile" >"$work/demo.out" 2>&1 &
demo_pid=$!
pids+=($demo_pid)
timeout 90 "$python" "$here/demo_on_the_bus.py" || status=1
if ! kill -0 "$demo_pid" 2>/dev/null; then
    echo "FAIL: the demo ended during the test"
    status=1
fi
kill "$demo_pid" 2>/dev/null
wait "$demo_pid" 2>/dev/null
if [[ -s "$work/demo.out" ]]; then
    echo "FAIL: the demo printed on the bus:"
    cat "$work/demo.out"
    status=1
fi

# On the bus, the demo ends as any run does (its dialog closed) and cleanly: the bridge goes
# first, while the windows and the display are still there.
printf 'wait 300\nclose\n' >"$work/close.txt"
timeout 60 "$demo" --profile "$work/profile" --script "$work/close.txt" >"$work/close.out" 2>&1
closed=$?
if [[ $closed -ne 0 || -s "$work/close.out" ]]; then
    echo "FAIL: closed on the bus, the demo ended with $closed and printed:"
    cat "$work/close.out"
    status=1
fi

# No bus at all: the demo runs on the display as before and says nothing about it.
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$work/no-runtime" \
    timeout 60 "$demo" --profile "$work/profile2" --screenshot "$work/shot.png" >"$work/nobus.out" 2>&1
nobus=$?
if [[ $nobus -ne 0 || ! -s "$work/shot.png" || "$(cat "$work/nobus.out")" != "$work/shot.png" ]]; then
    echo "FAIL: without a bus the demo ended with $nobus and printed:"
    cat "$work/nobus.out"
    status=1
fi
exit $status
