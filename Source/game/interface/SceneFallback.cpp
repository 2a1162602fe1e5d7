/*
 * Handles scenes that fail to load. A failed scene is logged and sends the game back to the main
 * menu at normal speed; a failed main menu quits with code 1 instead, because falling back to it
 * again could repeat the failure without end.
 */
#include "game/interface/SceneFallback.h"

#include <cstring>

#include "game/GameAccess.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

void SceneFallback::Install(SceneSystem& scenes) { scenes.SetLoadFailedHandler(&SceneFallback::OnLoadFailed); }

void SceneFallback::OnLoadFailed(const char* file, const char* why) {
    // Both pointers may be null, and strcmp and %s need real strings.
    const char* name = file ? file : "";
    const char* reason = why ? why : "cannot be loaded";
    if (std::strcmp(name, kMainMenu) == 0) {
        LoggerSystem::Log(eLogKind_Error, "Game: the main menu scene \"%s\" %s; the game cannot go on and ends\n",
                          name, reason);
        EngineCore::GetInstance()->Quit(1);
        return;
    }
    LoggerSystem::Log(eLogKind_Error, "Game: scene \"%s\" %s; back to the main menu\n", name, reason);
    // A scene left from the pause menu had stopped the clock.
    GameAccess::SetTimeScale(1.0f);
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene(kMainMenu);
}

} // namespace Quorvane
