// The final fight against the worm, on the arena's controller "WormController"
// (with the fight music on its AudioSource). Stage relays report the hero's way
// through the arena as stages 0 to 4: 0 starts the fight, 1 and 4 repeat shadow
// sweep, peek and charge on two floors, 2 and 3 make the worm rise and spit from two
// spots. A hand-written machine runs five state objects held by value: charge, spit,
// peek and death move "WormBody", the shadow "WormShadow" (shadow, peek and charge
// are the one move state, each with its own data). Stuns from the vines
// interrupt all but the charge and the death; "WormDied" fades the worm out, opens
// "EndWormPortal" and frees "Fisherman" from "FishEncasement". A stun ending with
// nothing queued picks up its own stage again; in a shadow stage it restarts at the
// sweep. The BehaviourSystem owns every instance; it is registered, stored in scene
// files and cloned under its class name "WormFinalShowdown".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "game/bosses/WormFinalShowdownDeathState.h"
#include "game/bosses/WormFinalShowdownInternalState.h"
#include "game/bosses/WormFinalShowdownMoveState.h"
#include "game/bosses/WormFinalShowdownSpitState.h"

namespace Quorvane {

class WormFinalShowdown : public GameBehaviour<WormFinalShowdown, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormFinalShowdown";

    using InternalState = WormFinalShowdownInternalState;
    using MoveState = WormFinalShowdownMoveState;
    using ChargeState = WormFinalShowdownChargeState;
    using SpitState = WormFinalShowdownSpitState;
    using ShadowState = WormFinalShowdownShadowState;
    using PeekState = WormFinalShowdownPeekState;
    using DeathState = WormFinalShowdownDeathState;

    // The machine's states; eState_None marks an empty queue.
    enum eState : int32_t {
        eState_Choose = 0,
        eState_Shadow = 1,
        eState_Peek = 2,
        eState_Charge = 3,
        eState_Spit = 4,
        eState_Wait = 5,
        eState_Death = 6,
        eState_None = 7,
    };
    // The sub-phase of the current state.
    enum ePhase : int32_t {
        ePhase_Entering = 0,
        ePhase_Running = 1,
        ePhase_Leaving = 2,
        ePhase_Stunned = 3,
    };

    static constexpr float kMusicVolume = 0.5f;

    WormFinalShowdown();
    WormFinalShowdown(const WormFinalShowdown& other) = default;
    WormFinalShowdown& operator=(const WormFinalShowdown&) = delete;

    void Init() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

    static MetaData<WormFinalShowdown> ReflectedFields();

    // ---- message handlers ----
    void Stage(bool entered, const char* tag, int stage);
    void TakeStun(float seconds);
    void WormDied();

    // Writes the positions and times of stage 1 to 4 into the state objects (any
    // other number changes none), then sub-phase entering and the current stage.
    void SetupStage(int stage);

    // ---- what the machine stands at ----
    int32_t GetPreviousState() const { return mnPrevState; }
    int32_t GetCurrentState() const { return mnCurState; }
    int32_t GetNextState() const { return mnNextState; }
    int32_t GetQueuedState() const { return mnQueuedState; }
    int32_t GetPhase() const { return mnPhase; }
    int32_t GetQueuedStage() const { return mnQueuedStage; }
    int32_t GetCurrentStage() const { return mnCurStage; }
    bool HasStarted() const { return !mbNotStarted; }
    bool IsFinished() const { return mbFinished; }
    const ChargeState& GetCharge() const { return mCharge; }
    const SpitState& GetSpit() const { return mSpit; }
    const ShadowState& GetShadow() const { return mShadow; }
    const PeekState& GetPeek() const { return mPeek; }
    const DeathState& GetDeath() const { return mDeath; }

    float mfChargeWaitDuration = 1.0f;
    float mfSpitWaitDuration = 1.0f;
    float mfShadowMoveTime = 1.5f;
    float mfChargeMoveTime = 2.0f;
    float mfSpitMoveTime = 1.0f;
    float mfPeekMoveTime = 1.0f;
    float mfDeathDuration = 1.0f;
    float mfFishermanDelay = 1.0f;
    float mfBloomScale = 1.0f;

private:
    // The state object of states 1 to 4; null for the others.
    InternalState* StateOf(int32_t state);
    // The state an accepted stage queues: 1 for stages 1 and 4, 4 for 2 and 3,
    // eState_None for any other.
    static int32_t PatternOf(int stage);
    void RunMoveState(InternalState& state, int32_t after, float dt);
    void RunSpit(float dt);
    void RunWait(float dt);
    void RunDeath(float dt);
    void RunStun(float dt);
    void EndStun();
    void Release(float dt);
    // The queued state and stage become next and set up; the queue is emptied.
    void TakeQueue();
    void SetMusicVolume(float volume);

    int32_t mnPrevState = eState_Choose;
    int32_t mnCurState = eState_Choose;
    int32_t mnNextState = eState_Choose;
    int32_t mnQueuedState = eState_None;
    int32_t mnPhase = ePhase_Entering;
    // The sub-phase a stun interrupted (kept over a second stun).
    int32_t mnStunnedPhase = ePhase_Entering;
    int32_t mnQueuedStage = -1;
    int32_t mnCurStage = -1;
    float mfWaitTimer = 0.0f;
    float mfWaitDuration = 1.0f;
    float mfStunTimer = 0.0f;
    bool mbNotStarted = true;
    bool mbFinished = false;
    bool mbMusicFadeIn = false;
    float mfFadeAccumulator = 0.0f;
    GameObject* mpBossUI = nullptr;
    GameObject* mpFisherman = nullptr;
    GameObject* mpEncasement = nullptr;

    ChargeState mCharge;
    SpitState mSpit;
    ShadowState mShadow;
    PeekState mPeek;
    DeathState mDeath;
};

} // namespace Quorvane

// Exported under its plain name: a default WormFinalShowdown made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormFinalShowdownClone();
