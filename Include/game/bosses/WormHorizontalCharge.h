// The worm's charging runs: stage relays below this object pick one of five tracks
// on the level's floors; the cycle then repeats for ever: pre-wait, the shadow's
// sweep ("Move" to "WormShadow"), the worm ("Worm") coming out of its hole, the
// build-up and the charge across, its collider on only while it charges. A stage
// entered during a cycle is queued and set up when the charge has covered its
// distance. A move-out of 0 s or less is over at once. The BehaviourSystem owns
// every instance; it is registered, stored in scene files and cloned under its class
// name "WormHorizontalCharge".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class WormHorizontalCharge : public GameBehaviour<WormHorizontalCharge, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormHorizontalCharge";

    enum ePhase : int32_t {
        ePhase_Waiting = 0,
        ePhase_PreWait = 1,
        ePhase_ShadowSweep = 2,
        ePhase_ComingOut = 3,
        ePhase_BuildUp = 4,
        ePhase_Charge = 5,
    };

    struct Track {
        Math::Vector2 mShadowStart{};
        Math::Vector2 mShadowEnd{};
        Math::Vector2 mHole{};
        Math::Vector2 mEmerge{};
        float mfDistance = 0.0f;
        Math::Vector2 mDirection{};
    };

    WormHorizontalCharge();
    WormHorizontalCharge(const WormHorizontalCharge& other) = default;
    WormHorizontalCharge& operator=(const WormHorizontalCharge&) = delete;

    void Init() override;
    void Update(float dt) override;

    static MetaData<WormHorizontalCharge> ReflectedFields();

    // ---- message handlers ----
    void Stage(bool entered, const char* tag, int stage);

    // The fixed track of stages 1 to 5.
    static Track TrackOf(int stage);

    int32_t GetPhase() const { return mnPhase; }
    int32_t GetQueuedStage() const { return mnQueued; }
    const Track& GetTrack() const { return mTrack; }

    float mfChargeInterval = 1.0f;
    float mfChargeSpeed = 1.0f;
    float mfShadowMoveDuration = 1.0f;
    float mfHoleMoveOutDuration = 1.0f;

private:
    void SetupStage(int stage);

    Track mTrack{};
    GameObject* mpWorm = nullptr;
    GameObject* mpShadow = nullptr;
    int32_t mnPhase = ePhase_Waiting;
    float mfTimer = 0.0f;
    float mfPreWait = 0.0f;
    int32_t mnQueued = -1;
};

} // namespace Quorvane

// Exported under its plain name: a default WormHorizontalCharge made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormHorizontalChargeClone();
