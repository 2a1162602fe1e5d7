#!/bin/sh
# Writes the relay prefabs of the player's skills into Resource/ through the
# engine's own writers: builds the prefab test and runs its builder in write mode.
#     scripts/write_skill_prefabs.sh [build-folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
cmake --build "$BUILD" --target game_player_SkillPrefabsTest -j4
QUORVANE_WRITE_PREFABS=1 "$BUILD/Tests/game_player_SkillPrefabsTest" \
    --gtest_filter=SkillPrefabsTest.CommittedFilesAreWhatTheBuilderWrites
