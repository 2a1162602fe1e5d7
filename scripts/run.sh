#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and runs it from the repository root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF
cmake --build "$root/build-release" --target QuorvaneEngine
cd "$root"
exec "$root/build-release/QuorvaneEngine" "$@"
