/*
 * Plays the closing sequence: once the owner's video is done, it steps through timed stages that
 * fade, type three lines of text and then load the menu scene. Update adds dt to a stage timer,
 * turns it into a share of the stage's duration and moves on when the share is full. The music
 * switch follows a separate clock that runs from Init, video included. Init has to run first, as
 * it fills the lines and finds the objects.
 */
#include "game/interface/EndingMessage.h"

#include <cmath>
#include <string>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"

namespace Quorvane {

namespace {

constexpr const char* kLineTexts[EndingMessage::kLineCount] = {
    "You have reached the end of the demo.", "Thank you for playing!", "We hoped you enjoyed it!"};
constexpr const char* kTextObjects[EndingMessage::kLineCount] = {"EndGameText", "EndGameText2", "EndGameText3"};

// The float just below 1: a stage whose share reaches it is over.
constexpr float kStageDone = 0.9999999f;

// Update moves on by adding one, so the order of the values is the order of play. Numbering starts
// at 1 because 0 stands for not started.
enum eStage : int {
    eStage_FadeToBlack = 1,
    eStage_HoldBlack = 2,
    eStage_Background = 3,
    eStage_Text = 4,
    eStage_Delay = 5,
    eStage_Leave = 6,
};

} // namespace

MetaData<EndingMessage> EndingMessage::ReflectedFields() {
    using E = EndingMessage;
    return {MakeReflectedField<E>("mfFadeToBlackDuration", &E::mfFadeToBlackDuration),
            MakeReflectedField<E>("mfHoldBlack", &E::mfHoldBlack),
            MakeReflectedField<E>("mfFadeBackgroundIn", &E::mfFadeBackgroundIn),
            MakeReflectedField<E>("mfTextGenDuration", &E::mfTextGenDuration),
            MakeReflectedField<E>("mfDelayBeforeChange", &E::mfDelayBeforeChange)};
}

void EndingMessage::Awake() {
    mbRunning = false;
    mbMusicSwitched = false;
}

void EndingMessage::Init() {
    for (int i = 0; i < kLineCount; ++i) maLines[i] = OString(kLineTexts[i]);
    mfStageTimer = 0.0f;
    mnStage = 0;
    mfTotalTime = 0.0f;
    mbRunning = false;
    mbMusicSwitched = false;
    mpBackground = GameAccess::Find("EndGameBGImage");
    for (int i = 0; i < kLineCount; ++i) mpTexts[i] = GameAccess::Find(kTextObjects[i]);
    if (AudioSource* music = GetOwner() ? GetOwner()->GetComponent<AudioSource>() : nullptr) {
        music->ChangeAudio("tutorialMusic.wav");
        music->Play();
    }
}

void EndingMessage::Update(float dt) {
    mfTotalTime += dt;
    GameObject* owner = GetOwner();
    if (!mbRunning) {
        const VideoRenderer* video = owner ? owner->GetComponent<VideoRenderer>() : nullptr;
        if (video && video->GetState() == VideoRenderer::eState_Done) {
            mbRunning = true;
            mfStageTimer = 0.0f;
            mnStage = eStage_FadeToBlack;
        }
    }
    // Tested before the early return below, so the music can change while the video still plays.
    // The flag keeps it to one switch.
    if (mfTotalTime >= kMusicSwitchTime && !mbMusicSwitched) {
        GameAccess::PlaySound(owner, "town_bgm.wav");
        mbMusicSwitched = true;
    }
    if (!mbRunning) return;

    mfStageTimer += dt;
    // The share of the current stage that has passed, which both drives its effect and ends it.
    float x = 0.0f;
    switch (mnStage) {
    case eStage_FadeToBlack:
        x = DurationRatio::Of(mfStageTimer, mfFadeToBlackDuration);
        break;
    case eStage_HoldBlack:
        x = DurationRatio::Of(mfStageTimer, mfHoldBlack);
        break;
    case eStage_Background:
        x = DurationRatio::Of(mfStageTimer, mfFadeBackgroundIn);
        if (SpriteRenderer* background = GameAccess::FirstSprite(mpBackground)) background->SetAlpha(x);
        break;
    case eStage_Text:
        x = DurationRatio::Of(mfStageTimer, mfTextGenDuration);
        TypeLines(x);
        break;
    case eStage_Delay:
        x = DurationRatio::Of(mfStageTimer, mfDelayBeforeChange);
        break;
    // eStage_Leave has no case of its own and lands here on the first update after the delay has
    // ended.
    default:
        mbRunning = false;
        if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("MainMenuFinal.qscene");
        return;
    }
    if (x >= kStageDone) {
        // Time past the end of a stage is dropped, so the next one starts from zero.
        mfStageTimer = 0.0f;
        ++mnStage;
    }
}

void EndingMessage::TypeLines(float x) {
    // Each line is typed over its third; once the next third has begun (or the stage
    // ends) the line is shown whole, so that its last letter is not lost.
    if (x < 0.333f) {
        // At a share of 0.1 the first line, 37 characters long, gets 3 x 0.1 x 37 = 11.1, and
        // ShowLine shows 11 of them.
        ShowLine(0, 3.0f * x * static_cast<float>(maLines[0].length()));
    } else if (x > 0.3333f && x < 0.666f) {
        // Shares from 0.333 to 0.3333 match no branch, and the texts then keep what the last frame
        // gave them.
        ShowLine(0, static_cast<float>(maLines[0].length()));
        ShowLine(1, 3.0f * (x - 0.3333f) * static_cast<float>(maLines[1].length()));
    } else if (x > 0.666f) {
        ShowLine(0, static_cast<float>(maLines[0].length()));
        ShowLine(1, static_cast<float>(maLines[1].length()));
        const float whole = static_cast<float>(maLines[2].length());
        // Without the test for the end, the last line would depend on the rounding of the product
        // for its final letter.
        ShowLine(2, x >= kStageDone ? whole : 3.0f * (x - 0.666f) * whole);
    }
}

void EndingMessage::ShowLine(int i, float count) {
    TextRenderer* text = GameAccess::FirstText(mpTexts[i]);
    if (!text) return;
    // The last frame's share passes 1, and 3 x 0.334 > 1: never more than the line.
    const uint64_t length = maLines[i].length();
    // Rounding down means that a letter appears only once its full share of time has passed. The
    // limits are checked before the cast, because converting a negative or too large float to an
    // unsigned integer is undefined.
    const float whole = std::floor(count);
    const uint64_t n = whole <= 0.0f ? 0 : (whole >= static_cast<float>(length) ? length : static_cast<uint64_t>(whole));
    const std::string shown(maLines[i].c_str(), n);
    // An empty text gives no characters at all.
    const char* current = text->GetText().c_str();
    // Sets the text only when it differs, so frames that add no letter leave the renderer alone.
    if (shown != (current ? current : "")) text->SetText(shown);
}

} // namespace Quorvane

void Quorvane::RegisterEndingMessage() { BehaviourSystem::RegisterPrototype(new EndingMessage()); }

Quorvane::Behaviour* EndingMessageClone() { return new Quorvane::EndingMessage(); }
