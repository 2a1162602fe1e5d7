// The title screen's menu in "MainMenuFinal.qscene": a list of five entries (Play,
// Settings, How to play, Credits, Quit) walked with the vertical keys or the left
// stick and chosen with "Select"; each entry then runs its screen, one step a frame,
// until it returns to the list or leaves the scene or the program. Scene objects are
// found by name and held by pointer, not owned. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class name
// "MainMenu".
#pragma once

#include <map>

#include "behaviours/GameBehaviour.h"
#include "game/interface/MainMenuStates.h"

namespace Quorvane {

class MainMenu : public GameBehaviour<MainMenu>,
                 public PlayState,
                 public SettingsState,
                 public HowtoplayState,
                 public QuitState,
                 public CreditsState {
public:
    static constexpr const char kBehaviourName[] = "MainMenu";
    static constexpr int kEntryCount = 5;
    // List entries; the list button of entry e has table key e + kButtonKeyOffset.
    enum eEntry : int { eEntry_Play = 0, eEntry_Settings, eEntry_Howtoplay, eEntry_Credits, eEntry_Quit };
    static constexpr int kButtonKeyOffset = 6;
    static constexpr int kBlackScreenKey = 11;
    static constexpr int kNoScreen = -1;

    // The cached InputManager and a table of keys 0-4 and 6-10, all null.
    MainMenu();

    // Fills the table, sets the screens' objects, sets the slider up, finds "Selector".
    void Awake() override;
    // The same, then highlights the current entry and clears the stick hold.
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // The dispatcher is cleared and "BlackScreen" switched off; index, highlight and
    // selector stay.
    bool LeaveScreen() override;
    InputManager* GetInput() override { return mpInput; }

    int GetIndex() const { return mnIndex; }
    int GetOpenScreen() const { return mnScreen; }

    int mnIndex = 0;
    std::map<int, GameObject*> mButtons;
    GameObject* mpSelector = nullptr;
    InputManager* mpInput = nullptr;
    bool mbStickHeld = false;
    // The entry whose screen runs instead of the list; kNoScreen while the list runs.
    int mnScreen = kNoScreen;

private:
    void LookUp();
    GameObject* Button(int entry) { return mButtons[entry + kButtonKeyOffset]; }
    void RunScreen(float dt);
    // Play and Quit; act is what the third step does.
    void RunAction(eActionStep& step, void (*act)());
    // How to play and Credits; guardPad: "Back" counts only while D-pad up, D-pad
    // down and A are all released.
    void RunPicture(GameObject* screen, ePictureStep& step, float& alpha, float dt, bool guardPad);
};

} // namespace Quorvane

// Exported under its plain name: a default MainMenu made with new; the caller owns it.
extern "C" Quorvane::Behaviour* MainMenuClone();
