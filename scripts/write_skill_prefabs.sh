#!/bin/sh
# Writes the relay prefabs of the player's skills into Resource/ through the
# engine's own writers (the content program QuorvaneContent).
#     scripts/write_skill_prefabs.sh [build-folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
cmake --build "$BUILD" --target QuorvaneContent
"$BUILD/Content/QuorvaneContent" skills --root "$(pwd)"
