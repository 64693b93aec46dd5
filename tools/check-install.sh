#!/usr/bin/env bash
# Checks that the installed package serves a program outside this tree. Builds the libraries
# afresh, installs them into a temporary prefix and moves that prefix elsewhere (the package
# must not remember where it was built or installed), checks the installed headers, then
# builds the example program copied out of the tree twice against the package, through
# find_package and through pkg-config, and runs both headless.
#
#   tools/check-install.sh          exits non-zero on the first failure
#   tools/check-install.sh --keep   leaves the temporary folder for a look
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build-install"
keep=no
[[ "${1:-}" == --keep ]] && keep=yes

say() { printf 'check-install: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pelmora-install.XXXXXX")"
cleanup() {
    if [[ "$keep" == yes ]]; then say "left $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# --- Build and install --------------------------------------------------------
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF -DPELMORA_WERROR=ON >/dev/null
cmake --build "$build_dir"
cmake --install "$build_dir" --prefix "$work/stage" >/dev/null
mv "$work/stage" "$work/prefix"
prefix="$work/prefix"
include="$prefix/include/pelmora"
pcdir="$(dirname "$(find "$prefix" -name pelmora-tabctrl.pc -print -quit)")"
[[ -d "$pcdir" ]] || fail "no pelmora-tabctrl.pc installed"
say "installed into $prefix"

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
export PKG_CONFIG_PATH="$pcdir${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
export PELMORA_CXX="${CXX:-c++}"
PELMORA_CFLAGS="$(pkg-config --cflags pelmora-tabctrl)"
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

# --- The example outside the tree ------------------------------------------------
cp -r "$root/examples" "$work/example"
run_example() {
    local exe="$1" out
    out="$("$exe" --headless)" || fail "$exe exited with an error"
    printf '%s\n' "$out" | sed 's/^/  /' >&2
    grep -qx 'selected: Calendar' <<<"$out" || fail "$exe did not report the selection"
}

cmake -S "$work/example" -B "$work/example-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
cmake --build "$work/example-build"
say "find_package build:"
run_example "$work/example-build/pelmora-example"

# pkg-config gives compiler and linker flags only; the program then runs without the embedded
# pictures, which the control handles.
"${CXX:-c++}" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$work/example/"*.cpp \
    -o "$work/pelmora-example-pc" $(pkg-config --cflags --libs pelmora-tabctrl)
say "pkg-config build:"
run_example "$work/pelmora-example-pc"
say "the installed package works"
