// The introduction cut-scene ("IntroCutScene"): waits for its object's video to end,
// or for the player to hold "Jump" until the ring "HoldSkipRing" fills (the hint
// "HoldSkip" shows while held), then runs a short closing transition on its own
// sprite, hands the tutorial's start position to the save sheet and loads
// "Tutorial.qscene". The BehaviourSystem owns every instance; it is registered,
// stored in scene files and cloned under its class name "IntroductionScene".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IntroductionScene : public GameBehaviour<IntroductionScene> {
public:
    static constexpr const char kBehaviourName[] = "IntroductionScene";

    // Stage numbers of mnStage.
    static constexpr int kStageWaiting = 0;
    static constexpr int kStageClosing = 6;
    static constexpr int kStageSkipped = 7;

    static MetaData<IntroductionScene> ReflectedFields();

    void Awake() override;
    // Finds the prompt objects, puts the shader "Loading" on the ring ("fRatio" 1),
    // hides the own sprite and starts at stage 0.
    void Init() override;
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // Reflected, in their stored order. Times in seconds.
    float mfStartDelay = 1.0f;
    // The closing transition lasts half of this.
    float mfTransitionSpeed = 1.0f;
    // From the video's end (or the skip) to the transition.
    float mfFrameDuration = 1.0f;
    float mfCounter = 0.0f;
    bool mbFadeOut = false;
    bool mbFadeIn = false;
    // How long "Jump" must be held; also the divisor of the hint's fade.
    float mfSkipThresh = 1.0f;
    float mfSkipHeld = 0.0f;
    // The cap of mfSkipFadeCounter.
    float mfSkipFade = 0.0f;
    float mfSkipFadeCounter = 0.0f;
    int mnStage = kStageWaiting;

    // Run-time state: both flags turn on together when the hold completes.
    bool mbSkipStarted = false;
    bool mbSkipDone = false;
    // Not owned: found in the scene at Init.
    GameObject* mpHoldSkipRing = nullptr;
    GameObject* mpHoldSkip = nullptr;

private:
    void UpdateSkipPrompt(float dt);
    void UpdateClosing(float dt);
};

} // namespace Quorvane

// Exported under its plain name: a default IntroductionScene made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IntroductionSceneClone();
