#include "game/interface/PauseMenu.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/InputManager.h"
#include "runtime/TimeSystem.h"

namespace Quorvane {

namespace {

// The list moves at this stick deflection or beyond; the quit choice and the held
// flags use 0.9.
constexpr float kListStick = 0.8f;
constexpr float kChoiceStick = 0.9f;

} // namespace

PauseMenu::PauseMenu() : mpInput(GameAccess::Input()) {
    for (int key : {0, 1, 4, 6, 7, 10}) mButtons[key] = nullptr;
}

void PauseMenu::LookUp() {
    mbOpen = false;
    mnScreen = kNoScreen;
    mButtons[0] = GameAccess::Find("ResumeButton");
    mButtons[1] = GameAccess::Find("Howtoplay");
    mButtons[4] = GameAccess::Find("QuitBG");
    mButtons[2] = GameAccess::Find("Settings");
    mButtons[6] = GameAccess::Find("ResumeButton");
    mButtons[7] = GameAccess::Find("HowtoplayButton");
    mButtons[8] = GameAccess::Find("SettingsButton");
    mButtons[10] = GameAccess::Find("QuitButton");
    mButtons[kMenuKey] = GameAccess::Find("Menu");
    mButtons[9] = GameAccess::Find("MainmenuButton");
    mpSelector = GameAccess::Find("Selector");
    mnIndex = 0;
    GameAccess::MoveSelectorTo(mpSelector, Button(eEntry_Resume));
    mpInput = GameAccess::Input();
}

void PauseMenu::Awake() { LookUp(); }

void PauseMenu::Init() {
    LookUp();
    GameAccess::Highlight(Button(mnIndex), true);
}

void PauseMenu::GameObjectDestroy() {
    SetPaused(false);
    Behaviour::GameObjectDestroy();
}

void PauseMenu::Unload() { SetPaused(false); }

bool PauseMenu::SetPaused(bool paused) {
    mbOpen = paused;
    SetChildrenInactive();
    GameAccess::SetTimeScale(paused ? 0.0f : 1.0f);
    return mbOpen;
}

bool PauseMenu::LeaveScreen() {
    GameAccess::Highlight(Button(mnIndex), false);
    mnIndex = 0;
    GameAccess::MoveSelectorTo(mpSelector, Button(eEntry_Resume));
    mnScreen = kNoScreen;
    GameAccess::Highlight(Button(eEntry_Resume), true);
    return true;
}

void PauseMenu::SetChildrenInactive() {
    GameObject* owner = GetOwner();
    if (!owner) return;
    for (Transform* child : owner->GetTransform().GetAllChild())
        GameAccess::SetActive(child ? child->GetOwner() : nullptr, false);
}

void PauseMenu::SendDisableControls(bool disable) {
    GameAccess::SendTo("CharacterController", "DisableControls", disable);
}

void PauseMenu::Update(float dt) {
    if (!mpInput) return;
    if (!mbOpen) {
        if (!mpInput->GetButtonDown("Pause", false)) return;
        GameAccess::Highlight(Button(mnIndex), false);
        mnIndex = 0;
        mbOpen = true;
        GameAccess::SetTimeScale(0.0f);
        GameAccess::SetActive(mButtons[kMenuKey], true);
        GameAccess::Highlight(Button(eEntry_Resume), true);
        SendDisableControls(true);
        GameAccess::MoveSelectorTo(mpSelector, Button(eEntry_Resume));
        return;
    }

    if (mnScreen != kNoScreen) {
        RunScreen(dt);
        return;
    }
    const float stick = mpInput->GetAxis("L Stick Vertical");
    bool bMoved = false;
    if (!mbStickHeld) {
        const int old = mnIndex;
        if (mpInput->GetButtonDown("Vertical", true) || stick <= -kListStick) {
            mnIndex = (mnIndex + 1) % kEntryCount;
            bMoved = true;
        } else if (mpInput->GetButtonDown("Vertical", false) || stick >= kListStick) {
            mnIndex = mnIndex - 1 < 0 ? kEntryCount - 1 : mnIndex - 1;
            bMoved = true;
        }
        if (bMoved) {
            GameAccess::Highlight(Button(old), false);
            GameAccess::MoveSelectorTo(mpSelector, Button(mnIndex));
            GameAccess::Highlight(Button(mnIndex), true);
        }
    }
    if (!bMoved) {
        if (mpInput->GetButtonDown("Select", false)) {
            GameAccess::Highlight(Button(mnIndex), false);
            mnScreen = mnIndex;
            GameAccess::SetActive(mButtons[mnIndex], true);
        } else if (mpInput->GetButtonDown("Back", false) || mpInput->GetButtonDown("Pause", false)) {
            mnScreen = kNoScreen;
            SetPaused(false);
            mbOpen = false;
            GameAccess::Highlight(Button(mnIndex), false);
            SetChildrenInactive();
            SendDisableControls(false);
        }
    }
    mbStickHeld = stick <= -kListStick || stick >= kListStick;
}

void PauseMenu::RunScreen(float dt) {
    switch (mnScreen) {
    case eEntry_Resume: RunAction(meResumeStep, &PauseMenu::Resume); break;
    case eEntry_Howtoplay: RunHowtoplay(); break;
    case eEntry_Settings:
        if (mSettings.Step(dt)) LeaveScreen();
        break;
    case eEntry_MainMenu: RunAction(meMainMenuStep, &PauseMenu::ToMainMenu); break;
    case eEntry_Quit: RunQuit(); break;
    default: LeaveScreen(); break;
    }
}

void PauseMenu::RunAction(ePauseActionStep& step, void (PauseMenu::*act)()) {
    switch (step) {
    case ePauseActionStep::First: step = ePauseActionStep::Second; break;
    case ePauseActionStep::Second: step = ePauseActionStep::Third; break;
    case ePauseActionStep::Third: step = ePauseActionStep::Act; break;
    case ePauseActionStep::Act:
        step = ePauseActionStep::First;
        SetPaused(false);
        LeaveScreen();
        GameAccess::SetTimeScale(1.0f);
        (this->*act)();
        break;
    }
}

void PauseMenu::Resume() { SendDisableControls(false); }

void PauseMenu::ToMainMenu() {
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("MainMenuFinal");
}

void PauseMenu::RunHowtoplay() {
    switch (meHowtoplayStep) {
    case ePausePictureStep::Enter:
        mpHowtoplayInput = GameAccess::Input();
        mpHowtoplay = GameAccess::Find("Howtoplay");
        mfHowtoplayAlpha = 0.0f;
        meHowtoplayStep = ePausePictureStep::FadeIn;
        break;
    case ePausePictureStep::FadeIn:
        mfHowtoplayAlpha = mfHowtoplayAlpha * 1.5f + 0.5f;
        GameAccess::SetActive(mpHowtoplay, true);
        GameAccess::SetSpriteAlphaWithChildren(mpHowtoplay, mfHowtoplayAlpha);
        if (mfHowtoplayAlpha >= 1.0f) meHowtoplayStep = ePausePictureStep::Shown;
        break;
    case ePausePictureStep::Shown:
        if (mpHowtoplayInput && mpHowtoplayInput->GetButtonDown("Back", false))
            meHowtoplayStep = ePausePictureStep::FadeOut;
        break;
    case ePausePictureStep::FadeOut:
        mfHowtoplayAlpha -= 2.5f;
        GameAccess::SetSpriteAlphaWithChildren(mpHowtoplay, mfHowtoplayAlpha);
        if (mfHowtoplayAlpha < 0.1f) {
            GameAccess::SetSpriteAlphaWithChildren(mpHowtoplay, 0.0f);
            GameAccess::SetActive(mpHowtoplay, false);
            meHowtoplayStep = ePausePictureStep::Enter;
            LeaveScreen();
            mfHowtoplayAlpha = 0.0f;
        }
        break;
    }
}

void PauseMenu::RunQuit() {
    switch (meQuitStep) {
    case ePauseQuitStep::Enter:
        mpQuitInput = GameAccess::Input();
        mpQuitSelector = GameAccess::Find("QuitSelector");
        mpQuitBG = GameAccess::Find("QuitBG");
        mQuitButtons[0] = GameAccess::Find("QuitYesBtn");
        mQuitButtons[1] = GameAccess::Find("QuitNoBtn");
        mnChoice = 1;
        if (mpQuitSelector && mQuitButtons[1])
            mpQuitSelector->GetTransform().SetGlobalPosition(mQuitButtons[1]->GetTransform().GetGlobalPosition());
        mbQuitStickHeld = false;
        meQuitStep = ePauseQuitStep::Show;
        break;
    case ePauseQuitStep::Show:
        GameAccess::SetActive(mpQuitBG, true);
        GameAccess::SetActive(mQuitButtons[0], true);
        GameAccess::SetActive(mQuitButtons[1], true);
        meQuitStep = ePauseQuitStep::Choose;
        break;
    case ePauseQuitStep::Choose: {
        if (!mpQuitInput) break;
        const float stick = mpQuitInput->GetAxis("L Stick Horizontal");
        bool bMoved = false;
        if (!mbQuitStickHeld) {
            if (mpQuitInput->GetButtonDown("Horizontal", false) || stick >= kChoiceStick) {
                mnChoice = (mnChoice + 1) % 2;
                bMoved = true;
            } else if (mpQuitInput->GetButtonDown("Horizontal", true) || stick < -kChoiceStick) {
                mnChoice = mnChoice - 1 < 0 ? 1 : mnChoice - 1;
                bMoved = true;
            }
            if (bMoved && mpQuitSelector && mQuitButtons[mnChoice])
                mpQuitSelector->GetTransform().SetGlobalPosition(
                    mQuitButtons[mnChoice]->GetTransform().GetGlobalPosition());
        }
        if (!bMoved) {
            const bool bSelect = mpQuitInput->GetButtonDown("Select", false);
            if (bSelect && mnChoice == 0) {
                meQuitStep = ePauseQuitStep::Quit;
            } else if (bSelect || mpQuitInput->GetButtonDown("Back", false)) {
                GameAccess::SetActive(mpQuitBG, false);
                GameAccess::SetActive(mQuitButtons[0], false);
                GameAccess::SetActive(mQuitButtons[1], false);
                meQuitStep = ePauseQuitStep::Enter;
                LeaveScreen();
            }
        }
        mbQuitStickHeld = stick < -kChoiceStick || stick > kChoiceStick;
        break;
    }
    case ePauseQuitStep::Quit:
        meQuitStep = ePauseQuitStep::Enter;
        SetPaused(false);
        LeaveScreen();
        EngineCore::GetInstance()->Quit();
        break;
    }
}

} // namespace Quorvane

void Quorvane::RegisterPauseMenu() { BehaviourSystem::RegisterPrototype(new PauseMenu()); }

Quorvane::Behaviour* PauseMenuClone() { return new Quorvane::PauseMenu(); }
