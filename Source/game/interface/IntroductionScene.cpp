#include "game/interface/IntroductionScene.h"

#include <algorithm>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/InputManager.h"

namespace Quorvane {

namespace {

// Where the tutorial starts, world units.
constexpr float kTutorialSpawnX = 2500.0f;
constexpr float kTutorialSpawnY = -1615.0f;

void AddAlpha(GameObject* object, float delta) {
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(object)) sprite->SetAlpha(sprite->GetTint()[3] + delta);
}

} // namespace

MetaData<IntroductionScene> IntroductionScene::ReflectedFields() {
    using I = IntroductionScene;
    return {MakeReflectedField<I>("mfStartDelay", &I::mfStartDelay),
            MakeReflectedField<I>("mfTransitionSpeed", &I::mfTransitionSpeed),
            MakeReflectedField<I>("mfFrameDuration", &I::mfFrameDuration),
            MakeReflectedField<I>("mfCounter", &I::mfCounter),
            MakeReflectedField<I>("mbFadeOut", &I::mbFadeOut),
            MakeReflectedField<I>("mbFadeIn", &I::mbFadeIn),
            MakeReflectedField<I>("mfSkipThresh", &I::mfSkipThresh),
            MakeReflectedField<I>("mfSkipHeld", &I::mfSkipHeld),
            MakeReflectedField<I>("mfSkipFade", &I::mfSkipFade),
            MakeReflectedField<I>("mfSkipFadeCounter", &I::mfSkipFadeCounter),
            MakeReflectedField<I>("mnStage", &I::mnStage)};
}

void IntroductionScene::Awake() {
    mbSkipStarted = mbSkipDone = false;
    mfSkipFadeCounter = mfSkipHeld = mfCounter = 0.0f;
    mbFadeOut = mbFadeIn = false;
    mpHoldSkipRing = mpHoldSkip = nullptr;
}

void IntroductionScene::Init() {
    mpHoldSkip = GameAccess::Find("HoldSkip");
    mpHoldSkipRing = GameAccess::Find("HoldSkipRing");
    const ShaderSystem* shaders = GameAccess::Shaders();
    Shader* loading = shaders ? shaders->GetShader("Loading") : nullptr;
    if (SpriteRenderer* ring = GameAccess::FirstSprite(mpHoldSkipRing); ring && loading) {
        ring->SetShader(loading);
        ring->SetOverride<float>("fRatio", 1.0f);
    }
    mfSkipFadeCounter = 0.0f;
    mnStage = kStageWaiting;
    mbSkipStarted = mbSkipDone = false;
    mbFadeOut = mbFadeIn = false;
    mfSkipHeld = mfCounter = 0.0f;
    if (SpriteRenderer* own = GameAccess::FirstSprite(GetOwner())) own->SetAlpha(0.0f);
}

void IntroductionScene::Update(float dt) {
    if (mpHoldSkip && mpHoldSkipRing && !mbSkipDone) UpdateSkipPrompt(dt);

    if (mfStartDelay > 0.0f) {
        mfStartDelay -= dt;
        return;
    }

    switch (mnStage) {
    case kStageWaiting: {
        const VideoRenderer* video = GetOwner() ? GetOwner()->GetComponent<VideoRenderer>() : nullptr;
        if (video && video->GetState() == VideoRenderer::eState_Done) mnStage = kStageClosing;
        break;
    }
    case kStageSkipped:
        if (SpriteRenderer* ring = GameAccess::FirstSprite(mpHoldSkipRing))
            ring->SetColor(Math::Vector4(0.0f, 1.0f, 0.0f, 0.0f));
        mnStage = kStageClosing;
        break;
    case kStageClosing:
        UpdateClosing(dt);
        break;
    default:
        break;
    }
}

void IntroductionScene::UpdateSkipPrompt(float dt) {
    SpriteRenderer* ring = GameAccess::FirstSprite(mpHoldSkipRing);
    if (!mbSkipStarted && mnStage < kStageClosing) {
        const InputManager* input = GameAccess::Input();
        if (input && input->GetButton("Jump", false)) {
            mfSkipHeld = std::min(mfSkipThresh, mfSkipHeld + dt);
            mfSkipFadeCounter = 0.0f;
        } else {
            mfSkipHeld = std::max(0.0f, mfSkipHeld - dt);
            mfSkipFadeCounter = std::min(mfSkipFade, mfSkipFadeCounter + dt);
        }
        if (ring) ring->SetOverride<float>("fRatio", 1.0f - DurationRatio::Clamped(mfSkipHeld, mfSkipThresh));
        if (mfSkipHeld >= mfSkipThresh) {
            mbSkipStarted = mbSkipDone = true;
            mnStage = kStageSkipped;
            mfCounter = 0.0f;
            mfStartDelay = 0.0f;
        }
    }
    if (SpriteRenderer* hint = GameAccess::FirstSprite(mpHoldSkip))
        hint->SetAlpha(1.0f - DurationRatio::Clamped(mfSkipFadeCounter, mfSkipThresh));
}

void IntroductionScene::UpdateClosing(float dt) {
    mfCounter += dt;
    if (mfCounter <= mfFrameDuration) return;
    const float t = mfCounter - mfFrameDuration;
    const float half = 0.5f * mfTransitionSpeed;
    const float progress = DurationRatio::Of(t, half);
    // The overlay shows at once when the transition starts and clears over it.
    if (SpriteRenderer* own = GameAccess::FirstSprite(GetOwner())) own->SetAlpha(1.0f - progress);
    AddAlpha(mpHoldSkipRing, -progress);
    AddAlpha(mpHoldSkip, -progress);
    if (t <= half) return;
    GameAccess::WriteSpawnPosition(kTutorialSpawnX, kTutorialSpawnY);
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("Tutorial.qscene");
}

} // namespace Quorvane

void Quorvane::RegisterIntroductionScene() { BehaviourSystem::RegisterPrototype(new IntroductionScene()); }

Quorvane::Behaviour* IntroductionSceneClone() { return new Quorvane::IntroductionScene(); }
