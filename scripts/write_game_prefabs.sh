#!/bin/sh
# Writes the game's prefabs (marks, numbers, goblin packs, the Salamander's flame,
# the worm's spit, the drop shadow, the ice burst) into Resource/ through the
# engine's own writers (the content program QuorvaneContent).
#     scripts/write_game_prefabs.sh [build-folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
cmake --build "$BUILD" --target QuorvaneContent
"$BUILD/Content/QuorvaneContent" prefabs --root "$(pwd)"
