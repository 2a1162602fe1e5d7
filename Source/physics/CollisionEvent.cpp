/*
 * Resolves a contact between two objects in two independent parts: an impulse that changes
 * velocities and a correction that moves positions. Both use the normal and depth stored in the
 * event and treat the normal as pointing from this object to the other. The overloads without
 * bodies fetch them from the objects and pass them on. Triggers, missing objects and missing
 * bodies leave everything unchanged.
 */
#include "physics/CollisionEvent.h"

#include <cmath>

#include "objects/GameObject.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

bool MayMove(const RigidBody& body) { return !body.Get_IsStaticState() && !body.Get_IsKinematic(); }

} // namespace

// The other object is dereferenced here and must not be null; thisObject may be null, as it is for
// ray hits.
CollisionEvent::CollisionEvent(GameObject* thisObject, GameObject* otherObject)
    : mpThisObject(thisObject), mpOtherObject(otherObject), mnOtherID(otherObject->GetID()) {}

bool CollisionEvent::operator==(const CollisionEvent& other) const {
    return mpOtherObject == other.mpOtherObject && mnOtherID == other.mnOtherID;
}

void CollisionEvent::ApplyImpulse() {
    if (mbThisIsTrigger || mbOtherIsTrigger || !mpThisObject || !mpOtherObject) return;
    ApplyImpulse(mpThisObject->GetComponent<RigidBody>(), mpOtherObject->GetComponent<RigidBody>());
}

void CollisionEvent::ApplyImpulse(RigidBody* a, RigidBody* b) {
    if (mbThisIsTrigger || mbOtherIsTrigger || !mpThisObject || !mpOtherObject) return;
    if (!a || !b) return;
    mNormal[2] = 0.0f;
    mfPenetrationDepth = std::fabs(mfPenetrationDepth);

    const bool bMoveA = MayMove(*a);
    const bool bMoveB = MayMove(*b) && mpOtherObject->IsActive();
    Math::Vector4 rv = b->GetLinearVelocity() - a->GetLinearVelocity();
    const float vn = rv.Dot(mNormal);
    if (vn > 0.0f) return; // already separating
    // Slow contacts do not bounce, so resting bodies settle.
    const float e = std::fabs(vn) < 50.0f ? 0.0f : mfRestitution;
    const float s = a->GetInverseMass() + b->GetInverseMass();
    if (!(s > 0.0f)) return; // neither body may move
    // With inverse masses of 1 each, vn = -100 and e = 0.5, j is 1.5 * 100 / 2 = 75. Each velocity
    // changes by 75, so the pair parts at 50.
    float j = -(1.0f + e) * vn / s;
    if (std::fabs(j) < 0.0005f) j = 0.0f;
    const Math::Vector4 impulse = mNormal * j;
    if (bMoveA) a->SetLinearVel(a->GetLinearVelocity() - impulse * a->GetInverseMass());
    if (bMoveB) b->SetLinearVel(b->GetLinearVelocity() + impulse * b->GetInverseMass());

    // The normal impulse has changed the velocities, so the slide is measured afresh.
    rv = b->GetLinearVelocity() - a->GetLinearVelocity();
    Math::Vector4 t = rv - mNormal * rv.Dot(mNormal);
    const float tt = t.Dot(t);
    if (tt < 1.1920929e-07f) return; // no sliding
    t = t / std::sqrt(tt);
    // Negative, because t points along the slide. With j = 75, static friction 0.4 and s = 2, a
    // slide of 40 gives -20, inside the limit of 30, and stops; a slide of 100 gives -50 and gets
    // kinetic friction.
    float jt = -rv.Dot(t) / s;
    if (std::fabs(jt) < 0.0005f) jt = 0.0f;
    // Static friction stops the slide; past it, kinetic friction slows it.
    const Math::Vector4 friction = std::fabs(jt) < j * mfStaticFriction ? t * jt : t * (-j * mfKineticFriction);
    if (bMoveA) a->SetLinearVel(a->GetLinearVelocity() - friction * a->GetInverseMass());
    if (bMoveB) b->SetLinearVel(b->GetLinearVelocity() + friction * b->GetInverseMass());
}

void CollisionEvent::ApplyPenetrationCorrection(int iterations) const {
    if (mbThisIsTrigger || mbOtherIsTrigger || !mpThisObject || !mpOtherObject || iterations <= 0) return;
    ApplyPenetrationCorrection(iterations, mpThisObject->GetComponent<RigidBody>(),
                               mpOtherObject->GetComponent<RigidBody>());
}

void CollisionEvent::ApplyPenetrationCorrection(int iterations, RigidBody* a, RigidBody* b) const {
    if (mbThisIsTrigger || mbOtherIsTrigger || !mpThisObject || !mpOtherObject || iterations <= 0) return;
    if (!a || !b) return;
    const float s = a->GetInverseMass() + b->GetInverseMass();
    if (!(s > 0.0f)) return; // neither body may move
    // A fixed slop, independent of the system's setting.
    const float d = std::fabs(mfPenetrationDepth) - 0.01f;
    // Each pass closes an equal share of 48 percent of the excess depth. For a depth of 0.51, 4
    // iterations and s = 2, c is 0.12 * 0.5 / 2 = 0.03.
    const float c = (0.48f / float(iterations)) * (d > 0.0f ? d : 0.0f) / s;
    const Math::Vector4 correction = mNormal * c;
    if (!a->Get_IsStaticState() && a->GetIsAwake() && !a->Get_IsKinematic())
        a->SetPosition(a->GetPosition() - correction * a->GetInverseMass());
    if (!b->Get_IsStaticState() && b->GetIsAwake() && mpOtherObject->IsActive() && !b->Get_IsKinematic())
        b->SetPosition(b->GetPosition() + correction * b->GetInverseMass());
}

} // namespace Quorvane
