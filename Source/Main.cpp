// Entry point of the game: hands control to the engine's main loop. No command
// line is read. For tests, the environment variable QUORVANE_REPLAY may name a
// replay script that then plays the game by itself (ReplayDriver); the exit status
// is then the script's, unless the game could not go on (status 1).
#include <cstdlib>
#include <memory>

#include "game/GameStartup.h"
#include "game/ReplayDriver.h"
#include "game/interface/SceneFallback.h"
#include "objects/SceneSystem.h"
#include "platform/Platform.h"
#include "runtime/EngineCore.h"

int main() {
    // Without a display there is nothing to play on: the platform has said why on
    // one line, and the engine is not started at all.
    if (!Quorvane::Platform::Get().OpenDisplay()) return EXIT_FAILURE;
    Quorvane::EngineCore* engine = Quorvane::EngineCore::GetInstance();
    engine->SetStartup(Quorvane::GetGameStartup());
    // A scene that cannot be run leads back to the main menu, never to a black screen.
    if (Quorvane::SceneSystem* scenes = engine->GetSystem<Quorvane::SceneSystem>())
        Quorvane::SceneFallback::Install(*scenes);
    const std::unique_ptr<Quorvane::ReplayDriver> replay = Quorvane::ReplayDriver::FromEnvironment(*engine);
    // A script that cannot be read has said why; the game is not started for it.
    if (replay && replay->IsFinished()) return replay->GetExitStatus();
    engine->ExecuteGame();
    // A game that could not go on says so in its status, whatever a script made of it.
    if (engine->GetExitStatus() != 0) return engine->GetExitStatus();
    return replay ? replay->GetExitStatus() : 0;
}
