#!/usr/bin/env bash
# Checks the Debian packages as a user gets them: builds them (./run package, lintian
# included), installs them with apt-get, builds the example program copied out of the tree
# against the installed packages alone (through find_package and through pkg-config, nothing of
# the build tree on any path), runs it headless, runs the installed demo headless, and removes
# the packages again. Needs root (or sudo) for apt-get; installs the packages' dependencies.
#
#   tools/check-packages.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
say() { printf 'check-packages: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

runner=()
if [[ "$(id -u)" -ne 0 ]]; then
    command -v sudo >/dev/null 2>&1 || fail "apt-get needs root or sudo"
    runner=(sudo)
fi

"$root/run" package
out="$root/build-deb"
mapfile -t debs < <(find "$out" -maxdepth 1 -name '*.deb' ! -name '*-dbgsym_*' | sort)
[[ ${#debs[@]} -eq 4 ]] || fail "expected four packages, found: ${debs[*]}"
mapfile -t names < <(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done)

work="$(mktemp -d "${TMPDIR:-/tmp}/pelmora-packages.XXXXXX")"
installed=no
cleanup() {
    if [[ "$installed" == yes ]]; then
        say "removing ${names[*]}"
        DEBIAN_FRONTEND=noninteractive "${runner[@]}" apt-get remove -y "${names[@]}" >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

say "installing ${names[*]}"
installed=yes
DEBIAN_FRONTEND=noninteractive "${runner[@]}" apt-get install -y --no-install-recommends "${debs[@]}" >/dev/null

# The example outside the tree, on the system's paths alone: no prefix, no build folder.
cp -r "$root/examples" "$work/example"
run_example() {
    local out
    out="$("$1" --headless --screenshot "$2")" || fail "$1 exited with an error"
    grep -qx 'selected: Calendar' <<<"$out" || fail "$1 did not report the selection"
}
(cd "$work" && env -u CMAKE_PREFIX_PATH -u PKG_CONFIG_PATH -u LD_LIBRARY_PATH -u CPATH -u LIBRARY_PATH \
    cmake -S example -B example-build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build example-build >/dev/null) || fail "the example does not build with find_package"
# shellcheck disable=SC2046 # pkg-config's flags are words
env -u PKG_CONFIG_PATH -u CPATH -u LIBRARY_PATH "${CXX:-c++}" -std=c++20 "$work/example/"*.cpp \
    -o "$work/example-pc" $(env -u PKG_CONFIG_PATH pkg-config --cflags --libs pelmora-tabctrl) ||
    fail "the example does not build with pkg-config"
for exe in "$work/example-build/pelmora-example" "$work/example-pc"; do
    if ldd "$exe" | grep -q "$root"; then fail "$exe loads a library of the build tree"; fi
    ldd "$exe" | grep -q -E '=> (/usr)?/lib/[^ ]*/libpelmora-tabctrl\.so\.0 ' || fail "$exe does not use the installed library"
done
run_example "$work/example-build/pelmora-example" "$work/cmake.png"
run_example "$work/example-pc" "$work/pc.png"
cmp -s "$work/cmake.png" "$work/pc.png" || fail "the pkg-config build's window differs from the find_package build's"
say "the example builds and runs against the installed packages, both ways"

[[ -x /usr/bin/pelmora_demo ]] || fail "the demo is not installed"
/usr/bin/pelmora_demo --headless --profile "$work/profile" --screenshot "$work/demo.png" >/dev/null ||
    fail "the installed demo failed"
cmp -s "$work/demo.png" "$root/docs/demo.png" || fail "the installed demo's window differs from docs/demo.png"
say "the installed demo runs headless and shows the window docs/demo.png shows"
