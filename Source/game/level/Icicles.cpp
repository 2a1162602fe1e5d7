/*
 * Runs one hanging icicle from rest to removal. Init takes its gravity away, TakeDamage makes it
 * shake, and Fall gives the gravity back. A trigger contact then either just hurts the other
 * object or leads to Break, which hides the icicle and plays its effects. From then on Update only
 * counts mfDeathDelay down and destroys the owner when it runs out.
 */
#include "game/level/Icicles.h"

#include <random>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameRandom.h"
#include "game/GameAccess.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/eObjFlag.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace Quorvane {

Icicles::Icicles() {
    mHandlers = {{"Fall", &Icicles::Fall}, {"TakeDamage", &Icicles::TakeDamage}, {"Crashable", &Icicles::Crashable}};
}

MetaData<Icicles> Icicles::ReflectedFields() {
    using X = Icicles;
    return {MakeReflectedField<X>("mfFallScale", &X::mfFallScale),
            MakeReflectedField<X>("mfDeathDelay", &X::mfDeathDelay),
            MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mfFrequency", &X::mfFrequency),
            MakeReflectedField<X>("mbCrashable", &X::mbCrashable)};
}

void Icicles::Init() {
    // Without gravity the icicle hangs where it was placed until Fall sets mfFallScale.
    if (RigidBody* body = GetOwner() ? GetOwner()->GetComponent<RigidBody>() : nullptr) body->SetGravityScale(0.0f);
    mShake.Reset();
    mfShakeClock = 0.0f;
    mbFalling = mbShaking = false;
}

void Icicles::Update(float dt) {
    GameObject* owner = GetOwner();
    // A broken icicle leaves here, so an unfinished shake is no longer stepped.
    if (mbBroken) {
        mfDeathDelay -= dt;
        // Once marked, the object goes at the end of this frame; it is not marked again.
        if (mfDeathDelay < 0.0f && owner && !(owner->GetFlags() & eObjFlag_Remove)) owner->Destroy();
        return;
    }
    if (!mbShaking) return;
    mShake.Step(mbShaking, mfShakeClock, dt, mfShakeIntensity, mfShakeDuration);
    // Applied even on the step that ends the shake, so the sprite gets the last intensity.
    PropShake::Apply(GameAccess::FirstSprite(owner), mShake.GetIntensity(), mfFrequency * mfShakeClock);
}

void Icicles::Fall() {
    mbFalling = true;
    GameObject* owner = GetOwner();
    if (!owner) return;
    if (RigidBody* body = owner->GetComponent<RigidBody>()) {
        body->SetGravityScale(mfFallScale);
        // A body that has gone to sleep is not simulated, so the new gravity scale needs it awake.
        body->SetSleeping(false);
    }
    if (Collider* collider = owner->GetComponent<Collider>()) collider->SetActive(true);
}

// The amount of damage is ignored. Each hit restarts the shake at full strength, even in the
// middle of an earlier one.
void Icicles::TakeDamage(float) { mShake.Start(mbShaking, mfShakeClock, mfShakeIntensity, mfShakeDuration); }

void Icicles::OnTriggerEnter(GameObject* other) {
    // Contacts count during an unbroken fall, or whenever mbCrashable is set, so an icicle at rest
    // ignores what touches it.
    if (!((mbFalling && !mbBroken) || mbCrashable)) return;
    const Collider* collider = other ? other->GetComponent<Collider>() : nullptr;
    if (!collider) return;
    // Other triggers (zones, the hero's hit boxes) only take the damage; the worm's
    // own triggers are solid to an icicle.
    if (collider->IsTrigger() && !GameAccess::IsNamed(other, "Worm") && !GameAccess::IsNamed(other, "WormBody")) {
        GameAccess::Send(other, "TakeDamage", kDamage);
        return;
    }
    Break(other);
}

void Icicles::Break(GameObject* other) {
    GameObject* owner = GetOwner();
    // Only the sprite and body are switched off; the owner has to live on for mfDeathDelay so that
    // particles and sound can play out.
    if (owner) {
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(owner)) sprite->SetActive(false);
        if (RigidBody* body = owner->GetComponent<RigidBody>()) body->SetActive(false);
        if (ParticleEmitter* particles = owner->GetComponent<ParticleEmitter>())
            for (Emitter& emitter : particles->GetEmitters()) emitter.StartEmission();
    }
    mbBroken = true;
    std::mt19937 engine = GameRandom::FreshEngine();
    if (AudioSource* sound = owner ? owner->GetComponent<AudioSource>() : nullptr) {
        sound->Stop();
        sound->ChangeAudio("SFX_IceBreakable.wav");
        // In this order: the pitch takes the first draw, the frequency the second.
        const float u1 = std::generate_canonical<float, 24>(engine);
        // A draw of 0.5 gives a pitch of 2.7; the range runs from 2.3 to about 3.1. The frequency
        // below runs from 1.3 to about 2.2 in the same way.
        sound->SetPitch(2.3f + 0.8f * u1);
        const float u2 = std::generate_canonical<float, 24>(engine);
        sound->SetFrequency(1.3f + 0.9f * u2);
        sound->Play();
    }
    // The one who was hit is told last, when mbBroken is already set.
    GameAccess::Send(other, "TakeDamage", kDamage);
}

} // namespace Quorvane

void Quorvane::RegisterIcicles() { BehaviourSystem::RegisterPrototype(new Icicles()); }

Quorvane::Behaviour* IciclesClone() { return new Quorvane::Icicles(); }
