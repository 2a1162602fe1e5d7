/*
 * Turns its owner about the z axis by an angle that grows in each FixedUpdate.
 */
#include "game/level/EndlessSpin.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Radians.h"
#include "foundation/Quaternion.h"
#include "objects/GameObject.h"

namespace Quorvane {

MetaData<EndlessSpin> EndlessSpin::ReflectedFields() {
    return {MakeReflectedField<EndlessSpin>("speed", &EndlessSpin::speed)};
}

void EndlessSpin::FixedUpdate(float) {
    if (GameObject* owner = GetOwner()) {
        Transform& transform = owner->GetTransform();
        transform.SetRotation(Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f),
                                                          Math::Radians(mfAngle * 0.017453292f)));
        // Marks the placement changed so that the new rotation reaches the matrices.
        transform.SetGlobalPosition(transform.GetGlobalPosition());
    }
    // speed is added once per step and not scaled by time, so changing the rate of fixed steps
    // changes how fast the object turns. Adding it after the rotation is set lets the first step
    // show the starting angle.
    mfAngle += speed;
}

} // namespace Quorvane

void Quorvane::RegisterEndlessSpin() { BehaviourSystem::RegisterPrototype(new EndlessSpin()); }

Quorvane::Behaviour* EndlessSpinClone() { return new Quorvane::EndlessSpin(); }
