#!/usr/bin/env bash
# The API reference with Doxygen into OUT_DIR/html (default build-docs/). Needs no build:
# Doxygen reads the headers. The main page is the README's section on using the control;
# every warning (an undocumented public member, say) fails.
#
#   tools/docs/build-docs.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
out="$(realpath -m "${1:-$root/build-docs}")"
mkdir -p "$out"
awk '/^## / { on = /^## Using the control/ } on' README.md | sed '1s/^## /# /' >"$out/mainpage.md"
cat >>"$out/mainpage.md" <<'END'

## The example program

The whole program, as it builds in `examples/`: @ref main.cpp (start-up and message loop),
@ref ExampleWindow.h and @ref ExampleWindow.cpp (the window that holds the control).
END
PELMORA_DOCS_DIR="$out" \
PELMORA_DOCS_VERSION="$(sed -n 's/^project(PelmoraTabCtrl VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
    doxygen tools/docs/Doxyfile
echo "API reference: $out/html/index.html" >&2
