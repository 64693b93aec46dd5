#!/usr/bin/env bash
# The tests whose point is a permission being refused, or another user's files being
# left alone, run as an ordinary user: the superuser may do anything, so as root they
# would prove nothing (and skip). CI runs as root, so this runs them again as user
# 65534 through setpriv (util-linux); a skip counts as a failure here.
#
#   tools/unprivileged/run-permission-tests.sh [build-folder]    (default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
tests="ProfileStoreTest.PermissionsThatForbidTheSaveMakeItFail:ProfileStoreTest.FoldersAndLinksOthersControlAreNotWritten"
cmd=("$build/tests/platform_tests" "--gtest_filter=$tests")
scratch=""
if [[ "$(id -u)" -eq 0 ]]; then
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    chown 65534:65534 "$scratch"
    # The build folder may lie where that user cannot reach (below /root, say): run a copy.
    install -m 0755 "$build/tests/platform_tests" "$scratch/platform_tests"
    cmd=(setpriv --reuid=65534 --regid=65534 --clear-groups env "TMPDIR=$scratch" "HOME=$scratch"
         "$scratch/platform_tests" "--gtest_filter=$tests")
fi
if ! out="$("${cmd[@]}" 2>&1)"; then
    printf '%s\n' "$out"
    echo "permission tests FAILED"
    exit 1
fi
if grep -q 'SKIPPED' <<<"$out"; then
    printf '%s\n' "$out"
    echo "permission tests were skipped: they must run as an ordinary user"
    exit 1
fi
echo "permission tests: $(grep -c '^\[       OK \]' <<<"$out") passed as uid $([[ -n "$scratch" ]] && echo 65534 || id -u)"
