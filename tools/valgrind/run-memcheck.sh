#!/usr/bin/env bash
# The demo run headless through a scripted tour under valgrind memcheck, in the normal
# (not sanitizer) build. Fails on any memory error or definite leak. A fresh profile
# folder is used, so the run saves and loads a real profile without touching yours.
#   tools/valgrind/run-memcheck.sh [build-folder]     (default: build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
demo="$build/demo/pelmora_demo"
[[ -x "$demo" ]] || { echo "no demo at $demo (build it first: ./run build)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/tools/valgrind/demo-script.txt" "$work/"
log="$build/memcheck.log"
# Two runs: the first creates the profile, the second loads it.
# Each run must play the whole tour: the demo exits 1 when steps were left unplayed, and the
# tour's own screenshot is looked for after each run.
for run in first second; do
    echo "== memcheck: $run run"
    rm -f "$work/demo-after-script.png"
    (cd "$work" && valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite --show-leak-kinds=definite --num-callers=30 --log-file="$log.$run" \
        "$demo" --headless --profile "$work/profile" --script demo-script.txt)
    grep -E "ERROR SUMMARY|definitely lost" "$log.$run" || true
    [[ -s "$work/demo-after-script.png" ]] || { echo "the $run run wrote no screenshot" >&2; exit 1; }
done
echo "memcheck: no errors, no definite leaks (logs: $log.first, $log.second)"
