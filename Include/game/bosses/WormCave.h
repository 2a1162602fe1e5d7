// The first encounter with the worm, in the cave: stage 1 (a relay under the worm)
// slides the worm out of its hole, plays the "ZupIntro" video and bites; stage 2
// builds up a charge and chases the hero until a "WormStopper". Touching the worm's
// trigger during the chase kills the hero. It owns the worm's hit points for the
// whole boss: reset to the maximum in the application-data sheet on Init and lowered
// there on every hit (no lower bound: the cave has no death). Without an intro video
// the worm goes on to the bite after the slide. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class name
// "WormCave".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormCave : public GameBehaviour<WormCave, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormCave";

    enum ePhase : int32_t {
        ePhase_Waiting = 0,
        ePhase_SlideOut = 1,
        ePhase_Bite = 2,
        ePhase_ChargeTransition = 3,
        ePhase_ChargeBuildup = 4,
        ePhase_Chase = 5,
        ePhase_Retreat = 6,
        ePhase_Stopped = 7,
    };

    WormCave();
    WormCave(const WormCave& other) = default;
    WormCave& operator=(const WormCave&) = delete;

    void Init() override;
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerStay(GameObject* other) override;

    static MetaData<WormCave> ReflectedFields();

    // ---- message handlers ----
    void Stage(bool entered, const char* tag, int stage);
    void TakeDamage(float damage);

    int32_t GetPhase() const { return mnPhase; }
    // Current over maximum; 0 when the maximum is 0 or less.
    float HealthFraction() const;

    float mfBiteTransitionDuration = 10.0f;
    float mfChargeTransitionDuration = 10.0f;
    float mfRoarOutToX = -658.0f;
    float mfAccDt = 0.0f;
    float mfChaseSpeed = 0.0f;
    float mfRetreatDur = 1.0f;
    float mfWormMaxHealth = 200.0f;
    float mfWormCurHealth = 0.0f;
    float mfDelayBGM = 1.0f;

private:
    void UpdateSlideOut(float dt);
    void UpdateBite();
    void StartBite();
    void StageSounds(bool growl);
    void SetX(float x);
    float GetX() const;

    int32_t mnPhase = ePhase_Waiting;
    bool mbStage1 = false;
    bool mbStage2 = false;
    bool mbVideoStarted = false;
    float mfStartX = 0.0f;
    float mfBiteFrameTime = 0.1f;
    GameObject* mpBiteTrigger = nullptr;
    GameObject* mpIntro = nullptr;
    GameObject* mpAudio1 = nullptr;
    GameObject* mpAudio2 = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default WormCave made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormCaveClone();
