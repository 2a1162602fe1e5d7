// The five screens of the main menu, each a base of MainMenu holding its screen
// object and its current step; MainMenu overrides LeaveScreen and GetInput once for
// all five. Scene objects are held by pointer, not owned.
#pragma once

#include "game/interface/SettingsScreen.h"

namespace Quorvane {

class GameObject;
class InputManager;

// The interface the five screens share, in slot order.
struct MainMenuScreen {
    // Back to the list; the bases give true and do nothing.
    virtual bool LeaveScreen() { return true; }
    virtual ~MainMenuScreen() = default;
    virtual InputManager* GetInput() { return nullptr; }

    GameObject* mpScreen = nullptr;
};

// Play and Quit: two frames that only pass on, the action, then back to the list
// (reached only when the action did not end the scene or the program).
enum class eActionStep { First, Second, Act, Return };

// Start: alpha 0; FadeIn to 1; Shown until "Back"; FadeOut below 0.1, then the list.
enum class ePictureStep { Start, FadeIn, Shown, FadeOut };

struct PlayState : MainMenuScreen {
    eActionStep mePlayStep = eActionStep::First;
};

struct SettingsState : MainMenuScreen {
    SettingsScreen mSettings{SettingsScreen::eVariant::MainMenu};
};

struct HowtoplayState : MainMenuScreen {
    ePictureStep meHowtoplayStep = ePictureStep::Start;
    float mfHowtoplayAlpha = 0.0f;
};

struct QuitState : MainMenuScreen {
    eActionStep meQuitStep = eActionStep::First;
};

struct CreditsState : MainMenuScreen {
    ePictureStep meCreditsStep = ePictureStep::Start;
    float mfCreditsAlpha = 0.0f;
};

} // namespace Quorvane
