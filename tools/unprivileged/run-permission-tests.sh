#!/usr/bin/env bash
# The tests whose point is a permission being refused, or another user's files being
# left alone, run as real ordinary users: the superuser may do anything, so as root a
# permission case would prove nothing. Run as root (CI does), this runs
#   - the cases that take two users as root, which lays out their files and then acts
#     as user 65534 (whose profile is saved) and user 65533 (who tries to get at it),
#     each in a process of its own (tests/support/UserProcess);
#   - the cases that take one user as uid 65534 itself, through setpriv (util-linux).
# Every case listed must run and pass: a skip, or a case that is missing, is a failure.
#
#   tools/unprivileged/run-permission-tests.sh [build-folder]    (default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"

two_users=(
    platform_tests:ProfileStoreTest.WhatAnotherUserControlsIsNeverWrittenThrough
    platform_tests:ProfileStoreTest.AnotherUserCannotHoldTheSavesUp
    platform_tests:ProfileStoreTest.PermissionsThatForbidTheSaveMakeItFail
    demo_tests:ScreenshotFileTest.AFolderOfAnotherUserIsPassedOver
)
one_user=(
    platform_tests:ProfileStoreTest.PermissionsThatForbidTheSaveMakeItFail
    platform_tests:ProfileStoreTest.EveryStepOfThePathIsChecked
    platform_tests:ProfileStoreTest.NamesInMessagesCannotDriveTheTerminal
    platform_tests:ProfileStoreTest.SymbolicLinksAreWrittenThrough
    platform_tests:ProfileStoreTest.ALockHeldElsewhereEndsTheWaitAndFailsTheSave
    demo_tests:ScreenshotFileTest.AFolderOthersMayChangeIsPassedOverForTheNext
    demo_tests:ScreenshotFileTest.ThePictureGoesThroughTheDescriptorNeverTheName
)

if [[ "$(id -u)" -ne 0 ]]; then
    echo "permission tests: run this as root; the cases of two users need the superuser to set them up" >&2
    exit 1
fi
# A scratch folder every user can reach (the build folder may lie below /root).
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"

# run <label> <prefix command...> -- <program:case>...
passed=0
run() {
    local label="$1"; shift
    local prefix=()
    while [[ "$1" != "--" ]]; do prefix+=("$1"); shift; done
    shift
    local program
    for program in platform_tests demo_tests; do
        local cases=() item
        for item in "$@"; do [[ "${item%%:*}" == "$program" ]] && cases+=("${item#*:}"); done
        [[ ${#cases[@]} -eq 0 ]] && continue
        local filter
        filter="$(IFS=:; echo "${cases[*]}")"
        local out
        if ! out="$("${prefix[@]}" "$scratch/$program" "--gtest_filter=$filter" 2>&1)"; then
            printf '%s\n' "$out"
            echo "permission tests FAILED ($label)"
            exit 1
        fi
        if grep -q 'SKIPPED' <<<"$out"; then
            printf '%s\n' "$out"
            echo "permission tests were skipped ($label): every one of them must run"
            exit 1
        fi
        local ran
        ran="$(grep -c '^\[       OK \]' <<<"$out" || true)"
        if [[ "$ran" -ne ${#cases[@]} ]]; then
            printf '%s\n' "$out"
            echo "permission tests: $ran of ${#cases[@]} ran ($label)"
            exit 1
        fi
        passed=$((passed + ran))
    done
}

for program in platform_tests demo_tests; do
    install -m 0755 "$build/tests/$program" "$scratch/$program"
done
mkdir -m 0755 "$scratch/root"
run "two users" env "TMPDIR=$scratch/root" -- "${two_users[@]}"
first=$passed
mkdir -m 0700 "$scratch/user"
chown 65534:65534 "$scratch/user"
run "uid 65534" setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -u XDG_RUNTIME_DIR "TMPDIR=$scratch/user" "HOME=$scratch/user" -- "${one_user[@]}"
echo "permission tests: $first passed as users 65534 and 65533 set up by root, $((passed - first)) as uid 65534"
