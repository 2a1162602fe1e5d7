#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs (clang, ASan + UBSan) into
# build-fuzz and runs each for the given number of seconds (default 30) over its
# seeds. Usage: scripts/fuzz.sh [seconds] [target-name-pattern]
# The corpus a run grows is kept in build-fuzz/corpus/<Reader>/ (the committed
# seeds are only read); a crash, hang or sanitizer report leaves its input as
# build-fuzz/findings/<Reader>/crash-* (or timeout-*, oom-*) and ends the script
# with a failure. Replay one input with: build-fuzz/Tests/fuzz/fuzz_<Reader>Fuzz <file>
# FUZZ_PARALLEL=n runs n targets at once; FUZZ_JOBS=n compile jobs (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
pattern="${2:-}"
build="$root/build-fuzz"

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed for libFuzzer (apt-get install clang)" >&2
    exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DQUORVANE_FUZZ=ON -DQUORVANE_BENCH=OFF >/dev/null
targets=()
for source in "$root"/Tests/fuzz/*Fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    if [ -z "$pattern" ] || [[ "$name" == *$pattern* ]]; then targets+=("fuzz_$name"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz.sh: no target matches '$pattern'" >&2
    exit 1
fi
# The machine is shared: at most FUZZ_JOBS compile jobs (default 4).
cmake --build "$build" -j "${FUZZ_JOBS:-4}" --target "${targets[@]}"

export SDL_AUDIODRIVER=dummy
# The targets with a GL context (run under Xvfb): no driver worker threads for
# LeakSanitizer to stop at exit, and none to slow thousands of short runs.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"

# One target's run; its result is left in build-fuzz/findings/<Reader>.status.
run_target() {
    local target="$1" name reader corpus findings
    name="${target#fuzz_}"
    reader="${name%Fuzz}"
    corpus="$build/corpus/$reader"
    findings="$build/findings/$reader"
    rm -f "$build/findings/$reader.status"
    mkdir -p "$corpus" "$findings"
    echo "== $name: $seconds s =="
    # New inputs go to the first folder; the seeds are read only. A run longer
    # than 10 s on one input counts as a hang.
    if ! "$build/Tests/fuzz/$target" "$corpus" "$root/Tests/fuzz/seeds/$reader" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$findings/" 2>"$build/findings/$reader.log"; then
        echo failed >"$build/findings/$reader.status"
        echo "== $name: fault found ==" && tail -n 60 "$build/findings/$reader.log"
    else
        echo passed >"$build/findings/$reader.status"
        echo "== $name: done ==" && grep -E "^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)" \
            "$build/findings/$reader.log" || true
    fi
}

# FUZZ_PARALLEL targets run at once (default 1: one after the other).
parallel="${FUZZ_PARALLEL:-1}"
running=0
for target in "${targets[@]}"; do
    if [ "$parallel" -le 1 ]; then
        run_target "$target"
        continue
    fi
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait || true

failed=()
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    reader="${name%Fuzz}"
    [ "$(cat "$build/findings/$reader.status" 2>/dev/null)" = passed ] || failed+=("$name")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: faults found by: ${failed[*]} (inputs in $build/findings/)" >&2
    exit 1
fi
echo "fuzz.sh: no faults in ${#targets[@]} targets"
