#!/usr/bin/env bash
# Bounded fuzzing for CI: builds the libFuzzer targets with clang in build-fuzz/, runs
# each for FUZZ_SECONDS (default 45) on a scratch copy of its corpus, then replays the
# committed corpus. Exits non-zero when any target finds a crash or a broken invariant;
# the crashing input is left in build-fuzz/found/<target>/ to be committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-45}"
jobs="${FUZZ_BUILD_JOBS:-4}"
targets=(png cursor profile dialog menu loadstate script)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELMORA_FUZZ=ON -DPELMORA_SANITIZE=ON -DPELMORA_WERROR=ON -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
ninja -C "$build" -j"$jobs" "${targets[@]/#/fuzz-}"

# The state target keeps its profile in memory; any other temporary file goes to memory too.
export TMPDIR="${TMPDIR:-/dev/shm}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp"
status=0
for t in "${targets[@]}"; do
    exe="$build/tools/fuzz/fuzz-$t"
    scratch="$build/found/$t"
    rm -rf "$scratch" && mkdir -p "$scratch"
    log="$build/fuzz-$t.log"
    echo "== fuzz-$t: ${seconds}s"
    if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$scratch/" "$scratch" "$root/tools/fuzz/corpus/$t" >"$log" 2>&1; then
        echo "fuzz-$t FAILED; input in $scratch, log $log"
        tail -n 40 "$log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/   fuzz-$t /" || true
    # The committed inputs replayed one by one, as the ordinary tests do.
    if ! "$exe" -runs=0 "$root/tools/fuzz/corpus/$t" >>"$log" 2>&1; then
        echo "fuzz-$t: committed corpus replay FAILED (log $log)"
        status=1
    fi
done
exit $status
