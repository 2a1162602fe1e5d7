/*
 * Patrols an object along x between its starting place and a point distance further on, mirroring
 * its scale at each end.
 */
#include "game/level/Running.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "objects/GameObject.h"

namespace Quorvane {

MetaData<Running> Running::ReflectedFields() {
    using X = Running;
    return {MakeReflectedField<X>("distance", &X::distance), MakeReflectedField<X>("finalX", &X::finalX),
            MakeReflectedField<X>("oriX", &X::oriX), MakeReflectedField<X>("speed", &X::speed)};
}

void Running::TakeEnds() {
    const GameObject* owner = GetOwner();
    if (!owner) return;
    // Awake and Init both measure from where the object stands at that moment, so the values
    // loaded for oriX and finalX are replaced.
    const float x = owner->GetTransform().GetGlobalPosition()[0];
    oriX = x;
    finalX = x + distance;
}

void Running::Awake() { TakeEnds(); }

void Running::Init() { TakeEnds(); }

void Running::FixedUpdate(float) {
    GameObject* owner = GetOwner();
    if (!owner) return;
    Transform& transform = owner->GetTransform();
    const Math::Vector4 W = transform.GetGlobalPosition();
    // The speed is per step and not per second. From 0 with distance 10 and speed 3 it goes 3, 6,
    // 9, 12, spends one step turning, then walks back to 0.
    if (mbMovingRight) {
        if (finalX > W[0]) {
            transform.SetGlobalPosition(W[0] + speed, W[1], W[2]);
        } else {
            transform.SetGlobalScale(-kScaleX, kScaleY, 1.0f);
            mbMovingRight = false;
        }
    } else if (W[0] > oriX) {
        transform.SetGlobalPosition(W[0] - speed, W[1], W[2]);
    } else {
        transform.SetGlobalScale(kScaleX, kScaleY, 1.0f);
        mbMovingRight = true;
    }
}

} // namespace Quorvane

void Quorvane::RegisterRunning() { BehaviourSystem::RegisterPrototype(new Running()); }

Quorvane::Behaviour* RunningClone() { return new Quorvane::Running(); }
