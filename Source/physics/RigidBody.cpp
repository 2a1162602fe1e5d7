/*
 * Steps a rigid body and keeps it in line with its owner's transform. Awake and Init copy the
 * owner's position, rotation and colliders, and Init also settles mass and flags for the body
 * type. Forces gather in accumulators that Integrate turns into velocity; PreUpdatePosition turns
 * velocity into position and angles, and UpdateResult writes those to the transform, where the
 * next Integrate reads them back. CheckSleeping stops a body that has hardly moved for a while,
 * and Wake brings it back. Angles are held in degrees, angular velocity in radians per second.
 */
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "foundation/Quaternion.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;
// The top of the sleep average, in sleep epsilons.
constexpr float kSleepMotionCap = 10.0f;

// Rows (cos a, -sin a, 0, 0), (sin a, cos a, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1).
Math::Matrix4 RotationZ(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Math::Matrix4(c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

Math::Vector4 Cross(Math::Vector4 a, const Math::Vector4& b) { return a.Cross(b); }

// The lanes with |v| below the threshold become 0.
float SnapToZero(float v) { return std::fabs(v) < 0.001f ? 0.0f : v; }

// v cut to the given length when it is longer. A vector whose squared length
// overflows is scaled down first, so that a huge but finite velocity is limited
// instead of turning into NaN.
Math::Vector4 LimitLength(Math::Vector4 v, float limitSqr, float limit) {
    // limitSqr need not be the square of limit. With a maximum of 10, Integrate passes 50 and 5
    // for the spin: a spin of 7 (49) is kept, while a spin of 8 (64) is cut to 5.
    float lengthSqr = v.MagnitudeSqr();
    if (!(lengthSqr > limitSqr)) return v;
    if (!std::isfinite(lengthSqr)) {
        float largest = 0.0f;
        for (unsigned i = 0; i < 4; ++i) largest = std::max(largest, std::fabs(v[i]));
        // An infinite lane leaves no direction to recover, so the result is the default vector.
        if (!std::isfinite(largest) || largest == 0.0f) return Math::Vector4();
        // After this the largest lane is 1 and the squares can be summed again. For (3e30, 4e30)
        // and a limit of 10 the steps give (0.75, 1), then (0.6, 0.8), then (6, 8).
        v *= 1.0f / largest;
    }
    return v.Normalise() * limit;
}

// The excess is dropped: 190 becomes -179.999, not -170. The result stays just inside the range,
// so a slow turn goes on smoothly from the other end.
float WrapAngle(float degrees) {
    if (degrees < -180.0f) return 179.999f;
    if (degrees > 180.0f) return -179.999f;
    return degrees;
}

// Outside values clamped into [low, high]; NaN becomes low.
float ClampRead(float value, float low, float high) {
    // NaN fails every comparison, so the negated test is what sends it to low.
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

} // namespace

RigidBody::RigidBody() = default;

// One friction value serves as both static and kinetic friction. The inverse inertia holds only
// until Init derives it from the mass: a dynamic body of mass 4 has 0.01 here and 0.25 afterwards.
RigidBody::RigidBody(float linearDamping, float angularDamping, float friction, float restitution, float gravityScale,
                     float mass, bool hasGravity, bool isStatic)
    : mLinearDamping(linearDamping, linearDamping), mfAngularDamping(angularDamping), mfStaticFriction(friction),
      mfKineticFriction(friction), mfRestitution(restitution), mfGravityScale(gravityScale), mfMass(mass),
      mfInverseMass(1.0f / mass), mfInertia(mass), mfInverseInertia(0.01f), mbHasGravity(hasGravity),
      mbIsStatic(isStatic) {}

// The assignment copies the members, so the id set by the base constructor is saved first and put
// back. The copy belongs to no owner. Once it has one, Awake or Init must run to replace the
// collider list and transform pointer taken from the source.
RigidBody::RigidBody(const RigidBody& other) : Component(other) {
    const uint64_t nID = mnID;
    *this = other;
    mnID = nID;
    mpOwner = nullptr;
}

// A named rvalue reference is an lvalue, so the base is built by copying here; the assignment
// below does the moving.
RigidBody::RigidBody(RigidBody&& other) : Component(other) {
    const uint64_t nID = mnID;
    *this = std::move(other);
    mnID = nID;
    mpOwner = nullptr;
}

RigidBody& RigidBody::operator=(const RigidBody& other) = default;
RigidBody& RigidBody::operator=(RigidBody&& other) = default;

// Returns null when there is no donor. The new body has no owner until one is set.
Component* RigidBody::Duplicate() const {
    ComponentDonor<RigidBody>* donor = ComponentDonor<RigidBody>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

bool RigidBody::IsEditorOnly() const {
    return (mnFlags & eObjFlag_EditorOnly) || (mpOwner && (mpOwner->GetFlags() & eObjFlag_EditorOnly));
}

// Shared by Awake and Init. False means an editor-only body, for which Init stops; it still gets
// its owner's position. A body without an owner returns true, so Init can settle its mass.
bool RigidBody::TakeOwnerPlacement() {
    if (mpOwner) mPosition = mPrevPosition = mpOwner->GetTransform().GetGlobalPosition();
    if (IsEditorOnly()) return false;
    EngineCore* engine = EngineCore::GetInstance();
    mpPhysicsSystem = engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
    if (!mpOwner) return true;
    Transform& transform = mpOwner->GetTransform();
    mpOwnerTransform = &transform;
    mPosition = mPrevPosition = transform.GetGlobalPosition();
    // Awake and Init both come through here. Without the clear each collider would be listed twice
    // and CheckSleeping would count its contacts twice.
    mColliders.clear();
    for (Component* component : mpOwner->GetComponents<Collider>()) mColliders.push_back(static_cast<Collider*>(component));
    // The angles come in degrees and are stored so. They replace the mfAngleZ read by Unserialise:
    // the owner's rotation decides.
    const Math::Vector4 euler = transform.GetGlobalRotation().ToEuler();
    mOrientation = RotationZ(euler[2] * kDegToRad);
    // AffineInverse works in place, hence the copy first.
    mInverseOrientation = mOrientation;
    mInverseOrientation.AffineInverse();
    mfAngleZ = euler[2];
    mfAngleX = euler[0];
    mfAngleY = euler[1];
    return true;
}

void RigidBody::Awake() { TakeOwnerPlacement(); }

void RigidBody::Init() {
    if (!TakeOwnerPlacement()) return;
    if (mfMass > 0.0f) {
        mfInverseMass = 1.0f / mfMass;
        mfInertia = mfMass;
        mfInverseInertia = 1.0f / mfMass;
        mbIsStatic = false;
    } else {
        // Without a positive mass, only a kinematic body that is not flagged static keeps its
        // type. Everything else ends up static and asleep.
        if (!mbIsStatic && mnBodyType != eBodyType_Kinematic) {
            mbIsStatic = true;
            mnBodyType = eBodyType_Static;
        }
        // A zero inverse mass acts as infinite mass: impulses multiplied by it change nothing.
        mfInverseMass = mfInverseInertia = 0.0f;
        if (mbIsStatic) {
            mbIsAwake = false;
            mnBodyType = eBodyType_Static;
        }
    }
    mLocalCentroid = mPosition * mfInverseMass;
    mLocalInertiaTensor = Math::Matrix4();
    // The body type has the last word over mass and flags. A mass of 5 with eBodyType_Static ends
    // as mass 0, static and asleep.
    switch (mnBodyType) {
    case eBodyType_Dynamic:
        // Reached only with a positive mass, since a dynamic body without one was made static
        // above. A body saved asleep starts awake.
        mbIsStatic = false;
        mbIsAwake = true;
        break;
    case eBodyType_Kinematic:
        mfMass = mfInverseMass = mfInertia = mfInverseInertia = 0.0f;
        mbIsStatic = false;
        mbIsAwake = true;
        break;
    case eBodyType_Static:
        mfMass = mfInverseMass = mfInertia = mfInverseInertia = 0.0f;
        mbIsStatic = true;
        mbIsAwake = false;
        break;
    default:
        break;
    }
}

// ---- the fixed step ---------------------------------------------------------------

void RigidBody::Integrate(float dt) {
    if (mbIsStatic || !mbIsAwake || IsEditorOnly() || !mpOwner) return;
    const Transform& transform = mpOwner->GetTransform();
    // Reading the transform again picks up moves made by other code since the last step.
    mPosition = mPrevPosition = transform.GetGlobalPosition();
    mfAngleZ = transform.GetGlobalRotation().ToEuler()[2];
    // A kinematic body keeps the velocity it was given: no gravity, forces, damping or limit.
    // PreUpdatePosition still moves it.
    if (mnBodyType == eBodyType_Kinematic) return;
    Math::Matrix4 inverseLocal = mLocalInertiaTensor;
    inverseLocal.AffineInverse();
    mWorldInverseInertiaTensor = mOrientation * inverseLocal * mInverseOrientation;
    if (!mpOwner->IsActive()) return;

    // Without a physics system both values are 0, and a velocity limit of 0 brings the body to a
    // stop.
    const float fGravity = mpPhysicsSystem ? mpPhysicsSystem->GetGravity() : 0.0f;
    const float fMaxVelocity = mpPhysicsSystem ? mpPhysicsSystem->GetMaxVelocity() : 0.0f;
    // Both sums start each step from zero (see the end of this step), so a push
    // lasts one step with gravity on or off.
    if (mbHasGravity) mAcceleration = Math::Vector4(0.0f, -fGravity * mfGravityScale, 0.0f, 0.0f);
    // Kept apart from mAcceleration because forces are applied for one and a half steps and
    // gravity for one. A force of 10 on a mass of 2 gives 5; with dt 0.1 the velocity gains 0.5
    // and then 0.25.
    const Math::Vector4 forceTerm = mForceAccumulator * mfInverseMass;
    const Math::Vector4 torqueTerm = mWorldInverseInertiaTensor * mTorqueAccumulator;
    mAcceleration += forceTerm;
    mAngularAcceleration += torqueTerm;

    mLinearVelocity += mAcceleration * dt;
    if (!mbFixedRotation) mAngularVelocity += mAngularAcceleration * dt;
    // The extra half step of the force terms.
    mLinearVelocity += forceTerm * (0.5f * dt);
    if (!mbFixedRotation) mAngularVelocity += torqueTerm * (0.5f * dt);

    // The power makes damping independent of the step length. With damping 0.19, a step of 0.5 s
    // multiplies by 0.9, and two of them by 0.81, the same as one step of 1 s.
    mLinearVelocity[0] *= std::pow(1.0f - mLinearDamping.x, dt);
    mLinearVelocity[1] *= std::pow(1.0f - mLinearDamping.y, dt);
    mAngularVelocity *= std::pow(1.0f - mfAngularDamping, dt);

    // Damping alone only shrinks a velocity towards zero; the snap ends the crawl.
    mLinearVelocity[0] = SnapToZero(mLinearVelocity[0]);
    mLinearVelocity[1] = SnapToZero(mLinearVelocity[1]);
    mAngularVelocity[2] = SnapToZero(mAngularVelocity[2]);

    mLinearVelocity = LimitLength(mLinearVelocity, fMaxVelocity * fMaxVelocity, fMaxVelocity);
    // The angular test uses half the square; the result has half the length.
    mAngularVelocity = LimitLength(mAngularVelocity, fMaxVelocity * fMaxVelocity * 0.5f, fMaxVelocity * 0.5f);
    mForceAccumulator = Math::Vector4();
    mTorqueAccumulator = Math::Vector4();
    // Spent with the accumulators: otherwise a body without gravity (whose
    // acceleration is not replaced above) and every body's spin would keep a
    // one-time push as a lasting acceleration.
    mAcceleration = Math::Vector4();
    mAngularAcceleration = Math::Vector4();
}

// Runs after Integrate, so the position moves with the new velocity. There is no test of
// mbIsAwake: a sleeping body stays put because its velocities were cleared. A spin of 2 for 0.5 s
// turns the body by about 57.3 degrees.
void RigidBody::PreUpdatePosition(float dt) {
    if (IsEditorOnly()) return;
    mPosition += mLinearVelocity * dt;
    if (!mbFixedRotation) {
        mfAngleZ += mAngularVelocity[2] * kRadToDeg * dt;
        mfAngleX += mAngularVelocity[0] * kRadToDeg * dt;
        mfAngleY += mAngularVelocity[1] * kRadToDeg * dt;
    }
    // A jump to the far end, not a modulo.
    mfAngleZ = WrapAngle(mfAngleZ);
    mfAngleX = WrapAngle(mfAngleX);
    mfAngleY = WrapAngle(mfAngleY);
}

// Must run before the next Integrate, which reloads the position from the transform and would
// otherwise lose the move.
void RigidBody::UpdateResult(float) const {
    if (!mpOwner) return;
    Transform& transform = mpOwner->GetTransform();
    transform.SetGlobalPosition(mPosition);
    transform.SetRotation(Math::Quaternion::FromEuler(Math::Radians(mfAngleX * kDegToRad),
                                                      Math::Radians(mfAngleY * kDegToRad),
                                                      Math::Radians(mfAngleZ * kDegToRad)));
}

void RigidBody::CheckSleeping(float) {
    if (IsEditorOnly() || !mbMaySleep) return;
    // An inactive body is kept awake, so it is simulated as soon as its owner becomes active
    // again.
    if (!mpOwner || !mpOwner->IsActive()) {
        mbIsAwake = true;
        return;
    }
    // A contact gained or lost since the last check changes the total and wakes the body, for
    // example when its support goes away. That check leaves the sleep average alone.
    uint64_t nContacts = 0;
    for (const Collider* collider : mColliders) nContacts += collider->GetCollisionEvents().size();
    const bool bWokenByContacts = nContacts != mnContactCount;
    if (bWokenByContacts) mbIsAwake = true;
    mnContactCount = nContacts;
    if (bWokenByContacts) return;

    const float fBias = mpPhysicsSystem ? mpPhysicsSystem->GetSleepBias() : 0.97f;
    const float fEpsilon = mpPhysicsSystem ? mpPhysicsSystem->GetSleepEpsilon() : 1.0f;
    const float fMotion = mLinearVelocity.MagnitudeSqr() + mAngularVelocity.MagnitudeSqr();
    // A running average, so one slow step, as at the top of a jump, does not put the body to
    // sleep. With a bias of 0.97, a body that stops at the cap of 10 epsilons drops below one
    // epsilon after 76 checks.
    mfSleepMotion = fBias * mfSleepMotion + (1.0f - fBias) * fMotion;
    if (mfSleepMotion < fEpsilon) {
        mbIsAwake = false;
        // Velocities must go too, because PreUpdatePosition would keep moving a sleeping body that
        // still had some.
        mAcceleration = mLinearVelocity = mAngularVelocity = Math::Vector4();
        mTorqueAccumulator = mForceAccumulator = Math::Vector4();
    } else {
        mbIsAwake = true;
        // A fast body that stops then needs only a few steps to fall asleep.
        mfSleepMotion = std::min(mfSleepMotion, kSleepMotionCap * fEpsilon);
    }
}

void RigidBody::DebugPrint() const {
    if (mbIsStatic || IsEditorOnly()) return;
    LoggerSystem::Log(eLogKind_Debug, "transform: (%f,%f) \n X vel: %f, Y vel: %f \n Awake: %i", mPosition[0],
                      mPosition[1], mLinearVelocity[0], mLinearVelocity[1], mbIsAwake ? 1 : 0);
}

// ---- forces and impulses ----------------------------------------------------------

void RigidBody::Wake() {
    // The average of a sleeping body is usually low. Filling it to the cap gives the body time to
    // start moving before CheckSleeping can stop it again.
    if (!mbIsAwake) {
        const float fEpsilon = mpPhysicsSystem ? mpPhysicsSystem->GetSleepEpsilon() : 1.0f;
        mfSleepMotion = kSleepMotionCap * fEpsilon;
    }
    mbIsAwake = true;
}

void RigidBody::AddForce(const Math::Vector4& force) {
    if (mbIsStatic) return;
    Wake();
    mForceAccumulator += force;
}

void RigidBody::AddForce(const Math::Vector4& force, const Math::Vector4& point, const Math::Vector4& origin) {
    if (mbIsStatic) return;
    Wake();
    mForceAccumulator += force;
    // Lever arm cross force: a force of 10 upwards, applied 2 to the right of the origin, adds a
    // torque of 20 about z.
    mTorqueAccumulator += Cross(point - origin, force);
}

void RigidBody::AddForceWithOrigin(const Math::Vector4& force, const Math::Vector4& point) {
    AddForce(force, point, mPosition);
}

void RigidBody::AddTorque(const Math::Vector4& torque) {
    if (mbIsStatic) return;
    Wake();
    mTorqueAccumulator += torque;
}

// Changes the velocity at once, with no dt and no accumulator. Unlike AddForce it does not call
// Wake; CheckSleeping sees the new velocity as motion.
void RigidBody::AddLinearImpulse(const Math::Vector4& impulse) {
    if (mbIsStatic) return;
    mLinearVelocity += impulse * mfInverseMass;
}

void RigidBody::AddLinearImpulse(const Math::Vector4& impulse, const Math::Vector4& point,
                                 const Math::Vector4& origin) {
    if (mbIsStatic) return;
    mLinearVelocity += impulse * mfInverseMass;
    if (!mbFixedRotation) mAngularVelocity += Cross(point - origin, impulse) * mfInverseInertia;
}

void RigidBody::AddLinearImpulseWithOrigin(const Math::Vector4& impulse, const Math::Vector4& point) {
    AddLinearImpulse(impulse, point, mPosition);
}

void RigidBody::ApplyAngularImpulse(const Math::Vector4& impulse) {
    if (mbIsStatic) return;
    Wake();
    mAngularVelocity += impulse * mfInverseInertia;
}

// Drops pushes not yet integrated; the velocity stays.
void RigidBody::ResetCumulative() { mForceAccumulator = mTorqueAccumulator = Math::Vector4(); }

// ---- setters ----------------------------------------------------------------------

void RigidBody::SetLinearVel(const Math::Vector4& velocity) {
    if (!mbIsStatic) mLinearVelocity = velocity;
}

void RigidBody::SetAngularVel(const Math::Vector4& velocity) {
    if (!mbIsStatic) mAngularVelocity = velocity;
}

void RigidBody::SetMass(float m) {
    if (m > 0.0f) {
        mfMass = m;
        mfInverseMass = 1.0f / m;
        return;
    }
    // 1 / m would be infinite or negative: the body becomes static instead.
    mfMass = mfInverseMass = mfInertia = mfInverseInertia = 0.0f;
    // A kinematic body has no mass anyway and keeps its type. For the others, a later positive
    // mass does not undo the static state.
    if (mnBodyType != eBodyType_Kinematic) {
        mbIsStatic = true;
        mbIsAwake = false;
        mnBodyType = eBodyType_Static;
    }
}

void RigidBody::SetStaticFriction(float friction) { mfStaticFriction = std::clamp(friction, 0.0f, 2.0f); }
void RigidBody::SetKineticFriction(float friction) { mfKineticFriction = std::clamp(friction, 0.0f, 2.0f); }
void RigidBody::SetRestitution(float restitution) { mfRestitution = std::clamp(restitution, 0.0f, 2.0f); }

// The scale is stored even with gravity off and takes effect once gravity is switched on.
void RigidBody::SetGravityScale(float scale) {
    if (!mbHasGravity) LoggerSystem::Log(eLogKind_Debug, "Note: Rigidbody has no gravity enabled.");
    mfGravityScale = scale;
}

bool RigidBody::Set_ToggleGravity() {
    mbHasGravity = !mbHasGravity;
    return mbHasGravity;
}

void RigidBody::SetSleeping(bool sleep) {
    if (!sleep) {
        Wake();
        return;
    }
    // A body that may not sleep ignores the request and keeps its velocity and forces.
    if (!mbMaySleep) return;
    mbIsAwake = false;
    mLinearVelocity = mAngularVelocity = Math::Vector4();
    mForceAccumulator = mTorqueAccumulator = Math::Vector4();
}

void RigidBody::SetLinearDamping(Math::Vector2 damping, bool) { mLinearDamping = damping; }

// The parallel axis rule, taken about the world origin: mass 2, inertia 2 and a squared distance
// of 25 give 52.
float RigidBody::GetInertia() const { return mPosition.MagnitudeSqr() * mfMass + mfInertia; }

// ---- persistence ------------------------------------------------------------------

void RigidBody::Serialise(TextSerialiser& serial) const {
    // The order of the values is the format and must match Unserialise. Velocities, inverse mass
    // and the x and y angles are not written here; Init derives the last three again.
    serial.InsertStartBlock("RigidBody");
    Component::Serialise(serial);
    serial << mfAngleZ << mLinearDamping.x << mLinearDamping.y << mfAngularDamping << mfStaticFriction
           << mfKineticFriction << mfRestitution << mfGravityScale << mfMass << int32_t(mbHasGravity)
           << int32_t(mbIsStatic) << int32_t(mbIsAwake) << int32_t(mbMaySleep) << mnBodyType
           << int32_t(mbFixedRotation);
    serial.InsertEndBlock("RigidBody");
}

void RigidBody::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    float fDampX = 0.0f, fDampY = 0.0f;
    // Same order as Serialise. The inverse mass is not read, so Init has to run afterwards; a mass
    // that ends as 0 makes a non-kinematic body static there.
    serial >> mfAngleZ >> fDampX >> fDampY >> mfAngularDamping >> mfStaticFriction >> mfKineticFriction >>
        mfRestitution >> mfGravityScale >> mfMass >> mbHasGravity >> mbIsStatic >> mbIsAwake >> mbMaySleep >>
        mnBodyType >> mbFixedRotation;
    // powf of a negative base is NaN, so damping stays in [0, 1]; the other
    // values keep the ranges their setters give them.
    mLinearDamping = Math::Vector2(ClampRead(fDampX, 0.0f, 1.0f), ClampRead(fDampY, 0.0f, 1.0f));
    mfAngularDamping = ClampRead(mfAngularDamping, 0.0f, 1.0f);
    mfStaticFriction = ClampRead(mfStaticFriction, 0.0f, 2.0f);
    mfKineticFriction = ClampRead(mfKineticFriction, 0.0f, 2.0f);
    mfRestitution = ClampRead(mfRestitution, 0.0f, 2.0f);
    // An infinite scale becomes 0, while a finite 5e6 is cut to 1e6.
    mfGravityScale = std::isfinite(mfGravityScale) ? ClampRead(mfGravityScale, -1.0e6f, 1.0e6f) : 0.0f;
    // A tiny positive mass would give an infinite inverse mass.
    if (!std::isfinite(mfMass) || mfMass <= 0.0f)
        mfMass = 0.0f;
    else if (mfMass < 1.0e-6f)
        mfMass = 1.0e-6f;
    if (!std::isfinite(mfAngleZ)) mfAngleZ = 0.0f;
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
