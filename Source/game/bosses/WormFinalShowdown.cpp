/*
 * Runs the last worm fight as a state machine stepped by FixedUpdate. Stage messages do not act at
 * once but are queued, and the queue is taken when the current pattern can be left. Stages 1 and 4
 * loop through shadow, peek, charge and wait, while stages 2 and 3 alternate between spit and
 * wait. mnCurState says what runs, mnNextState what follows, and mnPhase how far the state has
 * come. A stun freezes the phase, and death leaves the machine for good and leads to the release
 * of the fisherman. Init has to come before all of it.
 */
#include "game/bosses/WormFinalShowdown.h"

#include <algorithm>

#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector4.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "physics/Collider.h"

void Quorvane::RegisterWormFinalShowdown() { BehaviourSystem::RegisterPrototype(new WormFinalShowdown()); }

Quorvane::Behaviour* WormFinalShowdownClone() { return new Quorvane::WormFinalShowdown(); }

namespace Quorvane {

namespace {

void SetFade(SpriteRenderer& sprite, const Math::Vector4& bounds, float ratio, float bloom) {
    sprite.SetOverride<Math::Vector4>("vOverrideUVBounds", bounds);
    sprite.SetOverride<float>("fRatio", ratio);
    sprite.SetOverride<float>("RadialFadeBloom", bloom);
}

} // namespace

WormFinalShowdown::WormFinalShowdown() {
    mHandlers.insert({"Stage", &WormFinalShowdown::Stage});
    mHandlers.insert({"TakeStun", &WormFinalShowdown::TakeStun});
    mHandlers.insert({"WormDied", &WormFinalShowdown::WormDied});
}

MetaData<WormFinalShowdown> WormFinalShowdown::ReflectedFields() {
    using W = WormFinalShowdown;
    return {MakeReflectedField<W>("mfChargeWaitDuration", &W::mfChargeWaitDuration),
            MakeReflectedField<W>("mfSpitWaitDuration", &W::mfSpitWaitDuration),
            MakeReflectedField<W>("mfShadowMoveTime", &W::mfShadowMoveTime),
            MakeReflectedField<W>("mfChargeMoveTime", &W::mfChargeMoveTime),
            MakeReflectedField<W>("mfSpitMoveTime", &W::mfSpitMoveTime),
            MakeReflectedField<W>("mfPeekMoveTime", &W::mfPeekMoveTime),
            MakeReflectedField<W>("mfDeathDuration", &W::mfDeathDuration),
            MakeReflectedField<W>("mfFishermanDelay", &W::mfFishermanDelay),
            MakeReflectedField<W>("mfBloomScale", &W::mfBloomScale)};
}

// Gives the state object that needs Begin and End on a switch. Choose, wait and death give null,
// so FixedUpdate makes no such calls for them.
WormFinalShowdown::InternalState* WormFinalShowdown::StateOf(int32_t state) {
    switch (state) {
    case eState_Shadow: return &mShadow;
    case eState_Peek: return &mPeek;
    case eState_Charge: return &mCharge;
    case eState_Spit: return &mSpit;
    default: return nullptr;
    }
}

// Maps a stage number to the first state of its pattern. Other numbers, among them 0 and the -1
// that stands for no stage, give eState_None.
int32_t WormFinalShowdown::PatternOf(int stage) {
    switch (stage) {
    case 1:
    case 4: return eState_Shadow;
    case 2:
    case 3: return eState_Spit;
    default: return eState_None;
    }
}

void WormFinalShowdown::SetMusicVolume(float volume) {
    if (AudioSource* music = GameAccess::FirstSound(GetOwner())) music->SetVolume(volume);
}

void WormFinalShowdown::Init() {
    mnQueuedStage = -1;
    mnCurStage = -1;
    mfStunTimer = 0.0f;
    mfWaitTimer = 0.0f;
    mnPrevState = mnCurState = mnNextState = eState_Choose;
    mnQueuedState = eState_None;
    mnPhase = ePhase_Entering;
    mnStunnedPhase = ePhase_Entering;
    // Cleared first, so a target that is not found below stays null instead of pointing at an
    // object from an earlier run.
    mCharge.mpTarget = mSpit.mpTarget = mPeek.mpTarget = mDeath.mpTarget = mShadow.mpTarget = nullptr;

    mpBossUI = GameAccess::Find("BossUI");
    mpFisherman = GameAccess::Find("Fisherman");
    const Math::Vector4 whole(0.0f, 0.0f, 1.0f, 1.0f);
    if (GameObject* worm = GameAccess::Find("WormBody")) {
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(worm)) SetFade(*sprite, whole, 0.0f, 1.0f);
        // Four states share the worm's body, and only the shadow has an object of its own. Other
        // methods therefore use mSpit.mpTarget as the worm.
        mCharge.mpTarget = mSpit.mpTarget = mPeek.mpTarget = mDeath.mpTarget = worm;
    }
    mpEncasement = GameAccess::Find("FishEncasement");
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpEncasement)) SetFade(*sprite, whole, 0.0f, 1.0f);
    mShadow.mpTarget = GameAccess::Find("WormShadow");
    GameAccess::SetActive(GameAccess::Find("StunIconUnique"), false);

    // Holds FixedUpdate back until stage 0 has arrived.
    mbNotStarted = true;
    mbFinished = false;
    mbMusicFadeIn = false;
    mfFadeAccumulator = 0.0f;
}

void WormFinalShowdown::Update(float dt) {
    if (!mbMusicFadeIn) return;
    // Up to half volume over one second, then held there.
    mfFadeAccumulator += 0.5f * dt;
    SetMusicVolume(std::min(mfFadeAccumulator, kMusicVolume));
}

void WormFinalShowdown::Stage(bool, const char*, int stage) {
    // The running stage is not queued again, so crossing its area twice does not restart the
    // pattern.
    if (stage == mnCurStage) return;
    if (mbNotStarted) {
        // The fight can be opened by stage 0 only; other stages are dropped until then. If the
        // camera is not found, mbNotStarted stays set and a later stage 0 tries again.
        if (stage != 0) return;
        if (GameObject* camera = GameAccess::Find("CameraAI")) {
            GameAccess::Send(camera, "SetZoom", 2.3f, 2.0f);
            GameAccess::Send(camera, "SetNewTarget", Math::Vector4(-198.16f, -3242.04f, 0.0f, 0.0f));
            mbNotStarted = false;
            mfFadeAccumulator = 0.0f;
            mbMusicFadeIn = true;
        }
        if (AudioSource* music = GameAccess::FirstSound(GetOwner())) music->Play();
        return;
    }
    // An empty queue means that no earlier message is still pending, so the bar is not told to
    // fade in again for each replaced stage.
    if (mnQueuedStage == -1) GameAccess::Send(mpBossUI, "FadeHealth", true);
    const int32_t pattern = PatternOf(stage);
    if (pattern == eState_None) return;
    // A later stage replaces an earlier queued one.
    mnQueuedState = pattern;
    mnQueuedStage = stage;
}

// Writes the tracks of the pattern afresh, which also undoes changes made to them while it ran.
// The tracks of a sweep join up: in stage 1 the shadow ends at x -3000, where the peek starts, and
// the peek ends at -2175, where the charge starts. Stage 4 runs the other way round, at another
// height.
void WormFinalShowdown::SetupStage(int stage) {
    using V = Math::Vector2;
    const auto track = [](InternalState& state, V from, V to, float duration) {
        state.mStart = from;
        state.mEnd = to;
        state.mfDuration = duration;
    };
    switch (stage) {
    case 1:
        track(mShadow, V(3000.0f, -3750.0f), V(-3000.0f, -3750.0f), mfShadowMoveTime);
        track(mPeek, V(-3000.0f, -3750.0f), V(-2175.0f, -3750.0f), mfPeekMoveTime);
        track(mCharge, V(-2175.0f, -3750.0f), V(3000.0f, -3750.0f), mfChargeMoveTime);
        break;
    case 4:
        track(mShadow, V(-3900.0f, -2320.0f), V(3150.0f, -2320.0f), mfShadowMoveTime);
        track(mPeek, V(3150.0f, -2320.0f), V(1780.0f, -2320.0f), mfPeekMoveTime);
        track(mCharge, V(1780.0f, -2320.0f), V(-3900.0f, -2320.0f), mfChargeMoveTime);
        break;
    case 2:
        track(mSpit, V(-1250.0f, -5150.0f), V(-1250.0f, -4385.0f), mfSpitMoveTime);
        mSpit.mbFacing = true;
        mSpit.mfFlightTime = 2.0f;
        mSpit.mfLaunchValue = 1000.0f;
        break;
    case 3:
        track(mSpit, V(1080.0f, -5150.0f), V(1080.0f, -4385.0f), mfSpitMoveTime);
        mSpit.mbFacing = false;
        mSpit.mfFlightTime = 2.0f;
        mSpit.mfLaunchValue = 1200.0f;
        break;
    default:
        break;
    }
    // Also ends the phase of whatever ran before, so callers that need another phase have to set
    // it after this call.
    mnPhase = ePhase_Entering;
    mnCurStage = stage;
}

// Moves the queued pattern into mnNextState; the current state is left for the caller to switch.
// The queue must be full, since its values are used before they are cleared.
void WormFinalShowdown::TakeQueue() {
    mnNextState = mnQueuedState;
    SetupStage(mnQueuedStage);
    mnQueuedState = eState_None;
    mnQueuedStage = -1;
}

void WormFinalShowdown::FixedUpdate(float dt) {
    if (mbNotStarted) return;
    if (mbFinished) {
        // Both objects are needed for the release; without either one nothing more happens.
        if (mpFisherman && mpEncasement) Release(dt);
        return;
    }
    switch (mnCurState) {
    case eState_Choose:
        if (mnQueuedState != eState_None) TakeQueue();
        break;
    case eState_Shadow: RunMoveState(mShadow, eState_Peek, dt); break;
    case eState_Peek: RunMoveState(mPeek, eState_Charge, dt); break;
    case eState_Charge: RunMoveState(mCharge, eState_Wait, dt); break;
    case eState_Spit: RunSpit(dt); break;
    case eState_Wait: RunWait(dt); break;
    case eState_Death: RunDeath(dt); break;
    default: break;
    }
    // Runs after the states, so a stun that ends now lets them act from the next step on. EndStun
    // leaves mnCurState equal to mnNextState, and so the switch below does not run as well.
    if (mnPhase == ePhase_Stunned) RunStun(dt);
    // The wait and the death switch on their own.
    if (mnCurState == eState_Wait || mnCurState == eState_Death || mnCurState == mnNextState) return;
    // The order matters: the old state ends before mnCurState changes, and the phase is reset
    // before the new one begins. A stage taken from the queue in eState_Choose gets here in the
    // same step.
    mnPrevState = mnCurState;
    if (InternalState* leaving = StateOf(mnCurState)) leaving->End();
    mnCurState = mnNextState;
    mnPhase = ePhase_Entering;
    if (InternalState* entering = StateOf(mnCurState)) entering->Begin();
}

// Steps a state through entering, running and leaving, one phase per call at most. It only names
// the follower; FixedUpdate does the switch. While stunned the phase matches no case, so the
// movement stands still.
void WormFinalShowdown::RunMoveState(InternalState& state, int32_t after, float dt) {
    switch (mnPhase) {
    case ePhase_Entering:
        if (state.Enter(dt)) mnPhase = ePhase_Running;
        break;
    case ePhase_Running:
        if (state.Update(dt)) mnPhase = ePhase_Leaving;
        break;
    case ePhase_Leaving:
        if (state.Exit(dt)) mnNextState = after;
        break;
    default:
        break;
    }
}

// Like RunMoveState, but the running phase jumps into the wait by itself, and the leaving phase is
// reached only from RunWait or EndStun.
void WormFinalShowdown::RunSpit(float dt) {
    switch (mnPhase) {
    case ePhase_Entering:
        if (!mSpit.Enter(dt)) break;
        mSpit.mfTimer = mSpit.mfDuration;
        mnPhase = ePhase_Running;
        break;
    case ePhase_Running:
        if (!mSpit.Update(dt)) break;
        // Straight into the wait, without End or Begin.
        mfWaitTimer = 0.0f;
        mnPrevState = eState_Spit;
        // Both are set together, so RunWait sees mnNextState as eState_Wait and knows that the
        // follower is still to be chosen.
        mnNextState = mnCurState = eState_Wait;
        break;
    case ePhase_Leaving: {
        if (!mSpit.Exit(dt)) break;
        // With nothing queued (a stun ran out) the current stage's pattern goes on.
        const bool bQueued = mnQueuedState != eState_None;
        // Example: in stage 2 with an empty queue the worm comes up to spit again, while a queued
        // stage 4 leads to the shadow.
        const int32_t pattern = PatternOf(mnCurStage);
        mnNextState = bQueued ? mnQueuedState : (pattern == eState_None ? eState_Choose : pattern);
        const int stage = bQueued ? mnQueuedStage : mnCurStage;
        mSpit.mfTimer = 0.0f;
        SetupStage(stage);
        mnQueuedState = eState_None;
        mnQueuedStage = -1;
        mnPhase = ePhase_Entering;
        // Needed for a spit that follows a spit: mnCurState and mnNextState are then equal, and
        // FixedUpdate calls no Begin. The new track has to be set up before it.
        mSpit.Begin();
        GameAccess::StopSound(mSpit.mpTarget);
        break;
    }
    default:
        break;
    }
}

// Waits for a time that depends on what came before, then chooses what follows. After a charge the
// worm waits twice: the first round picks the next state and sets mnPrevState to eState_Wait, and
// the second lasts 1 second. With mfChargeWaitDuration at 2 the next sweep begins after about 3
// seconds.
void WormFinalShowdown::RunWait(float dt) {
    if (mnPhase == ePhase_Stunned) return;
    mfWaitDuration = mnPrevState == eState_Charge ? mfChargeWaitDuration
                     : mnPrevState == eState_Spit ? mfSpitWaitDuration
                                                   : 1.0f;
    mfWaitTimer += dt;
    if (mfWaitTimer < mfWaitDuration) return;
    // The follower was picked in an earlier round. Going back to eState_Choose makes mnCurState
    // differ from mnNextState, so FixedUpdate switches to it in this same step.
    if (mnNextState != eState_Wait) {
        mnCurState = eState_Choose;
        mfWaitTimer = 0.0f;
        return;
    }
    if (mnPrevState == eState_Charge) {
        if (mnQueuedState != eState_None)
            TakeQueue();
        else
            mnNextState = eState_Shadow;
    } else if (mnPrevState == eState_Spit) {
        // Set as a pair so that FixedUpdate sees no switch and keeps the phase chosen below.
        mnNextState = mnCurState = eState_Spit;
        if (mnQueuedState != eState_None) {
            // The worm sinks, a little deeper than it rose.
            mSpit.mfTimer = mSpit.mfDuration;
            mnPhase = ePhase_Leaving;
            // In stage 2 this takes the low end from -5150 to -5350. SetupStage puts it back or
            // replaces it once the worm is down, so the shift does not add up.
            mSpit.mStart.y -= 200.0f;
            GameAccess::PlaySound(mSpit.mpTarget, "Worm_SlidingIn.wav", 0.5f);
        } else {
            mnPhase = ePhase_Running;
            mSpit.mfTimer = 0.0f;
            // The worm is already up, so only the spit itself is made ready again and the rise is
            // left out.
            mSpit.mbSpitDone = false;
            GameAccess::StartAnimation(GameAccess::FirstSprite(mSpit.mpTarget), "Spit",
                                       InternalState::kSecondsPerFrame);
            GameAccess::PlaySound(mSpit.mpTarget, "WormBoss_SpitLower.wav", 0.5f);
        }
    } else {
        mnCurState = eState_Choose;
    }
    mnPrevState = eState_Wait;
    mfWaitTimer = 0.0f;
}

// Steps mDeath through its phases and then opens the portal. FixedUpdate never switches out of
// eState_Death, so the fight ends here.
void WormFinalShowdown::RunDeath(float dt) {
    switch (mnPhase) {
    case ePhase_Entering:
        if (mDeath.Enter(dt)) mnPhase = ePhase_Running;
        break;
    case ePhase_Running:
        if (mDeath.Update(dt)) {
            mnPhase = ePhase_Leaving;
            if (AudioSource* music = GameAccess::FirstSound(GetOwner())) music->Stop();
        } else {
            SetMusicVolume(std::clamp(kMusicVolume - kMusicVolume * mDeath.Ratio(), 0.0f, 3.0f));
        }
        break;
    case ePhase_Leaving:
        if (!mDeath.Exit(dt)) break;
        mbFinished = true;
        GameAccess::SetActive(GameAccess::Find("EndWormPortal"), true);
        // The same timer now counts the delay of Release and must start from 0.
        mfWaitTimer = 0.0f;
        break;
    default:
        break;
    }
}

void WormFinalShowdown::RunStun(float dt) {
    mfStunTimer -= dt;
    if (mfStunTimer <= 0.0f) EndStun();
}

// Hides the stun icon, makes the worm hostile again and picks a clean way back into the pattern of
// the current stage, as the frozen phase itself is not resumed.
void WormFinalShowdown::EndStun() {
    if (GameObject* icon = GameAccess::Find("StunIconUnique")) {
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(icon)) {
            sprite->SetActive(false);
            sprite->Stop();
        }
        GameAccess::StopSound(icon);
    }
    GameObject* worm = mSpit.mpTarget;
    GameAccess::Send(worm, "ToggleHostility", true);
    switch (PatternOf(mnCurStage)) {
    case eState_Shadow:
        // A shadow stage starts its pattern again at the sweep, from fresh positions.
        mnPrevState = mnCurState;
        if (InternalState* leaving = StateOf(mnCurState)) leaving->End();
        // Has to come before Begin, and the phase is set again to make the entry explicit.
        SetupStage(mnCurStage);
        mnCurState = mnNextState = eState_Shadow;
        mnPhase = ePhase_Entering;
        mShadow.Begin();
        break;
    case eState_Spit:
        // The worm sinks from where it stands: from the top when it was spitting or
        // waiting after a spit (the timer may have been reset for the next spit).
        if ((mnCurState == eState_Spit && mnStunnedPhase == ePhase_Running) ||
            (mnCurState == eState_Wait && mnPrevState == eState_Spit))
            mSpit.mfTimer = mSpit.mfDuration;
        GameAccess::StartAnimation(GameAccess::FirstSprite(worm), "SpitEnd", InternalState::kSecondsPerFrame);
        mnNextState = mnCurState = eState_Spit;
        // RunSpit carries on from here: when the worm is down, it takes the queued stage or
        // repeats the current one. A worm stunned halfway up keeps its timer and sinks from there.
        mnPhase = ePhase_Leaving;
        GameAccess::PlaySound(worm, "Worm_SlidingIn.wav", 0.5f);
        break;
    default:
        // No stage yet: back to waiting for one.
        mnNextState = mnCurState = eState_Choose;
        mnPhase = ePhase_Entering;
        break;
    }
}

void WormFinalShowdown::TakeStun(float seconds) {
    // A charge cannot be interrupted, and a dying worm must not leave its state.
    if (mnCurState == eState_Charge || mnCurState == eState_Death) return;
    // A second stun while the first lasts only sets the timer anew. Saving the phase again would
    // store ePhase_Stunned and lose the one that EndStun asks for.
    if (mnPhase != ePhase_Stunned) mnStunnedPhase = mnPhase;
    mnPhase = ePhase_Stunned;
    mfStunTimer = seconds;
    GameObject* worm = mSpit.mpTarget;
    GameAccess::Send(worm, "ToggleHostility", false);
    if (GameObject* icon = GameAccess::Find("StunIconUnique")) {
        icon->SetActive(true);
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(icon)) {
            sprite->SetActive(true);
            sprite->Stop();
            // Sheet 1 only when the renderer has one.
            if (sprite->GetAnimationsSize() > 1) sprite->SetAnimation(1u);
            sprite->Play();
        }
        if (AudioSource* source = GameAccess::FirstSound(icon)) source->Play();
    }
    GameAccess::StartAnimation(GameAccess::FirstSprite(worm), "Stunned", 0.12f);
}

// Cuts into whatever state is running, without its End. Duration and bloom are copied first, so
// they are in place when Begin runs.
void WormFinalShowdown::WormDied() {
    mDeath.mfDeathDuration = mfDeathDuration;
    mDeath.mfBloomScale = mfBloomScale;
    mnCurState = eState_Death;
    mDeath.Begin();
    mnPhase = ePhase_Entering;
    GameAccess::StopSound(mShadow.mpTarget);
    GameObject* worm = mSpit.mpTarget;
    GameAccess::StopSound(worm);
    GameAccess::SetActive(worm ? worm->GetComponent<Collider>() : nullptr, false);
    GameAccess::Send(mpBossUI, "FadeHealth", false);
}

// Called on each step after the death until the delay is over; fades the encasement first and then
// breaks it in one go.
void WormFinalShowdown::Release(float dt) {
    mfWaitTimer += dt;
    const float ratio = DurationRatio::Of(mfWaitTimer, mfFishermanDelay);
    SpriteRenderer* sprite = GameAccess::FirstSprite(mpEncasement);
    // The bloom grows from 1, the value set in Init: with mfBloomScale at 4 and half the delay
    // gone it is 0.5 * 4 + 1 = 3.
    if (sprite) SetFade(*sprite, sprite->GetUVBounds(), ratio, ratio * mfBloomScale + 1.0f);
    if (ratio < 1.0f) return;
    for (Transform* child : mpEncasement->GetTransform().GetAllChild()) {
        GameObject* part = child ? child->GetOwner() : nullptr;
        if (ParticleEmitter* emitter = part ? part->GetComponent<ParticleEmitter>() : nullptr) emitter->SetActive(true);
    }
    GameAccess::StartAnimation(GameAccess::FirstSprite(mpEncasement), "Broken");
    if (sprite) {
        // Takes the fade back to its values from Init, or the "Broken" animation would be drawn
        // fully faded.
        sprite->SetOverride<float>("fRatio", 0.0f);
        sprite->SetOverride<float>("RadialFadeBloom", 1.0f);
    }
    GameAccess::StartAnimation(GameAccess::FirstSprite(mpFisherman), "Freed");
    // Ends every further step.
    mbNotStarted = true;
}

} // namespace Quorvane
