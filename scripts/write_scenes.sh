#!/bin/sh
# Writes Resource/<Name>.qscene for every scene of Tests/support/scenes/GameScenes.cpp
# from its builder, through the engine's scene writer (the write mode of the test
# program game_level_SceneFilesTest). Usage: scripts/write_scenes.sh [build folder]
set -e
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target game_level_SceneFilesTest -j3
QUORVANE_WRITE_SCENES=1 "$build/Tests/game_level_SceneFilesTest" --gtest_filter='*RebuildGivesTheCommittedBytes*'
