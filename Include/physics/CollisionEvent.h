// One contact between two game objects as seen from one of them: the pair tests
// fill it, the owner's behaviours receive it in their collision callbacks, and
// the PhysicsSystem resolves it. Plain data, copied by value and moved by byte
// copy inside event lists. The objects are referred to, not owned.
#pragma once

#include <cstdint>

#include "foundation/Vector4.h"

namespace Quorvane {

class GameObject;
class RigidBody;

class CollisionEvent {
public:
    using BitwiseRelocatable = CollisionEvent;

    // Both objects null, id 0, the other fields at their defaults.
    CollisionEvent() = default;
    // otherObject must not be null: its id is the key of enter/stay/exit matching.
    CollisionEvent(GameObject* thisObject, GameObject* otherObject);
    CollisionEvent(const CollisionEvent&) = default;
    CollisionEvent& operator=(const CollisionEvent&) = default;

    // Same other object and same other id.
    bool operator==(const CollisionEvent& other) const;
    bool operator==(unsigned long long id) const { return mnOtherID == id; }
    bool operator==(const GameObject* other) const { return mpOtherObject == other; }

    // Velocity resolution of this contact between the two objects' bodies. Writes
    // the flattened normal (z = 0) and the magnitude of the depth back into the
    // event. Linear velocities only: contacts never make a body spin.
    void ApplyImpulse();
    // Position correction: pushes the bodies apart along the normal by
    // (0.48 / iterations) of the depth beyond a fixed 0.01 slop, shared in
    // proportion to the inverse masses. Changes the bodies, not the event.
    void ApplyPenetrationCorrection(int iterations) const;
    // The same with the two objects' bodies already looked up (this object's and
    // the other object's first RigidBody, null when there is none).
    void ApplyImpulse(RigidBody* thisBody, RigidBody* otherBody);
    void ApplyPenetrationCorrection(int iterations, RigidBody* thisBody, RigidBody* otherBody) const;

    GameObject* mpThisObject = nullptr;
    GameObject* mpOtherObject = nullptr;
    // World point of the contact (the hit point for rays).
    Math::Vector4 mContactPoint;
    Math::Vector4 mCollisionDirection;
    // Unit normal from this object towards the other.
    Math::Vector4 mNormal;
    // Overlap along the normal, world units.
    float mfPenetrationDepth = 0.0f;
    float mfRestitution = 0.0f;
    float mfStaticFriction = 0.5f;
    float mfKineticFriction = 0.7f;
    // Distance along a ray, world units; set only by ray queries.
    float mfRayDistance = 0.0f;
    uint64_t mnOtherID = 0;
    bool mbThisIsTrigger = false;
    bool mbOtherIsTrigger = false;
};

} // namespace Quorvane
