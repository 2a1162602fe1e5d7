#include "game/interface/TutorialManager.h"

#include <algorithm>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "objects/Transform.h"

namespace Quorvane {

namespace {

struct Step {
    const char* mpHint;
    // Null: the sprite keeps the animation the scene gives it.
    const char* mpAnimation;
    const char* mpIcon;
};

// Each hint names the keys of its move (Settings.quor's input block: Attack C,
// Jump Space, Skill Y Z, Skill B X, Roll Ctrl, ChangeSkill Q), short enough to
// fit the screen at the hint's size.
constexpr Step kSteps[TutorialManager::kStepCount] = {
    {"C: attack", nullptr, "FirstIcon"},
    {"C C C C: 4-hit combo", "Punch", "SecondIcon"},
    {"SPACE: jump", "Jump", "ThirdIcon"},
    {"Z or X: skill", "Skill", "FourthIcon"},
    {"SPACE, then Z: air skill", "Jump Skill", "FifthIcon"},
    {"CTRL: dodge roll", "Roll", "SixthIcon"},
    {"Q: change skill set", "Swap", "SeventhIcon"},
};

// Where the first level starts, world units.
constexpr float kForestSpawnX = -1100.0f;
constexpr float kForestSpawnY = 410.0f;

// Below this alpha the fading icon is switched off.
constexpr float kIconOffAlpha = 0.1f;

bool ActionMatches(int lastAction, int step) { return lastAction == step + 1; }

// Seconds a hint stays fully shown before an action done while it was not yet
// readable (before it, or during the cross-fade) may complete its step.
constexpr float kHintReadSeconds = 2.0f;

void SetTextAlpha(GameObject* object, float alpha) {
    if (TextRenderer* text = GameAccess::FirstText(object)) text->SetAlpha(alpha);
}

} // namespace

TutorialManager::TutorialManager() { mHandlers = {{"TutorialComplete", &TutorialManager::TutorialComplete}}; }

MetaData<TutorialManager> TutorialManager::ReflectedFields() {
    using T = TutorialManager;
    return {MakeReflectedField<T>("mfAttackDelayToMatch", &T::mfAttackDelayToMatch),
            MakeReflectedField<T>("mfDelayTutorialIntervals", &T::mfDelayTutorialIntervals),
            MakeReflectedField<T>("mfIntervalDt", &T::mfIntervalDt),
            MakeReflectedField<T>("currentTutorial", &T::currentTutorial)};
}

void TutorialManager::Init() {
    mbFadeDone = false;
    mpPlayer = GameAccess::Find("CharacterController");
    mpInput = GameAccess::Input();
    mpFader = GameAccess::Find("Fader");
    mpText = GameAccess::Find("TutorialText");
    mpGlow = GameAccess::Find("GlowPart");
    mpCurrentIcon = GameAccess::Find(kSteps[0].mpIcon);

    std::fill(std::begin(maTests), std::end(maTests), &ActionMatches);
    mnLastAction = 0;
    currentTutorial = 0;
    mfIntervalDt = 0.0f;
    mfHintShown = 0.0f;
    mbActedOnHint = false;

    if (TextRenderer* text = GameAccess::FirstText(mpText)) text->SetText(kSteps[0].mpHint);
    GameAccess::SetActive(mpCurrentIcon, true);
}

void TutorialManager::TutorialComplete(int action) {
    mnLastAction = action;
    // Done while the current hint stood fully shown: the player read it.
    mbActedOnHint = mfIntervalDt <= 0.0f;
}

const char* TutorialManager::GetHint(int step) {
    return step >= 0 && step < kStepCount ? kSteps[step].mpHint : "";
}

void TutorialManager::Update(float dt) {
    if (!mpPlayer || !mpInput || !mpFader) return;

    if (currentTutorial >= kStepCount) {
        UpdateClosing();
        return;
    }

    if (mfIntervalDt <= 0.0f) {
        mfHintShown += dt;
        if (!maTests[currentTutorial](mnLastAction, currentTutorial)) return;
        // An action that came before its hint could be read waits until it has
        // been: the hint is never gone before the player saw it.
        if (!mbActedOnHint && mfHintShown < kHintReadSeconds) return;
        CompleteStep();
        // Without a cross-fade time the next step shows at once.
        if (currentTutorial < kStepCount && mfIntervalDt <= 0.0f) ShowTransition(0.0f);
        return;
    }

    mfIntervalDt = std::max(0.0f, mfIntervalDt - dt);
    ShowTransition(mfDelayTutorialIntervals > 0.0f ? mfIntervalDt / mfDelayTutorialIntervals : 0.0f);
}

void TutorialManager::CompleteStep() {
    if (SpriteRenderer* glow = GameAccess::FirstSprite(mpGlow)) glow->SetAlpha(1.0f);
    if (AudioSource* sound = mpGlow ? mpGlow->GetComponent<AudioSource>() : nullptr) {
        sound->Stop();
        sound->Play();
    }
    ++currentTutorial;
    mfIntervalDt = mfDelayTutorialIntervals;
    mfHintShown = 0.0f;
    mbActedOnHint = false;
    if (currentTutorial < kStepCount) return;

    GameAccess::SetActive(mpFader, true);
    mbFadeDone = false;
    GameObject* owner = GetOwner();
    if (SpriteRenderer* own = GameAccess::FirstSprite(owner)) own->SetActive(false);
    if (owner)
        for (Transform* child : owner->GetTransform().GetAllChild())
            GameAccess::SetActive(child ? child->GetOwner() : nullptr, false);
    GameAccess::Send(mpFader, "StartFade");
}

void TutorialManager::ShowTransition(float r) {
    // The glow is gone within the first seventh of the cross-fade.
    if (SpriteRenderer* glow = GameAccess::FirstSprite(mpGlow)) glow->SetAlpha(7.0f * r - 6.0f);
    SpriteRenderer* demo = GameAccess::FirstSprite(GetOwner());

    if (r >= 0.5f) {
        const float a = 2.0f * r - 1.0f;
        if (demo) demo->SetAlpha(a);
        SetTextAlpha(mpText, a);
        GameAccess::SetSpriteAlphaWithChildren(mpCurrentIcon, a);
        if (a < kIconOffAlpha) GameAccess::SetActive(mpCurrentIcon, false);
        return;
    }

    const float a = 1.0f - 2.0f * r;
    const Step& step = kSteps[currentTutorial];
    if (demo) {
        demo->SetAlpha(a);
        // Rests on the first frame of the new move until the cross-fade ends.
        demo->Stop();
        if (step.mpAnimation) demo->SetAnimation(step.mpAnimation);
    }
    mpCurrentIcon = GameAccess::Find(step.mpIcon);
    GameAccess::SetActive(mpCurrentIcon, true);
    if (demo) demo->Play();
    GameAccess::SetSpriteAlphaWithChildren(mpCurrentIcon, a);
    if (TextRenderer* text = GameAccess::FirstText(mpText)) {
        text->SetAlpha(a);
        text->SetText(step.mpHint);
    }
}

void TutorialManager::UpdateClosing() {
    if (mbFadeDone) {
        GameAccess::WriteSpawnPosition(kForestSpawnX, kForestSpawnY);
        if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("ForestFinal.qscene");
    }
    // A fader without a sprite counts as opaque at once, so the tutorial still leaves.
    const SpriteRenderer* fade = GameAccess::FirstSprite(mpFader);
    mbFadeDone = !fade || fade->GetTint()[3] >= 1.0f;
}

} // namespace Quorvane

void Quorvane::RegisterTutorialManager() { BehaviourSystem::RegisterPrototype(new TutorialManager()); }

Quorvane::Behaviour* TutorialManagerClone() { return new Quorvane::TutorialManager(); }
