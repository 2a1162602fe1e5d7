// Entry point of the game: hands control to the engine's main loop. No command
// line is read. For tests, the environment variable QUORVANE_REPLAY may name a
// replay script that then plays the game by itself (ReplayDriver); the exit status
// is then the script's, unless the game could not go on (status 1).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "game/ReplayDriver.h"
#include "game/GameStartup.h"
#include "game/interface/SceneFallback.h"
#include "objects/SceneSystem.h"
#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "runtime/EngineCore.h"

namespace {

constexpr const char* kSettingsFile = "Settings.quor";
constexpr const char* kResourceFolder = "Resource";

// A relative path given in the environment keeps naming the same file after the
// working folder changes.
void AnchorEnvironmentPath(const char* variable, const std::filesystem::path& base) {
    const char* value = std::getenv(variable);
    if (!value || !*value || std::filesystem::path(value).is_absolute()) return;
    const std::string anchored = (base / value).lexically_normal().string();
    setenv(variable, anchored.c_str(), 1);
}

// Every loader finds its files below the working folder: when the game is started
// from elsewhere, the folder beside the executable (or above it, the repository of a
// build folder) that holds the data becomes the working folder. False, after one
// line naming where it looked, when none does.
bool EnterDataFolder() {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    const std::vector<std::string> folders = Quorvane::PlatformPaths::DataFolderCandidates(
        error ? std::string() : working.string(), Quorvane::PlatformPaths::GetExecutableFolder());
    const std::string found = Quorvane::PlatformPaths::FindDataFolder(folders, kSettingsFile, kResourceFolder);
    if (found.empty()) {
        std::string where;
        for (size_t i = 0; i < folders.size(); ++i)
            where += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i];
        std::fprintf(stderr, "Quorvane: no game data (%s and %s/) in %s; start the game beside its data\n",
                     kSettingsFile, kResourceFolder, where.empty() ? "any folder" : where.c_str());
        return false;
    }
    if (!error && std::filesystem::equivalent(found, working, error)) return true;
    AnchorEnvironmentPath(Quorvane::ReplayDriver::kScriptVariable, working);
    AnchorEnvironmentPath(Quorvane::ReplayDriver::kShotFolderVariable, working);
    std::filesystem::current_path(found, error);
    if (error) {
        std::fprintf(stderr, "Quorvane: cannot work in %s, which holds the game data: %s\n", found.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main() {
    // Before the engine exists: its file system takes the working folder once.
    if (!EnterDataFolder()) return EXIT_FAILURE;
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
