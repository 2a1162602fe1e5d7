/*
 * Drives a heavy mass hanging from vines. It pulses all the time and sways when it receives
 * TakeForce; ExecuteMechanic burns the vines and lets it drop, and the first contact that counts
 * bursts it and hurts what it hit. The flags go one way until Init: executed, then burst, after
 * which the vine group is destroyed with a delay. Update handles the pulse and the resting look,
 * while FixedUpdate runs the shake and the countdown after the burst.
 */
#include "game/level/CaveVines.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "game/level/PropPulse.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "physics/CollisionEvent.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"

namespace Quorvane {

CaveVines::CaveVines() {
    mHandlers = {{"ExecuteMechanic", &CaveVines::ExecuteMechanic}, {"TakeForce", &CaveVines::TakeForce}};
}

MetaData<CaveVines> CaveVines::ReflectedFields() {
    using X = CaveVines;
    return {MakeReflectedField<X>("mfDeathDelay", &X::mfDeathDelay),
            MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mfFrequency", &X::mfFrequency),
            MakeReflectedField<X>("mfDamage", &X::mfDamage),
            MakeReflectedField<X>("mfStunDuration", &X::mfStunDuration),
            MakeReflectedField<X>("mfPulseRate", &X::mfPulseRate),
            MakeReflectedField<X>("mfPulseIntensity", &X::mfPulseIntensity),
            MakeReflectedField<X>("mfBurnIntensity", &X::mfBurnIntensity)};
}

void CaveVines::Init() {
    mfPulsePhase = mfDeathTimer = mfShakeClock = 0.0f;
    mShake.Reset();
    mbShaking = false;
    mbShakeRight = true;
    mbExecuted = mbBurst = false;
    mpVineGroup = mpVineSprite = mpCamera = mpParticles = nullptr;

    GameObject* owner = GetOwner();
    if (!owner) return;
    const Transform* parent = owner->GetTransform().GetParent();
    // Two objects share the name: the parent called Vines is the group, and its child called Vines
    // carries the strands. Under another parent both pointers stay null and the vine effects are
    // skipped.
    if (GameObject* group = parent ? parent->GetOwner() : nullptr; GameAccess::IsNamed(group, "Vines")) {
        mpVineGroup = group;
        mpVineSprite = GameAccess::FindChild(group, "Vines");
    }
    mpParticles = GameAccess::FindChild(owner, "Particles");
    // Kept off until Burst switches them on.
    GameAccess::SetActive(mpParticles, false);
    mpCamera = GameAccess::Find("Main Camera");
}

SpriteRenderer* CaveVines::GroupSprite() const { return GameAccess::FirstSprite(mpVineGroup); }

SpriteRenderer* CaveVines::StrandSprite() const { return GameAccess::FirstSprite(mpVineSprite); }

void CaveVines::Update(float dt) {
    if (SpriteRenderer* own = GameAccess::FirstSprite(GetOwner())) {
        PropPulse::Advance(mfPulsePhase, dt, mfPulseRate);
        PropPulse::Apply(own, mfPulsePhase, mfPulseIntensity);
    }
    // The fixed step drives a shake in progress.
    if (mbShaking) return;
    // Zero is written in each frame without a shake, so no lean is left over from the last shake
    // step.
    PropShake::Apply(GameAccess::FirstSprite(GetOwner()), 0.0f, 0.0f);
    for (SpriteRenderer* sprite : {GroupSprite(), StrandSprite()}) {
        if (!sprite) continue;
        PropShake::Apply(sprite, 0.0f, 0.0f);
        sprite->SetOverride<float>("VineShearBloom", BurnGlow());
        // Burnt out: the sheet has run.
        if (mbExecuted && !sprite->IsPlaying()) sprite->SetActive(false);
    }
}

void CaveVines::FixedUpdate(float dt) {
    // From the burst on this branch returns before the shake, so only the countdown runs. The
    // timer starts at 0 from Init and counts fixed steps.
    if (mbBurst && mpVineGroup) {
        mfDeathTimer += dt;
        // Once marked, the group goes at the end of this frame; it is not marked again.
        if (mfDeathTimer >= mfDeathDelay && !(mpVineGroup->GetFlags() & eObjFlag_Remove)) mpVineGroup->Destroy();
        return;
    }
    if (mbShaking) ShakeStep(dt);
}

void CaveVines::ShakeStep(float dt) {
    mShake.Step(mbShaking, mfShakeClock, dt, mfShakeIntensity, mfShakeDuration);
    const float fIntensity = mShake.GetIntensity();
    // The side of the hit decides the sign of the time: with a frequency of 10 and the clock at
    // 0.2 the sprites get 2 or -2.
    const float fTime = mbShakeRight ? mfFrequency * mfShakeClock : -(mfFrequency * mfShakeClock);
    // The heavy mass sways half as far as the vines holding it.
    PropShake::Apply(GameAccess::FirstSprite(GetOwner()), fIntensity * 0.5f, fTime);
    for (SpriteRenderer* sprite : {GroupSprite(), StrandSprite()}) {
        if (!sprite) continue;
        PropShake::Apply(sprite, fIntensity, fTime);
        sprite->SetOverride<float>("VineShearBloom", BurnGlow());
    }
}

// A force that arrives during a shake is ignored and does not restart it. Only the direction
// matters here: x above 0 picks the right side, and 0 counts as left. The first value is not used.
void CaveVines::TakeForce(float, Math::Vector2 direction) {
    if (mbShaking) return;
    mShake.Start(mbShaking, mfShakeClock, mfShakeIntensity, mfShakeDuration);
    mbShakeRight = direction.x > 0.0f;
}

void CaveVines::Burn(SpriteRenderer* sprite, float glow) {
    if (!sprite) return;
    sprite->Stop();
    // A renderer without a burn sheet keeps showing what it shows.
    if (sprite->GetAnimationsSize() > kBurnSheet) sprite->SetAnimation(kBurnSheet);
    sprite->Play();
    sprite->SetOverride<float>("VineShearBloom", glow);
}

// Works once. Setting mbExecuted also makes contacts count in OnCollisionEnter, so the mass does
// no harm while it still hangs.
void CaveVines::ExecuteMechanic() {
    if (mbExecuted) return;
    mbExecuted = true;
    // Burning needs both vine objects, but the fall below happens without them too.
    if (mpVineGroup && mpVineSprite) {
        Burn(GroupSprite(), mfBurnIntensity);
        Burn(StrandSprite(), mfBurnIntensity);
    }
    RigidBody* body = GetOwner() ? GetOwner()->GetComponent<RigidBody>() : nullptr;
    if (!body) return;
    // Gravity is switched on and the body woken, so that it does not stay at rest where it hung;
    // the push then starts the fall at once. A static body gets no push.
    body->Set_ToggleGravity(true);
    body->SetSleeping(false);
    if (!body->Get_IsStaticState()) body->AddLinearImpulse(Math::Vector4(0.0f, -10.0f, 0.0f, 0.0f));
}

void CaveVines::OnCollisionEnter(const CollisionEvent& event) {
    GameObject* other = event.mpOtherObject;
    if (!mbExecuted || !other) return;
    // Of the triggers only the worm's body stops the fall.
    if (event.mbOtherIsTrigger && !GameAccess::IsNamed(other, "WormBody")) return;
    // Burst acts once, but if contacts with two objects arrive, both are sent the damage and the
    // stun.
    Burst();
    GameAccess::Send(other, "TakeDamage", mfDamage);
    GameAccess::Send(other, "TakeStun", mfStunDuration);
}

void CaveVines::Burst() {
    if (mbBurst) return;
    GameAccess::Send(mpCamera, "InvokeShake", 500.0f, 40.0f, 32.0f, 0.8f);
    GameAccess::SetActive(mpParticles, true);
    GameObject* owner = GetOwner();
    if (owner) {
        GameAccess::PlaySound(owner, "FormT2_Slam.wav");
        // The sprite, body and collider are switched off one by one and the owner itself stays
        // active, because this behaviour still has to count mfDeathTimer in FixedUpdate.
        GameAccess::SetActive(GameAccess::FirstSprite(owner), false);
        GameAccess::SetActive(owner->GetComponent<RigidBody>(), false);
        GameAccess::SetActive(owner->GetComponent<Convex>(), false);
    }
    // Passes the mechanic on, so the icicles are set off by the impact and not by the start of the
    // fall.
    GameAccess::SendTo("IciclePack", "ExecuteMechanic");
    // Starts the countdown in FixedUpdate and turns later calls of this method away.
    mbBurst = true;
}

} // namespace Quorvane

void Quorvane::RegisterCaveVines() { BehaviourSystem::RegisterPrototype(new CaveVines()); }

Quorvane::Behaviour* CaveVinesClone() { return new Quorvane::CaveVines(); }
