#!/bin/sh
# Writes Resource/<Name>.qscene for every scene of Content/GameScenes.cpp from its
# builder, through the engine's scene writer (the content program QuorvaneContent).
# Usage: scripts/write_scenes.sh [build folder]
set -e
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target QuorvaneContent
"$build/Content/QuorvaneContent" scenes --root "$(pwd)"
