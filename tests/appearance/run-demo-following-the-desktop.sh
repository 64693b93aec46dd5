#!/usr/bin/env bash
# The demonstration program following the desktop's colour scheme, end to end: a private
# session bus, a private X display, Debian's desktop portal with its GTK back end answering
# from GSettings (a keyfile in this test's own folder), and the demo on it. The colour of the
# dialog is read from the X server: light, dark after `gsettings set ... prefer-dark` while the
# demo runs, light again; then the same with no portal (GSettings read directly), with
# GTK_THEME alone, and with no bus at all (light, and nothing said).
#
#   run-demo-following-the-desktop.sh <path of pelmora_demo>
#
# Exit 0 when everything holds, 77 (skipped) when a package this needs is missing, 1 otherwise.
set -uo pipefail

demo="${1:?usage: run-demo-following-the-desktop.sh <pelmora_demo>}"
skip() { echo "SKIPPED: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is missing (Debian package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (Debian package dbus)"
command -v xwd >/dev/null || skip "xwd is missing (Debian package x11-apps)"
command -v xwininfo >/dev/null || skip "xwininfo is missing (Debian package x11-utils)"
command -v gsettings >/dev/null || skip "gsettings is missing (Debian package libglib2.0-bin)"
[[ -x /usr/libexec/xdg-desktop-portal ]] || skip "the portal is missing (Debian package xdg-desktop-portal)"
[[ -x /usr/libexec/xdg-desktop-portal-gtk ]] || skip "the portal's GTK back end is missing (xdg-desktop-portal-gtk)"

if [[ -z "${PELMORA_PRIVATE_SESSION:-}" ]]; then
    PELMORA_PRIVATE_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    # The portal's back end was started by the bus: ask the bus which process it is.
    local backend
    backend=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.impl.portal.desktop.gtk 2>/dev/null |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
    [[ -n "$backend" ]] && pids+=("$backend")
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
start_private_display

# The settings of this test only: GSettings in a keyfile here, the portal choosing its GTK back end.
export XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=GNOME
unset PELMORA_COLOR_SCHEME PELMORA_ACCENT_COLOR GTK_THEME
export NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME"
gsettings set org.gnome.desktop.interface color-scheme default

status=0
fail() { echo "FAIL: $*"; status=1; }

# The colour of the dialog's face, read from the X server: 10 pixels in from the left of the
# window, half-way down (the option column's background), as "RRGGBB".
face() {
    local id geometry x y w h
    id=$(xwininfo -root -tree | awk '/"PelmoraTabCtrl"/ {print $1; exit}')
    [[ -n "$id" ]] || { echo none; return; }
    geometry=$(xwininfo -id "$id")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    h=$(awk '/Height:/ {print $2}' <<<"$geometry")
    xwd -root -silent | /usr/bin/python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
header = struct.unpack(">25I", data[:100])
size, width, height, order = header[0], header[4], header[5], header[7]
bpp, line, ncolors = header[11], header[12], header[19]
px, py = int(sys.argv[1]), int(sys.argv[2])
at = size + ncolors * 12 + py * line + px * (bpp // 8)
b = data[at:at + 4]
v = int.from_bytes(b, "little" if order == 0 else "big")
print("%06X" % (v & 0xFFFFFF))' "$((x + 10))" "$((y + h / 2))"
}

# Waits up to 10 s for the face to be `want`.
expect_face() {
    local want="$1" what="$2" got=""
    for _ in $(seq 100); do
        got=$(face)
        [[ "$got" == "$want" ]] && return 0
        sleep 0.1
    done
    fail "$what: the dialog's face is $got, not $want"
}

light=F0F0F0
dark=2B2B2B

start_demo() {
    env "$@" "$demo" --profile "$work/profile" >"$work/demo.out" 2>&1 &
    demo_pid=$!
    pids+=($demo_pid)
}
stop_demo() {
    kill "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null
    if [[ -s "$work/demo.out" ]]; then
        fail "the demo printed:"
        cat "$work/demo.out"
    fi
}

# 1. The portal answers, from GSettings. Its back end is started by the bus, with this
# test's display and settings; the demo is kept from reading GSettings itself (no schemas),
# so only the portal can tell it.
# NO_AT_BRIDGE keeps the GTK back end off the accessibility bus, which other tests use.
dbus-update-activation-environment DISPLAY XDG_CONFIG_HOME GSETTINGS_BACKEND XDG_CURRENT_DESKTOP NO_AT_BRIDGE
/usr/libexec/xdg-desktop-portal >"$work/portal.out" 2>&1 &
portal=$!
pids+=($portal)
answer=""
for _ in $(seq 100); do
    answer=$(gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
        --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme 2>&1) && break
    sleep 0.1
done
[[ "$answer" == *uint32* ]] || fail "the portal does not answer: $answer"
mkdir -p "$work/no-schemas"
start_demo GSETTINGS_SCHEMA_DIR="$work/no-schemas" XDG_DATA_DIRS="$work/no-schemas"
expect_face "$light" "portal, no preference"
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
expect_face "$dark" "portal, prefer-dark set while the demo runs"
gsettings set org.gnome.desktop.interface color-scheme default
expect_face "$light" "portal, back to no preference"
stop_demo

# 2. No portal: GSettings itself, followed live.
kill "$portal" 2>/dev/null
wait "$portal" 2>/dev/null
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
start_demo
expect_face "$dark" "no portal, prefer-dark in GSettings"
gsettings set org.gnome.desktop.interface color-scheme default
expect_face "$light" "no portal, GSettings back to the default"
stop_demo

# 3. No bus at all: GTK_THEME, else light; nothing is said either way.
for theme in "Adwaita:dark" ""; do
    want=$light
    [[ -n "$theme" ]] && want=$dark
    env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/no-runtime" GTK_THEME="$theme" \
        "$demo" --profile "$work/profile" >"$work/demo.out" 2>&1 &
    demo_pid=$!
    pids+=($demo_pid)
    expect_face "$want" "no bus, GTK_THEME '$theme'"
    stop_demo
done

[[ $status -eq 0 ]] && echo "The demo followed the desktop's colour scheme: portal, GSettings, GTK_THEME, nothing."
exit $status
