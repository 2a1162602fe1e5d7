/*
 * Runs the worm's repeated horizontal charges as a phase machine. A Stage message picks a track,
 * and Update then goes through a wait, a shadow sweep, the worm coming out of its hole, a build-up
 * and the charge itself. The phases share mfTimer, which is reset as each timed phase begins.
 * After a charge the cycle starts again on the same track, or on a stage that was queued
 * meanwhile, so a track never changes in mid-charge.
 */
#include "game/bosses/WormHorizontalCharge.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Vector4.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "physics/Collider.h"

void Quorvane::RegisterWormHorizontalCharge() { BehaviourSystem::RegisterPrototype(new WormHorizontalCharge()); }

Quorvane::Behaviour* WormHorizontalChargeClone() { return new Quorvane::WormHorizontalCharge(); }

namespace Quorvane {

WormHorizontalCharge::WormHorizontalCharge() { mHandlers.insert({"Stage", &WormHorizontalCharge::Stage}); }

MetaData<WormHorizontalCharge> WormHorizontalCharge::ReflectedFields() {
    using W = WormHorizontalCharge;
    return {MakeReflectedField<W>("mfChargeInterval", &W::mfChargeInterval),
            MakeReflectedField<W>("mfChargeSpeed", &W::mfChargeSpeed),
            MakeReflectedField<W>("mfShadowMoveDuration", &W::mfShadowMoveDuration),
            MakeReflectedField<W>("mfHoleMoveOutDuration", &W::mfHoleMoveOutDuration)};
}

// Gives the shadow's path, the hole, the point where the worm is fully out, the charge distance
// and its direction. The shadow sweeps opposite to the charge: in stage 1 it goes from x 4000 to
// -5500, and the worm then charges right from -3400. An unknown stage gives an empty track, so
// Stage filters the number first.
WormHorizontalCharge::Track WormHorizontalCharge::TrackOf(int stage) {
    using V = Math::Vector2;
    switch (stage) {
    case 1: return {V(4000.0f, -1852.14f), V(-5500.0f, -1852.14f), V(-4000.0f, -1852.14f), V(-3400.0f, -1852.14f), 8000.0f, V(1.0f, 0.0f)};
    case 2: return {V(-5500.0f, -3550.0f), V(4000.0f, -3550.0f), V(2400.0f, -3550.0f), V(1800.0f, -3550.0f), 7000.0f, V(-1.0f, 0.0f)};
    case 3: return {V(4000.0f, -5640.0f), V(-5500.0f, -5640.0f), V(-2800.0f, -5640.0f), V(-2400.0f, -5640.0f), 6000.0f, V(1.0f, 0.0f)};
    case 4: return {V(-5500.0f, -2315.0f), V(4000.0f, -2315.0f), V(2040.0f, -2315.0f), V(1840.0f, -2315.0f), 7000.0f, V(-1.0f, 0.0f)};
    case 5: return {V(3500.0f, -4200.0f), V(-3400.0f, -4200.0f), V(-2400.0f, -4200.0f), V(-2200.0f, -4200.0f), 7000.0f, V(1.0f, 0.0f)};
    default: return {};
    }
}

void WormHorizontalCharge::Init() {
    mpWorm = GameAccess::Find("Worm");
    mpShadow = GameAccess::Find("WormShadow");
    mnPhase = ePhase_Waiting;
    // The sweep is part of the interval: an interval of 10 s with a 3 s sweep leaves 7 s of
    // waiting. Computed once here, so later changes to either field don't reach it. A negative
    // result starts the sweep on the first update.
    mfPreWait = mfChargeInterval - mfShadowMoveDuration;
    mnQueued = -1;
    // The collider stays off outside the charge phase, so the worm can't hit anything while it
    // emerges or builds up.
    GameAccess::SetActive(mpWorm ? mpWorm->GetComponent<Collider>() : nullptr, false);
}

// Only entering counts. The first stage starts at once; later ones wait for the running cycle to
// end, and as there is one slot, a newer stage replaces the one waiting.
void WormHorizontalCharge::Stage(bool entered, const char*, int stage) {
    if (!entered || stage < 1 || stage > 5) return;
    if (mnPhase == ePhase_Waiting)
        SetupStage(stage);
    else
        mnQueued = stage;
}

// Runs for a newly chosen stage, not when a track repeats, so the UI and camera messages go out
// once per setup.
void WormHorizontalCharge::SetupStage(int stage) {
    mTrack = TrackOf(stage);
    mfTimer = 0.0f;
    mnPhase = ePhase_PreWait;
    if (stage == 4) GameAccess::SendTo("BossUI", "FadeHealth", true);
    if (stage == 1 || stage == 4) GameAccess::SendTo("CameraAI", "SetZoom", 1.4f, 1.2f);
}

void WormHorizontalCharge::Update(float dt) {
    switch (mnPhase) {
    case ePhase_PreWait:
        mfTimer += dt;
        if (mfTimer >= mfPreWait) {
            mnPhase = ePhase_ShadowSweep;
            mfTimer = 0.0f;
            // The shadow gets the same duration that the next phase waits for. Nothing reports
            // back when it arrives, so the two must stay equal.
            GameAccess::Send(mpShadow, "Move", mTrack.mShadowStart, mTrack.mShadowEnd, mfShadowMoveDuration);
            GameAccess::PlaySound(mpShadow, "SFX_WormMovingBackground.wav", 3.0f);
        }
        break;
    case ePhase_ShadowSweep:
        mfTimer += dt;
        if (mfTimer < mfShadowMoveDuration) break;
        mfTimer = 0.0f;
        mnPhase = ePhase_ComingOut;
        if (mpWorm) {
            GameAccess::PlaceAt(*mpWorm, mTrack.mHole.x, mTrack.mHole.y);
            Math::Vector4 scale = mpWorm->GetTransform().GetGlobalScale();
            // The size is taken without its sign, so the direction alone decides the facing,
            // whichever way the last charge left the worm.
            const float size = scale[0] < 0.0f ? -scale[0] : scale[0];
            scale[0] = mTrack.mDirection.x < 0.0f ? -size : size;
            mpWorm->GetTransform().SetGlobalScale(scale);
            GameAccess::StartAnimation(GameAccess::FirstSprite(mpWorm), "Wait", std::nullopt, false);
            GameAccess::PlaySound(mpWorm, "SFX_WormGrowling.wav", 0.5f);
            GameAccess::PlaySound(GetOwner(), "Worm_SlidingIn.wav", 0.1f);
        }
        GameAccess::StopSound(mpShadow);
        break;
    case ePhase_ComingOut: {
        mfTimer += dt;
        if (!mpWorm) break;
        // A move-out of 0 s or less is done at once.
        const float ratio = mfHoleMoveOutDuration > 0.0f ? mfTimer / mfHoleMoveOutDuration : 1.0f;
        // Halfway through stage 1 the worm is at x -3700, between -4000 and -3400. The ratio is
        // not clamped, so the last step may go slightly past mEmerge.
        GameAccess::PlaceAt(*mpWorm, mTrack.mHole.x + (mTrack.mEmerge.x - mTrack.mHole.x) * ratio,
                            mTrack.mHole.y + (mTrack.mEmerge.y - mTrack.mHole.y) * ratio);
        if (ratio >= 1.0f) {
            GameAccess::StartAnimation(GameAccess::FirstSprite(mpWorm), "PreCharge", 0.1f, false);
            mfTimer = 0.0f;
            mnPhase = ePhase_BuildUp;
            GameAccess::PlaySound(mpWorm, "SFX_WormGrowling.wav", 0.7f);
            GameAccess::StopSound(GetOwner());
        }
        break;
    }
    case ePhase_BuildUp: {
        SpriteRenderer* sprite = GameAccess::FirstSprite(mpWorm);
        // The end of "PreCharge" starts the charge. Without a worm or a sprite the machine stays
        // in this phase.
        if (!mpWorm || !sprite || sprite->IsPlaying()) break;
        GameAccess::StartAnimation(sprite, "Charge", 0.07f, false);
        mfTimer = 0.0f;
        mnPhase = ePhase_Charge;
        GameAccess::SetActive(mpWorm ? mpWorm->GetComponent<Collider>() : nullptr, true);
        GameAccess::SendTo("Main Camera", "ChangeMagRotDepth", 0.01f, 0.01f);
        GameAccess::SendTo("Main Camera", "InvokeShake", 100.0f, 8.0f, 8.0f, 0.01f);
        GameAccess::PlaySound(mpWorm, "SFX_WormCharging2.wav", 2.0f);
        break;
    }
    case ePhase_Charge: {
        if (!mpWorm) break;
        Math::Vector4 position = mpWorm->GetTransform().GetGlobalPosition();
        position[0] += mTrack.mDirection.x * dt * mfChargeSpeed;
        position[1] += mTrack.mDirection.y * dt * mfChargeSpeed;
        mpWorm->GetTransform().SetGlobalPosition(position);
        const float dx = position[0] - mTrack.mEmerge.x;
        const float dy = position[1] - mTrack.mEmerge.y;
        // Squared lengths are compared, which saves a square root. Distance counts from mEmerge,
        // so stage 1 ends once x reaches about -3400 + 8000 = 4600; the last step may carry the
        // worm beyond that.
        if (dx * dx + dy * dy < mTrack.mfDistance * mTrack.mfDistance) break;
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpWorm)) sprite->Stop();
        GameAccess::StopSound(mpWorm);
        GameAccess::SendTo("Main Camera", "InvokeShake", 0.0f, 0.0f, 0.0f, 1000.0f);
        GameAccess::SendTo("Main Camera", "ChangeMagRotDepth", 0.02f, 0.02f);
        GameAccess::SetActive(mpWorm ? mpWorm->GetComponent<Collider>() : nullptr, false);
        if (mnQueued != -1) {
            // The slot is emptied before the setup, so the queued stage is used once.
            const int stage = mnQueued;
            mnQueued = -1;
            SetupStage(stage);
        } else {
            mnPhase = ePhase_PreWait;
            mfTimer = 0.0f;
        }
        // Done after any queued setup, because mTrack then already holds the new stage and the
        // shadow must wait at that stage's start.
        if (mpShadow) GameAccess::PlaceAt(*mpShadow, mTrack.mShadowStart.x, mTrack.mShadowStart.y);
        break;
    }
    default:
        break;
    }
}

} // namespace Quorvane
