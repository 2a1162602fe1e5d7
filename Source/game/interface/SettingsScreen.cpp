/*
 * Runs the settings panel as a small state machine that the caller drives through Step. Entering
 * looks up the scene objects and reads the engine's switches, showing and hiding wait on the
 * panel's alpha, and the active state handles input. In the main menu a fade message changes that
 * alpha and this code only watches it; in the pause menu the code computes it itself. Moving up or
 * down picks a row, which then either flips a switch on Select or steps gamma along a slider. Step
 * returns true in the call that puts the panel away, and the next call opens it again.
 */
#include "game/interface/SettingsScreen.h"

#include <cmath>

#include "game/GameAccess.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "runtime/InputManager.h"
#include "runtime/SoundSystem.h"

namespace Quorvane {

namespace {

// The stick must come back within 0.9 either way before it can step again; Held keeps that state
// from frame to frame.
constexpr float kStickThreshold = 0.9f;
// The panel counts as shown or gone at these sprite alphas (main-menu variant).
constexpr float kShownAlpha = 0.8f;
constexpr float kGoneAlpha = 0.1f;
// Gamma at or beyond these snaps to the end of the slider on a step.
constexpr float kGammaSnapHigh = 4.6f;
constexpr float kGammaSnapLow = 1.3f;
// The slider spans eight notches.
constexpr float kNotchFraction = 0.125f;

// The position in this list is the row number that ReadSwitches and ToggleRow use: 0 music, 1
// effects, 2 vibration, 3 vsync, then the gamma knob. A change of order has to be made in all
// three places.
constexpr const char* kRowObjectNames[SettingsScreen::kRowCount] = {"Sound_Btn", "SoundFx_Btn", "Vibrate_Btn",
                                                                   "VSync_Btn", "GammaPointer"};

bool Held(float stick) { return stick < -kStickThreshold || stick > kStickThreshold; }

} // namespace

void SettingsScreen::LookUpObjects() {
    mpInput = GameAccess::Input();
    mpPanel = GameAccess::Find("Settings");
    mpRowSelector = GameAccess::Find("Setting_select");
    mpSliderBegin = GameAccess::Find("Slider_Begin");
    mpSliderEnd = GameAccess::Find("Slider_End");
    for (int row = 0; row < kRowCount; ++row) mRowObjects[row] = GameAccess::Find(kRowObjectNames[row]);
}

// StepEnter calls this for the pause menu alone, right after its own look-up, so the main-menu
// variant has to find its objects here before the slider ends are read.
void SettingsScreen::SetupSlider() {
    if (meVariant == eVariant::MainMenu) LookUpObjects();
    // With ends at x 100 and 500 a notch is 400 * 0.125 = 50 wide. If an end is missing the width
    // stays 0.
    mfNotchWidth = 0.0f;
    if (mpSliderBegin && mpSliderEnd)
        mfNotchWidth = (mpSliderEnd->GetTransform().GetGlobalPosition()[0] -
                        mpSliderBegin->GetTransform().GetGlobalPosition()[0]) *
                       kNotchFraction;
    GraphicsSystem* graphics = GameAccess::Graphics();
    mfGamma = graphics ? graphics->GetGamma() : kGammaMin;
    // The engine's gamma is brought onto the slider's range and written back, so the knob and the
    // picture agree from the start. A gamma of 1.2, for example, becomes kGammaMin. Without a
    // graphics system the slider stands at its minimum.
    if (mfGamma >= kGammaMax) mfGamma = kGammaMax;
    if (mfGamma <= kGammaSnapLow) mfGamma = kGammaMin;
    if (graphics) graphics->SetGamma(mfGamma);
    PlaceKnob();
    mnHandlerRow = mnRow;
}

void SettingsScreen::PlaceKnob() {
    GameObject* knob = mRowObjects[kGammaRow];
    // Without both ends the slider has no place: the knob stays where it is.
    if (!knob || !mpSliderBegin || !mpSliderEnd) return;
    Math::Vector4 position = knob->GetTransform().GetGlobalPosition();
    // Whole steps above the minimum are counted and the rest is cut off, so the knob rests on a
    // notch: a gamma 2.6 steps above kGammaMin puts it two notches from the begin end.
    position[0] = mpSliderBegin->GetTransform().GetGlobalPosition()[0] +
                  std::trunc((mfGamma - kGammaMin) / mfGammaStep) * mfNotchWidth;
    knob->GetTransform().SetGlobalPosition(position);
}

// Takes the switch states from the engine, so changes made elsewhere show up. A volume other than
// 0 counts as on. When a subsystem is missing, the last known state is kept.
void SettingsScreen::ReadSwitches() {
    const SoundSystem* sound = GameAccess::Sound();
    const InputManager* input = GameAccess::Input();
    const GraphicsSystem* graphics = GameAccess::Graphics();
    mbMusicOn = sound ? sound->GetBGM() != 0.0f : mbMusicOn;
    mbEffectsOn = sound ? sound->GetFX() != 0.0f : mbEffectsOn;
    mbVibrationOn = input ? input->IsVibrateOn() : mbVibrationOn;
    mbVsyncOn = graphics ? graphics->GetVsync() : mbVsyncOn;
    GameAccess::SetActive(mpPanel, true);
    GameAccess::SetActive(mRowObjects[1], mbEffectsOn);
    GameAccess::SetActive(mRowObjects[0], mbMusicOn);
    GameAccess::SetActive(mRowObjects[2], mbVibrationOn);
    GameAccess::SetActive(mRowObjects[3], mbVsyncOn);
}

void SettingsScreen::MoveRowSelector() { GameAccess::MoveSelectorTo(mpRowSelector, mRowObjects[mnRow]); }

void SettingsScreen::PlaySound(const char* file) const {
    if (meVariant == eVariant::MainMenu) GameAccess::PlaySound(mpRowSelector, file);
}

// Tests one direction only; callers pass the negated axis to ask about the opposite one.
bool SettingsScreen::StickMoves(float value) const {
    return meVariant == eVariant::MainMenu ? value > kStickThreshold : value >= kStickThreshold;
}

bool SettingsScreen::Step(float dt) {
    switch (meStep) {
    case eStep::Enter: StepEnter(); return false;
    case eStep::Showing: StepShowing(); return false;
    case eStep::Active: StepActive(dt); return false;
    case eStep::Hiding: return StepHiding();
    }
    return false;
}

void SettingsScreen::StepEnter() {
    LookUpObjects();
    ReadSwitches();
    // The pause menu starts afresh on the first row with an invisible panel, while the main menu
    // keeps the row it was left on. SetupSlider needs the objects that LookUpObjects found above.
    if (meVariant == eVariant::PauseMenu) {
        mnRow = 0;
        mfAlpha = 0.0f;
        SetupSlider();
        mnHandlerRow = 0;
        MoveRowSelector();
    }
    mbVerticalHeld = false;
    meStep = eStep::Showing;
}

void SettingsScreen::StepShowing() {
    SpriteRenderer* sprite = GameAccess::FirstSprite(mpPanel);
    if (meVariant == eVariant::MainMenu) {
        // The panel's Fader shows it; a panel without a sprite cannot be waited for.
        if (!sprite || sprite->GetTint()[3] >= kShownAlpha) meStep = eStep::Active;
        return;
    }
    // Starting from 0 this gives 0.5 and then 1.25, so the panel becomes active on the second
    // call, whatever the frame time.
    mfAlpha = mfAlpha * 1.5f + 0.5f;
    if (sprite) sprite->SetAlpha(mfAlpha);
    if (mfAlpha >= 1.0f) meStep = eStep::Active;
}

void SettingsScreen::StepActive(float dt) {
    const float stick = mpInput ? mpInput->GetAxis("L Stick Vertical") : 0.0f;
    bool bMoved = false;
    // While the stick is still held from the last frame neither stick nor button moves the row, so
    // one push is one step.
    if (!mbVerticalHeld && mpInput) {
        if (mpInput->GetButtonDown("Vertical", true) || StickMoves(-stick)) {
            mnRow = (mnRow + 1) % kRowCount;
            bMoved = true;
        } else if (mpInput->GetButtonDown("Vertical", false) || StickMoves(stick)) {
            mnRow = mnRow - 1 < 0 ? kRowCount - 1 : mnRow - 1;
            bMoved = true;
        }
        if (bMoved) {
            MoveRowSelector();
            mnHandlerRow = mnRow;
            // Lets a stick already pushed sideways act on the new row at once, since RunRow runs
            // further down in this same call.
            mbHorizontalHeld = false;
            PlaySound("UI_Select.wav");
        }
    }
    // Back is not read in a frame that moved the row. The early return leaves mbVerticalHeld as it
    // is; StepEnter clears it on the next opening.
    if (!bMoved && mpInput && mpInput->GetButtonDown("Back", false)) {
        if (meVariant == eVariant::MainMenu) {
            // Starts the fade whose alpha StepHiding then waits for; the pause menu lowers its own
            // alpha there.
            GameAccess::Send(mpPanel, "StartFade");
            PlaySound("UI_Click.wav");
        }
        meStep = eStep::Hiding;
        return;
    }
    mbVerticalHeld = Held(stick);
    RunRow(mnHandlerRow, dt);
}

bool SettingsScreen::StepHiding() {
    SpriteRenderer* sprite = GameAccess::FirstSprite(mpPanel);
    if (meVariant == eVariant::MainMenu) {
        // As when showing: without a sprite there is no fade to wait for.
        if (sprite && sprite->GetTint()[3] >= kGoneAlpha) return false;
    } else {
        // The pause panel became active at 1.25, so one step gives -1.25 and it is gone in the
        // first call. The alpha is then set to exactly 0, so no negative value remains on the
        // sprite.
        mfAlpha -= 2.5f;
        if (sprite) sprite->SetAlpha(mfAlpha);
        if (mfAlpha >= kGoneAlpha) return false;
        if (sprite) sprite->SetAlpha(0.0f);
        mfAlpha = 0.0f;
    }
    GameAccess::SetActive(mpPanel, false);
    meStep = eStep::Enter;
    return true;
}

void SettingsScreen::RunRow(int row, float) {
    if (row < 0 || row >= kRowCount) return;
    if (row == kGammaRow) {
        RunGamma();
        return;
    }
    if (mpInput && mpInput->GetButtonDown("Select", false)) ToggleRow(row);
}

// Flips the remembered state first and then hands it to the subsystem, so the row's picture
// changes even when that subsystem is missing. Sound goes to 0 or full: a volume of 0.5 switched
// off and on again comes back as 1.
void SettingsScreen::ToggleRow(int row) {
    bool bOn = false;
    switch (row) {
    case 0:
        bOn = mbMusicOn = !mbMusicOn;
        if (SoundSystem* sound = GameAccess::Sound()) sound->SetBGM(bOn ? 1.0f : 0.0f);
        break;
    case 1:
        bOn = mbEffectsOn = !mbEffectsOn;
        if (SoundSystem* sound = GameAccess::Sound()) sound->SetFX(bOn ? 1.0f : 0.0f);
        break;
    case 2:
        bOn = mbVibrationOn = !mbVibrationOn;
        if (InputManager* input = GameAccess::Input()) input->ToggleVibrate(bOn);
        break;
    case 3:
        bOn = mbVsyncOn = !mbVsyncOn;
        if (GraphicsSystem* graphics = GameAccess::Graphics()) graphics->ToggleVsync(bOn);
        break;
    default: return;
    }
    GameAccess::SetActive(mRowObjects[row], bOn);
    PlaySound("UI_Click.wav");
}

void SettingsScreen::RunGamma() {
    const float stick = mpInput ? mpInput->GetAxis("L Stick Horizontal") : 0.0f;
    if (!mbHorizontalHeld && mpInput) {
        GraphicsSystem* graphics = GameAccess::Graphics();
        // mfGamma must be changed before this runs, as both the engine's gamma and the knob's
        // place are taken from it.
        auto apply = [&] {
            if (graphics) graphics->SetGamma(mfGamma);
            PlaceKnob();
            PlaySound("UI_Select.wav");
        };
        if (mpInput->GetButtonDown("Horizontal", false) || StickMoves(stick)) {
            // From 4.6 up, a step lands exactly on kGammaMax, whatever rounding the repeated
            // additions left behind. The other direction does the same at 1.3 with kGammaMin.
            mfGamma = mfGamma >= kGammaSnapHigh ? kGammaMax : mfGamma + mfGammaStep;
            apply();
        }
        // A separate test rather than an else: when both directions are pressed in one frame, both
        // steps are applied in turn.
        if (mpInput->GetButtonDown("Horizontal", true) || StickMoves(-stick)) {
            mfGamma = mfGamma <= kGammaSnapLow ? kGammaMin : mfGamma - mfGammaStep;
            apply();
        }
    }
    mbHorizontalHeld = Held(stick);
}

} // namespace Quorvane
