#!/usr/bin/env bash
# Checks that a shared library exports nothing but the public API: every symbol in its
# dynamic table must belong to a class or function that an installed header marks PELMORA_API.
#
#   tools/abi/check-exports.sh LIBRARY INCLUDE_DIR
#
# INCLUDE_DIR is the installed include/pelmora folder (or the source tree, whose public headers
# carry the same marks). Prints the symbols outside the API and exits 1 when there are any.
set -euo pipefail

library="${1:?usage: check-exports.sh LIBRARY INCLUDE_DIR}"
include="${2:?usage: check-exports.sh LIBRARY INCLUDE_DIR}"

# The marked names: `class PELMORA_API Name`, `struct PELMORA_API Name`,
# `PELMORA_API <type> Name(` (a declaration may go on over the next lines).
names="$(mktemp)"
symbols="$(mktemp)"
trap 'rm -f "$names" "$symbols"' EXIT
find "$include" -name '*.h' -print0 | xargs -0 cat |
    grep -o 'PELMORA_API[^(;{]*' |
    sed -E -e 's/^PELMORA_API[[:space:]]+//' -e 's/[[:space:]]+:([^:].*)?$//' -e 's/[[:space:]]+final$//' |
    awk '{ print $NF }' | sed -E 's/^[*&]+//' | sort -u >"$names"
[[ -s "$names" ]] || { echo "check-exports: no PELMORA_API names under $include" >&2; exit 2; }

# Each exported symbol, demangled, reduced to the name it belongs to: the class of a member
# (also of its vtable, typeinfo, thunks and guards) or the function itself. The namespaces the
# public headers open (gfx, Gdiplus, ...) are dropped like the headers' own qualification.
# The linker's own markers of the data segment's end are no part of any interface.
namespaces="$(find "$include" -name '*.h' -print0 | xargs -0 cat |
    sed -n -E 's/^[[:space:]]*namespace[[:space:]]+([A-Za-z_][A-Za-z_0-9:]*)[[:space:]]*\{.*/\1/p' |
    tr ':' '\n' | grep -v '^$' | sort -u | tr '\n' ' ')"
nm -D --defined-only -C "$library" | cut -d' ' -f3- | grep -v -x -E '__bss_start|_edata|_end' |
    sed -E -e 's/^(typeinfo name for|typeinfo for|vtable for|VTT for|guard variable for|non-virtual thunk to|virtual thunk to|covariant return thunk to) //' \
           -e 's/^construction vtable for ([^-]*)-in-.*/\1/' |
    awk -v namespaces="$namespaces" 'BEGIN { n = split(namespaces, list, " "); for (i = 1; i <= n; i++) ns[list[i]] = 1 }
    {
        s = $0
        # Template arguments and parameter lists hold any names; cut them away from the left.
        out = ""; depth = 0
        for (i = 1; i <= length(s); i++) {
            c = substr(s, i, 1)
            if (c == "<") { depth++; continue }
            if (c == ">") { depth--; continue }
            if (depth == 0 && c == "(") break
            if (depth == 0) out = out c
        }
        n = split(out, words, " ")
        name = words[n]
        while (match(name, /^[A-Za-z_][A-Za-z_0-9]*::/) && (substr(name, 1, RLENGTH - 2) in ns))
            name = substr(name, RLENGTH + 1)
        sub(/::.*/, "", name)
        sub(/\[abi:cxx11\]$/, "", name)
        print name "\t" $0
    }' | sort -u >"$symbols"

if outside="$(cut -f1 "$symbols" | sort -u | comm -23 - "$names")" && [[ -n "$outside" ]]; then
    echo "check-exports: $library exports symbols outside the public API:" >&2
    awk -F"\t" 'NR == FNR { out[$1] = 1; next } $1 in out { print "  " $2 }' <(printf "%s\n" "$outside") "$symbols" >&2
    exit 1
fi
echo "check-exports: $(wc -l <"$symbols") exported symbols, all of the $(wc -l <"$names") public names"
