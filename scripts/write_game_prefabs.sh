#!/bin/sh
# Writes the game's prefabs (marks, numbers, goblin packs, the Salamander's flame,
# the worm's spit, the drop shadow, the ice burst) into Resource/ through the
# engine's own writers: builds the prefab test and runs its builder in write mode.
#     scripts/write_game_prefabs.sh [build-folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
cmake --build "$BUILD" --target game_level_GamePrefabsTest -j3
QUORVANE_WRITE_PREFABS=1 "$BUILD/Tests/game_level_GamePrefabsTest" \
    --gtest_filter=GamePrefabsTest.CommittedFilesAreWhatTheBuilderWrites
