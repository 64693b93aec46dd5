#!/usr/bin/env bash
# The binary-interface guard: compares a built libpelmora-tabctrl.so with the description kept
# in the tree (tools/abi/libpelmora-tabctrl.abi, written by libabigail's abidw) using abidiff.
#
#   tools/abi/check-abi.sh LIBRARY INCLUDE_DIR            check
#   tools/abi/check-abi.sh --update LIBRARY INCLUDE_DIR   write the description afresh
#
# LIBRARY is the shared library as built with debug information (RelWithDebInfo, the way
# tools/check-install.sh builds it), INCLUDE_DIR the installed include/pelmora folder: only
# the types of the public headers count. The check
#   - passes when the interface is the one described;
#   - fails on an incompatible change (a function or variable gone, a type's layout changed)
#     unless the SONAME changed with it (PELMORA_SOVERSION in cmake/PelmoraPackage.cmake);
#   - fails on a compatible change (functions added) as well, until the description is
#     written afresh with --update and committed, so the next change is measured from it.
# tools/check-install.sh runs it; `tools/check-install.sh --update-abi` refreshes the description.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
stored="$root/tools/abi/libpelmora-tabctrl.abi"
update=no
if [[ "${1:-}" == --update ]]; then
    update=yes
    shift
fi
library="${1:?usage: check-abi.sh [--update] LIBRARY INCLUDE_DIR}"
include="${2:?usage: check-abi.sh [--update] LIBRARY INCLUDE_DIR}"

say() { printf 'check-abi: %s\n' "$*" >&2; }

# Only what a program can reach (exported functions and variables and the types they use),
# without paths or line numbers, so the description depends on the interface alone.
describe() {
    abidw --exported-interfaces-only --drop-private-types --drop-undefined-syms \
          --headers-dir "$include" --no-corpus-path --no-comp-dir-path --no-show-locs \
          --no-parameter-names --type-id-style hash --out-file "$2" "$1"
    # Translation units are named by their source paths; relative to the tree they read the
    # same in every checkout.
    sed -i -e "s|path='$root/|path='|g" "$2"
}

if [[ "$update" == yes ]]; then
    describe "$library" "$stored"
    say "wrote $(realpath --relative-to="$root" "$stored") ($(grep -c '<elf-symbol ' "$stored") symbols)"
    exit 0
fi
[[ -f "$stored" ]] || { say "no stored description; write it with --update"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
describe "$library" "$work/built.abi"

soname_of() { sed -n "1s/.* soname='\([^']*\)'.*/\1/p" "$1"; }
old_soname="$(soname_of "$stored")"
new_soname="$(soname_of "$work/built.abi")"

status=0
abidiff --no-show-locs "$stored" "$work/built.abi" >"$work/report" || status=$?
# abidiff's status is a bit set: 1 an error, 2 a usage error, 4 a change, 8 an incompatible one.
if (( status & 3 )); then
    cat "$work/report" >&2
    say "abidiff failed ($status)"
    exit 1
fi
if (( status == 0 )); then
    say "the interface of $new_soname is the one described"
    exit 0
fi
sed 's/^/  /' "$work/report" >&2
if (( status & 8 )); then
    if [[ "$new_soname" != "$old_soname" ]]; then
        say "an incompatible change, with the SONAME raised from $old_soname to $new_soname:"
        say "write the description afresh (tools/check-install.sh --update-abi) and commit it"
        exit 0
    fi
    say "FAILED: an incompatible change of the interface while the SONAME stays $new_soname;"
    say "keep the interface, or raise PELMORA_SOVERSION (cmake/PelmoraPackage.cmake)"
    exit 1
fi
say "FAILED: a compatible change (above) that the stored description does not have yet:"
say "write it afresh with tools/check-install.sh --update-abi and commit it"
exit 1
