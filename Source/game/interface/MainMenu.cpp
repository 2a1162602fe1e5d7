#include "game/interface/MainMenu.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/InputManager.h"
#include "runtime/eButton.h"

namespace Quorvane {

namespace {

constexpr float kStickThreshold = 0.9f;

void LoadIntroduction() {
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("IntroCutScene.qscene");
}

void QuitGame() { EngineCore::GetInstance()->Quit(); }

} // namespace

MainMenu::MainMenu() : mpInput(GameAccess::Input()) {
    for (int key : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}) mButtons[key] = nullptr;
}

void MainMenu::LookUp() {
    mButtons[2] = GameAccess::Find("Howtoplay");
    mButtons[1] = GameAccess::Find("Settings");
    mButtons[3] = GameAccess::Find("Credits");
    mButtons[0] = GameAccess::Find("Play_Button");
    mButtons[4] = GameAccess::Find("Quit_Button");
    mButtons[6] = GameAccess::Find("Play_Button");
    mButtons[10] = GameAccess::Find("Quit_Button");
    mButtons[7] = GameAccess::Find("Settings_Button");
    mButtons[8] = GameAccess::Find("Howtoplay_Button");
    mButtons[9] = GameAccess::Find("Credits_Button");
    mButtons[kBlackScreenKey] = GameAccess::Find("BlackScreen");
    PlayState::mpScreen = mButtons[0];
    SettingsState::mpScreen = mButtons[1];
    HowtoplayState::mpScreen = mButtons[2];
    CreditsState::mpScreen = GameAccess::Find("Credits");
    QuitState::mpScreen = GameAccess::Find("Quit_Button");
    mSettings.SetupSlider();
    mpSelector = GameAccess::Find("Selector");
    if (!mpInput) mpInput = GameAccess::Input();
}

void MainMenu::Awake() { LookUp(); }

void MainMenu::Init() {
    LookUp();
    GameAccess::Highlight(mButtons[mnIndex], true);
    mbStickHeld = false;
}

void MainMenu::Update(float dt) {
    if (mnScreen != kNoScreen) {
        RunScreen(dt);
        return;
    }
    const float stick = mpInput ? mpInput->GetAxis("L Stick Vertical") : 0.0f;
    bool bMoved = false;
    if (!mbStickHeld && mpInput) {
        const int old = mnIndex;
        if (mpInput->GetButtonDown("Vertical", true) || stick < -kStickThreshold) {
            mnIndex = (mnIndex + 1) % kEntryCount;
            bMoved = true;
        } else if (mpInput->GetButtonDown("Vertical", false) || stick > kStickThreshold) {
            mnIndex = mnIndex - 1 < 0 ? kEntryCount - 1 : mnIndex - 1;
            bMoved = true;
        }
        if (bMoved) {
            GameAccess::MoveSelectorTo(mpSelector, Button(mnIndex));
            GameAccess::PlaySound(mpSelector, "UI_Select.wav");
            GameAccess::Highlight(Button(old), false);
            GameAccess::Highlight(Button(mnIndex), true);
        }
    }
    if (!bMoved && mpInput && mpInput->GetButtonDown("Select", false)) {
        GameAccess::PlaySound(mpSelector, "UI_Click.wav");
        GameAccess::Send(mButtons[mnIndex], "StartFadeReverse");
        mnScreen = mnIndex;
    }
    mbStickHeld = stick < -kStickThreshold || stick > kStickThreshold;
}

bool MainMenu::LeaveScreen() {
    mnScreen = kNoScreen;
    GameAccess::SetActive(mButtons[kBlackScreenKey], false);
    return true;
}

void MainMenu::RunScreen(float dt) {
    switch (mnScreen) {
    case eEntry_Play: RunAction(mePlayStep, &LoadIntroduction); break;
    case eEntry_Settings:
        if (mSettings.Step(dt)) LeaveScreen();
        break;
    case eEntry_Howtoplay:
        RunPicture(HowtoplayState::mpScreen, meHowtoplayStep, mfHowtoplayAlpha, dt, true);
        break;
    case eEntry_Credits: RunPicture(CreditsState::mpScreen, meCreditsStep, mfCreditsAlpha, dt, false); break;
    case eEntry_Quit: RunAction(meQuitStep, &QuitGame); break;
    default: LeaveScreen(); break;
    }
}

void MainMenu::RunAction(eActionStep& step, void (*act)()) {
    switch (step) {
    case eActionStep::First: step = eActionStep::Second; break;
    case eActionStep::Second: step = eActionStep::Act; break;
    case eActionStep::Act:
        act();
        step = eActionStep::Return;
        break;
    case eActionStep::Return:
        step = eActionStep::First;
        LeaveScreen();
        break;
    }
}

void MainMenu::RunPicture(GameObject* screen, ePictureStep& step, float& alpha, float dt, bool guardPad) {
    switch (step) {
    case ePictureStep::Start:
        alpha = 0.0f;
        step = ePictureStep::FadeIn;
        break;
    case ePictureStep::FadeIn:
        alpha += 5.0f * dt + dt;
        GameAccess::SetActive(screen, true);
        GameAccess::SetSpriteAlphaWithChildren(screen, alpha);
        if (alpha >= 1.0f) step = ePictureStep::Shown;
        break;
    case ePictureStep::Shown: {
        if (!mpInput || !mpInput->GetButtonDown("Back", false)) break;
        // The pad's A and D-pad also work the how-to-play picture: "Back" on B
        // counts only while none of them is held.
        const bool bPadBusy = guardPad && (mpInput->GetKey(XBUTTON_DPAD_UP) || mpInput->GetKey(XBUTTON_DPAD_DOWN) ||
                                           mpInput->GetKey(XBUTTON_A));
        if (!bPadBusy) step = ePictureStep::FadeOut;
        break;
    }
    case ePictureStep::FadeOut:
        alpha -= 5.0f * dt;
        GameAccess::SetSpriteAlphaWithChildren(screen, alpha);
        if (alpha < 0.1f) {
            GameAccess::SetSpriteAlphaWithChildren(screen, 0.0f);
            GameAccess::SetActive(screen, false);
            step = ePictureStep::Start;
            LeaveScreen();
            alpha = 0.0f;
        }
        break;
    }
}

} // namespace Quorvane

void Quorvane::RegisterMainMenu() { BehaviourSystem::RegisterPrototype(new MainMenu()); }

Quorvane::Behaviour* MainMenuClone() { return new Quorvane::MainMenu(); }
