// Entry point of the game: hands control to the engine's main loop. No command
// line is read. For tests, the environment variable QUORVANE_REPLAY may name a
// replay script that then plays the game by itself (ReplayDriver); the exit status
// is then the script's.
#include <cstdlib>
#include <memory>

#include "game/GameStartup.h"
#include "game/ReplayDriver.h"
#include "platform/Platform.h"
#include "runtime/EngineCore.h"

int main() {
    // Without a display there is nothing to play on: the platform has said why on
    // one line, and the engine is not started at all.
    if (!Quorvane::Platform::Get().OpenDisplay()) return EXIT_FAILURE;
    Quorvane::EngineCore* engine = Quorvane::EngineCore::GetInstance();
    engine->SetStartup(Quorvane::GetGameStartup());
    const std::unique_ptr<Quorvane::ReplayDriver> replay = Quorvane::ReplayDriver::FromEnvironment(*engine);
    // A script that cannot be read has said why; the game is not started for it.
    if (replay && replay->IsFinished()) return replay->GetExitStatus();
    engine->ExecuteGame();
    return replay ? replay->GetExitStatus() : 0;
}
