#!/usr/bin/env bash
# Checks that the installed package serves a program outside this tree, both as the shared
# library (the default) and as the static archive (-DPELMORA_SHARED=OFF). For each, builds the
# libraries afresh, installs them into a temporary prefix and moves that prefix elsewhere (the
# package must not remember where it was built or installed), then builds the example program
# copied out of the tree twice against the package, through find_package and through
# pkg-config, runs both headless and compares their screenshots: the pkg-config build has no
# resources of its own and must show the library's, the same pictures. Of the shared library
# it also checks the installed headers (each compiles on its own), that it exports nothing
# outside the public API (tools/abi/check-exports.sh) and its binary interface against the
# stored description (tools/abi/check-abi.sh).
#
#   tools/check-install.sh              exits non-zero on the first failure
#   tools/check-install.sh --keep       leaves the temporary folder for a look
#   tools/check-install.sh --update-abi writes the stored interface description afresh
#                                       from the shared build, then checks as usual
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
keep=no
update_abi=no
for arg in "$@"; do
    case "$arg" in
        --keep) keep=yes ;;
        --update-abi) update_abi=yes ;;
        *) echo "check-install: unknown option '$arg'" >&2; exit 2 ;;
    esac
done

say() { printf 'check-install: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pelmora-install.XXXXXX")"
cleanup() {
    if [[ "$keep" == yes ]]; then say "left $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# --- Build and install --------------------------------------------------------
# build_and_install KIND BUILD_DIR SHARED: leaves the moved prefix in $work/KIND.
build_and_install() {
    local kind="$1" build_dir="$2" shared="$3"
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF -DPELMORA_WERROR=ON -DPELMORA_SHARED="$shared" >/dev/null
    cmake --build "$build_dir"
    cmake --install "$build_dir" --prefix "$work/stage" >/dev/null
    mv "$work/stage" "$work/$kind"
    say "$kind: installed into $work/$kind"
}

# The example copied out of the tree, built against the prefix both ways and run headless.
cp -r "$root/examples" "$work/example"
run_example() {
    local exe="$1" shot="$2" out
    out="$("$exe" --headless --screenshot "$shot")" || fail "$exe exited with an error"
    printf '%s\n' "$out" | sed 's/^/  /' >&2
    grep -qx 'selected: Calendar' <<<"$out" || fail "$exe did not report the selection"
}
check_example() {
    local kind="$1" prefix="$work/$1" pcdir
    pcdir="$(dirname "$(find "$prefix" -name pelmora-tabctrl.pc -print -quit)")"
    [[ -d "$pcdir" ]] || fail "$kind: no pelmora-tabctrl.pc installed"

    cmake -S "$work/example" -B "$work/example-$kind" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
    cmake --build "$work/example-$kind"
    say "$kind: find_package build:"
    run_example "$work/example-$kind/pelmora-example" "$work/$kind-cmake.png"

    # Compiler and linker flags only: no resources of the program's own.
    # shellcheck disable=SC2046 # pkg-config's flags are words
    "${CXX:-c++}" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$work/example/"*.cpp \
        -o "$work/pelmora-example-$kind-pc" \
        $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs pelmora-tabctrl)
    say "$kind: pkg-config build:"
    LD_LIBRARY_PATH="$(dirname "$pcdir")" run_example "$work/pelmora-example-$kind-pc" "$work/$kind-pc.png"
    cmp -s "$work/$kind-cmake.png" "$work/$kind-pc.png" ||
        fail "$kind: the pkg-config build's window differs from the find_package build's (pictures?)"
    say "$kind: both builds show the same window"
}

build_and_install shared "$root/build-install" ON
prefix="$work/shared"
include="$prefix/include/pelmora"
library="$(find "$prefix" -name 'libpelmora-tabctrl.so.*.*' -print -quit)"
[[ -f "$library" ]] || fail "no shared library installed"
readelf -d "$library" | grep -q 'SONAME.*\[libpelmora-tabctrl\.so\.[0-9]*\]' || fail "$library has no SONAME"
[[ -z "$(find "$prefix" -name '*.a')" ]] || fail "the shared install holds static archives"

# --- What is installed ----------------------------------------------------------
for wanted in control/PelmoraTabCtrl.h PelmoraVersion.h platform/core/CWnd.h \
              platform/backend/headless/HeadlessBackend.h platform/widgets/CListCtrl.h; do
    [[ -f "$include/$wanted" ]] || fail "$wanted is not installed"
done
if [[ -n "$(find "$prefix" -name 'PelmoraTabCtrlPrivate.h')" ]]; then
    fail "the control's implementation record (PelmoraTabCtrlPrivate.h) was installed"
fi

# Every installed header compiles on its own with nothing but the installed include path and
# the dependencies' flags: a header that includes one left out of the package fails here.
pcdir="$(dirname "$(find "$prefix" -name pelmora-tabctrl.pc -print -quit)")"
export PELMORA_CXX="${CXX:-c++}"
PELMORA_CFLAGS="$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags pelmora-tabctrl)"
export PELMORA_CFLAGS
(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort) >"$work/headers"
# shellcheck disable=SC2016 # expanded by the inner shell
if ! xargs -P "$(nproc)" -I{} sh -c '
        printf "#include \"%s\"\n" "$1" |
            $PELMORA_CXX -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror $PELMORA_CFLAGS -x c++ - ||
            { echo "  in $1" >&2; exit 1; }' _ {} <"$work/headers"; then
    fail "an installed header does not compile on its own"
fi
say "$(wc -l <"$work/headers") headers compile on their own"

# --- The library's interface ---------------------------------------------------------
"$root/tools/abi/check-exports.sh" "$library" "$include" || fail "symbols outside the public API are exported"
if [[ "$update_abi" == yes ]]; then
    "$root/tools/abi/check-abi.sh" --update "$library" "$include"
fi
"$root/tools/abi/check-abi.sh" "$library" "$include" || fail "the binary interface check"

check_example shared

# --- The static archive ----------------------------------------------------------------
build_and_install static "$root/build-install-static" OFF
[[ -n "$(find "$work/static" -name 'libpelmora-tabctrl.a')" ]] || fail "no static archive installed"
[[ -z "$(find "$work/static" -name '*.so*')" ]] || fail "the static install holds shared libraries"
check_example static
cmp -s "$work/shared-cmake.png" "$work/static-cmake.png" || fail "the static build's window differs from the shared one's"
say "the installed package works, shared and static"
