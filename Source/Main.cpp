// Entry point of the game: hands control to the engine's main loop. No command
// line is read.
#include <cstdlib>

#include "platform/Platform.h"
#include "runtime/EngineCore.h"

int main() {
    // Without a display there is nothing to play on: the platform has said why on
    // one line, and the engine is not started at all.
    if (!Quorvane::Platform::Get().OpenDisplay()) return EXIT_FAILURE;
    Quorvane::EngineCore::GetInstance()->ExecuteGame();
    return 0;
}
