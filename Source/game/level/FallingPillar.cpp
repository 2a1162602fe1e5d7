/*
 * Shakes a pillar when it is hit and topples it when ExecuteMechanic is called. The sprite and the
 * convex collider belong to this object but the rigid body is its parent's, so Update pushes that
 * body and OnCollisionEnter stops it at an object tagged PillarStopper. mbFall stays set after the
 * landing, while mbLanded ends the pushing. mfAccuDt is the clock of both shake and fall, so no
 * new shake may start once the fall has begun.
 */
#include "game/level/FallingPillar.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "game/level/InteractableSheet.h"
#include "game/level/PropPulse.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/InputManager.h"

namespace Quorvane {

FallingPillar::FallingPillar() {
    mHandlers = {{"ExecuteMechanic", &FallingPillar::ExecuteMechanic},
                 {"TakeDamage", &FallingPillar::TakeDamage},
                 {"TakeForce", &FallingPillar::TakeForce}};
}

MetaData<FallingPillar> FallingPillar::ReflectedFields() {
    using X = FallingPillar;
    return {MakeReflectedField<X>("mfFrequency", &X::mfFrequency),
            MakeReflectedField<X>("mfFallSpeed", &X::mfFallSpeed),
            MakeReflectedField<X>("mfFallDuration", &X::mfFallDuration),
            MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mbShake", &X::mbShake),
            MakeReflectedField<X>("mbFall", &X::mbFall),
            MakeReflectedField<X>("mfAccuDt", &X::mfAccuDt),
            MakeReflectedField<X>("mfPulseRate", &X::mfPulseRate),
            MakeReflectedField<X>("mfPulseIntensity", &X::mfPulseIntensity)};
}

void FallingPillar::Awake() { mbShake = mbFall = mbLanded = false; }

void FallingPillar::Init() {
    mbShake = mbFall = mbLanded = false;
    // The sheet is given the addresses of four tuning fields, so the values they held before may
    // be replaced here. mfFallSpeed below is set to 1 whatever it held.
    InteractableSheet::Read({{"Falling_Pillar_Intensity", &mfShakeIntensity},
                             {"Falling_Pillar_Shake_Duration", &mfShakeDuration},
                             {"Falling_Pillar_Frequency", &mfFrequency},
                             {"Falling_Pillar_Fall_Duration", &mfFallDuration}});
    mfFallSpeed = 1.0f;
    mfPulsePhase = 0.0f;
}

// Grows with the time since the fall began and has no upper limit. With mfFallDuration 2 and
// mfFallSpeed 1 it is 1 after one second and 2 after two. A duration of zero or less gives that
// end value at once and avoids the division.
float FallingPillar::GetToppleFactor() const {
    if (mfFallDuration <= 0.0f) return 2.0f * mfFallSpeed;
    return mfAccuDt / mfFallDuration * 2.0f * mfFallSpeed;
}

RigidBody* FallingPillar::ParentBody() const {
    const GameObject* owner = GetOwner();
    const Transform* parent = owner ? owner->GetTransform().GetParent() : nullptr;
    const GameObject* object = parent ? parent->GetOwner() : nullptr;
    return object ? object->GetComponent<RigidBody>() : nullptr;
}

void FallingPillar::Update(float dt) {
    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());

    if (mbFall && !mbLanded) {
        mfAccuDt += dt;
        const float k = GetToppleFactor();
        // The impulse is scaled by the body's mass and the step length, so a heavier pillar is
        // pushed harder in proportion and the push per second does not hang on the frame rate.
        if (RigidBody* body = ParentBody(); body && !body->Get_IsStaticState())
            body->ApplyAngularImpulse(Math::Vector4(0.0f, 0.0f, -(body->GetMass() * dt * k), 0.0f));
    }

    if (mbShake) {
        mShake.Step(mbShake, mfAccuDt, dt, mfShakeIntensity, mfShakeDuration);
        PropShake::Apply(sprite, mShake.GetIntensity(), mfFrequency * mfAccuDt);
    }

    if (sprite) {
        PropPulse::Advance(mfPulsePhase, dt, mfPulseRate);
        PropPulse::Apply(sprite, mfPulsePhase, mfPulseIntensity);
        // Stored as given: any alpha of 1 or more shows fully opaque.
        sprite->SetAlpha(255.0f);
    }
}

void FallingPillar::OnCollisionEnter(const CollisionEvent& event) {
    GameObject* other = event.mpOtherObject;
    if (!other || !other->HasTag("PillarStopper")) return;
    RigidBody* body = ParentBody();
    if (!body) return;

    if (RigidBody* stopper = other->GetComponent<RigidBody>()) stopper->Set_IsStatic(true);
    // A body that is already static has its velocities left alone.
    if (!body->Get_IsStaticState()) {
        body->SetLinearVel(Math::Vector4());
        body->SetAngularVel(Math::Vector4());
    }
    if (Convex* collider = GetOwner() ? GetOwner()->GetComponent<Convex>() : nullptr)
        collider->SetScale(Math::Vector4(0.89f, 0.55f, 1.0f, 0.0f));
    // From here Update adds no more impulses, and ExecuteMechanic is refused until Awake or Init
    // clears the flag.
    mbLanded = true;

    if (InputManager* input = GameAccess::Input()) input->InvokeVibration(1.0f, 40.0f, 10.0f, 0.1f);
    GameAccess::SendTo("Main Camera", "InvokeShake", 0.6f, 40.0f, 32.0f, 4.0f);
}

void FallingPillar::ExecuteMechanic() {
    // A second call must not zero the clock, or the push would drop back to its start.
    if (mbFall || mbLanded) return;
    mfAccuDt = 0.0f;
    mbFall = true;
}

void FallingPillar::StartShake() {
    if (mbShake || mbFall) return;
    mShake.Start(mbShake, mfAccuDt, mfShakeIntensity, mfShakeDuration);
}

void FallingPillar::TakeDamage(float) { StartShake(); }

void FallingPillar::TakeForce(float, Math::Vector2) { StartShake(); }

} // namespace Quorvane

void Quorvane::RegisterFallingPillar() { BehaviourSystem::RegisterPrototype(new FallingPillar()); }

Quorvane::Behaviour* FallingPillarClone() { return new Quorvane::FallingPillar(); }
