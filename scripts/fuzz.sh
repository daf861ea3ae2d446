#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 30). A crash fails, and its
# input is kept in tests/fuzz-corpus/<target>/ as a regression fixture.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
status=0
for fuzzer in build-fuzz/bin/fuzz_*; do
    name=$(basename "$fuzzer")
    corpus=tests/fuzz-corpus/$name
    work=build-fuzz/corpus/$name
    mkdir -p "$corpus" "$work"
    echo "== $name (${seconds}s)"
    if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=8192 -print_final_stats=0 \
            -artifact_prefix="$corpus/" "$work" "$corpus" >build-fuzz/$name.log 2>&1; then
        echo "$name failed; see build-fuzz/$name.log and the input in $corpus/"
        tail -20 build-fuzz/$name.log
        status=1
    fi
done
exit $status
