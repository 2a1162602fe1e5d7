// The five screens of the pause menu, each a base of PauseMenu holding its current
// step; PauseMenu overrides LeaveScreen and SetPaused once for all of them. The
// steps count frames, never time: the game stands at time scale 0 meanwhile. Scene
// objects are held by pointer, not owned.
#pragma once

#include <map>

#include "game/interface/SettingsScreen.h"

namespace Quorvane {

class GameObject;
class InputManager;

// Resume and Main menu: three frames that only pass on, then the action.
enum class ePauseActionStep { First, Second, Third, Act };
// How to play: find the picture, fade in over two frames, wait for "Back", fade out.
enum class ePausePictureStep { Enter, FadeIn, Shown, FadeOut };
// Quit: find the confirmation, show it, choose yes or no, quit.
enum class ePauseQuitStep { Enter, Show, Choose, Quit };

struct P_ResumeState {
    virtual ~P_ResumeState() = default;
    virtual bool LeaveScreen() { return true; }
    virtual bool SetPaused(bool) { return true; }

    ePauseActionStep meResumeStep = ePauseActionStep::First;
};

struct P_QuitState {
    virtual ~P_QuitState() = default;
    virtual bool LeaveScreen() { return true; }
    virtual bool SetPaused(bool) { return true; }

    InputManager* mpQuitInput = nullptr;
    GameObject* mpQuitBG = nullptr;
    GameObject* mpQuitSelector = nullptr;
    // 0 yes, 1 no.
    int mnChoice = 1;
    bool mbQuitStickHeld = false;
    // 0 "QuitYesBtn", 1 "QuitNoBtn".
    std::map<int, GameObject*> mQuitButtons{{0, nullptr}, {1, nullptr}};
    ePauseQuitStep meQuitStep = ePauseQuitStep::Enter;
};

struct P_HowtoplayState {
    virtual ~P_HowtoplayState() = default;
    virtual bool LeaveScreen() { return true; }

    InputManager* mpHowtoplayInput = nullptr;
    GameObject* mpHowtoplay = nullptr;
    float mfHowtoplayAlpha = 0.0f;
    ePausePictureStep meHowtoplayStep = ePausePictureStep::Enter;
};

struct P_SettingsState {
    virtual bool LeaveScreen() { return true; }
    virtual ~P_SettingsState() = default;

    SettingsScreen mSettings{SettingsScreen::eVariant::PauseMenu};
};

struct P_MainMenuState {
    virtual ~P_MainMenuState() = default;
    virtual bool LeaveScreen() { return true; }
    virtual bool SetPaused(bool) { return true; }

    ePauseActionStep meMainMenuStep = ePauseActionStep::First;
};

} // namespace Quorvane
