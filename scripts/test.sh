#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite headless:
# once as a normal build (in build-test) and once under AddressSanitizer and UBSan
# (in build-asan). Usage: scripts/test.sh [all|plain|asan] (default all).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
builds="${1:-all}"
case "$builds" in
    all|plain|asan) ;;
    *) echo "usage: scripts/test.sh [all|plain|asan]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"
# One compile job per core, but no more than about one per 2 GiB of free memory:
# a few test programs instantiate large generated tables and need over 1 GiB each.
jobs="$(nproc)"
mem_jobs="$(awk '/MemAvailable/ { print int($2 / 2097152) }' /proc/meminfo)"
[ "$mem_jobs" -lt 2 ] && mem_jobs=2
[ "$jobs" -gt "$mem_jobs" ] && jobs="$mem_jobs"

# Generated sources must match their generator.
python3 "$root/scripts/generate_swizzles.py" --check
python3 "$root/scripts/generate_graphics_data.py" --check
python3 "$root/scripts/generate_particle_texture.py" --check
python3 "$root/scripts/generate_skill_sheets.py" --check
python3 "$root/scripts/generate_game_data.py" --check
python3 "$root/scripts/generate_audio.py" --check
python3 "$root/scripts/generate_art.py" --check
python3 "$root/scripts/generate_words.py" --check
python3 "$root/scripts/generate_videos.py" --check

export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=x11
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"

run_suite() {
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

if [ "$builds" != asan ]; then
    echo "== plain build =="
    # Optimised as the release is, without debug information: it only slows the
    # build of a thousand test programs down.
    run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DQUORVANE_WERROR=ON
fi
if [ "$builds" != plain ]; then
    echo "== ASan + UBSan build =="
    # LeakSanitizer stops every thread at a test's exit; the software GL driver's
    # worker threads and its shader cache's writer are not started for it (the
    # GL tests get LP_NUM_THREADS=0 from CTest as well). Leak checking stays on.
    export LP_NUM_THREADS=0
    export MESA_SHADER_CACHE_DISABLE=true
    # Line tables are all a sanitizer's report needs for its file and line.
    run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" \
        -DQUORVANE_SANITIZE=ON -DQUORVANE_BENCH=OFF -DQUORVANE_WERROR=ON
fi
echo "All tests passed."
