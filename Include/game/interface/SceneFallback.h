// The game's way on when a scene it asks for cannot be run (its file is missing,
// unreadable, no scene or cut short): one line naming the file and what was wrong,
// then the main menu, which the player can always go on from. When the main menu
// itself cannot be run nothing is left to show, and the game ends with status 1.
#pragma once

namespace Quorvane {

class SceneSystem;

class SceneFallback {
public:
    static constexpr const char kMainMenu[] = "MainMenuFinal.qscene";

    // Makes OnLoadFailed the scene system's load-failure handler.
    static void Install(SceneSystem& scenes);
    // file: the scene's file name; why: what was wrong with it.
    static void OnLoadFailed(const char* file, const char* why);
};

} // namespace Quorvane
