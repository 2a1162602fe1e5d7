// The in-game pause menu: "Pause" stops time (time scale 0), takes the hero's
// controls and shows a list of five entries (Resume, How to play, Settings, Main
// menu, Quit); each entry runs its screen one step a frame. Closing or resuming gives
// time and controls back; removing the menu's object always puts the time scale back
// to 1. Its visible parts are direct children of its object. Scene objects are found
// by name and held by pointer, not owned. The BehaviourSystem owns every instance; it
// is registered, stored in scene files and cloned under its class name "PauseMenu".
#pragma once

#include <map>

#include "behaviours/GameBehaviour.h"
#include "game/interface/PauseMenuStates.h"

namespace Quorvane {

class PauseMenu : public GameBehaviour<PauseMenu>,
                  public P_ResumeState,
                  public P_QuitState,
                  public P_HowtoplayState,
                  public P_SettingsState,
                  public P_MainMenuState {
public:
    static constexpr const char kBehaviourName[] = "PauseMenu";
    static constexpr int kEntryCount = 5;
    enum eEntry : int { eEntry_Resume = 0, eEntry_Howtoplay, eEntry_Settings, eEntry_MainMenu, eEntry_Quit };
    // The list button of entry e has table key e + kButtonKeyOffset.
    static constexpr int kButtonKeyOffset = 6;
    static constexpr int kMenuKey = 11;
    static constexpr int kNoScreen = -1;

    // The cached InputManager and a table of keys 0, 1, 4, 6, 7 and 10, all null.
    PauseMenu();

    // Closed, the table filled, the selector beside "ResumeButton", input cached.
    void Awake() override;
    // The same, then "ResumeButton" highlighted.
    void Init() override;
    // Both unpause, so the game never stays frozen without its menu.
    void GameObjectDestroy() override;
    void Unload() override;
    // Counts frames; dt is 0 while open.
    void Update(float dt) override;

    // The current list button normal, back to Resume, the dispatcher cleared.
    bool LeaveScreen() override;
    // Open flag := paused; every direct child of the menu's object inactive; time
    // scale 0 when paused, else 1. Gives the open flag.
    bool SetPaused(bool paused) override;

    bool IsOpen() const { return mbOpen; }
    int GetIndex() const { return mnIndex; }
    int GetOpenScreen() const { return mnScreen; }

    bool mbOpen = false;
    bool mbStickHeld = false;
    int mnIndex = 0;
    std::map<int, GameObject*> mButtons;
    GameObject* mpSelector = nullptr;
    InputManager* mpInput = nullptr;
    int mnScreen = kNoScreen;

private:
    void LookUp();
    GameObject* Button(int entry) { return mButtons[entry + kButtonKeyOffset]; }
    void SetChildrenInactive();
    void SendDisableControls(bool disable);
    void RunScreen(float dt);
    // Resume and Main menu: the last step calls act after unpausing.
    void RunAction(ePauseActionStep& step, void (PauseMenu::*act)());
    void Resume();
    void ToMainMenu();
    void RunHowtoplay();
    void RunQuit();
};

} // namespace Quorvane

// Exported under its plain name: a default PauseMenu made with new; the caller owns it.
extern "C" Quorvane::Behaviour* PauseMenuClone();
