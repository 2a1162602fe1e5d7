// The component that gives a game object two-dimensional motion: position,
// velocity, forces and impulses, gravity, damping, a speed limit and sleeping.
// Vectors carry the motion in x and y; the rotation is the angle about z, kept in
// degrees. The PhysicsSystem owns every body in its pool and steps it; the owner,
// its Transform and the colliders are referred to, not owned.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class Collider;
class PhysicsSystem;
class Transform;

class RigidBody : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::RigidBody);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::RigidBody);
    static constexpr bool kMatchRealType = false;

    enum eBodyType : uint32_t { eBodyType_Dynamic = 0, eBodyType_Kinematic = 1, eBodyType_Static = 2 };

    RigidBody();
    // Linear damping (linearDamping, linearDamping); both frictions = friction.
    RigidBody(float linearDamping, float angularDamping, float friction, float restitution, float gravityScale,
              float mass, bool hasGravity, bool isStatic);
    // A new id and no owner; every other field copied.
    RigidBody(const RigidBody& other);
    RigidBody(RigidBody&& other);
    // Every field, id and owner included.
    RigidBody& operator=(const RigidBody& other);
    RigidBody& operator=(RigidBody&& other);
    ~RigidBody() override = default;

    static const char* GetCompileName() { return "RigidBody 2D"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "RigidBody 2D"; }
    // Takes the owner's world position and rotation and its colliders.
    void Awake() override;
    // Awake, then the derived mass values by the body type: a mass <= 0 makes a
    // dynamic body static.
    void Init() override;
    // A copy in the PhysicsSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "RigidBody" block.
    void Serialise(TextSerialiser& serial) const override;
    // Damping read from a file is kept in [0, 1], frictions and restitution in
    // [0, 2], the gravity scale in [-1e6, 1e6], and a mass that is not finite
    // reads as 0 (static): no stored value can make the step produce NaN.
    void Unserialise(TextSerialiser& serial) override;
    void EditorUI() override {}

    // ---- the fixed step (dt in seconds) ----
    // Forces and gravity into velocities; takes the position from the Transform.
    void Integrate(float dt);
    // Velocity into position and angles (angles jump to the far end past +-180).
    void PreUpdatePosition(float dt);
    // Writes position and rotation to the owner's Transform.
    void UpdateResult(float dt) const;
    // Contact-count wake-up and the running sleep average.
    void CheckSleeping(float dt);
    void DebugPrint() const;

    // ---- forces and impulses (nothing on a static body) ----
    void AddForce(const Math::Vector4& force);
    void AddForce(const Math::Vector4& force, const Math::Vector4& point, const Math::Vector4& origin);
    void AddForceWithOrigin(const Math::Vector4& force, const Math::Vector4& point);
    void AddTorque(const Math::Vector4& torque);
    // Linear impulses change the velocity without waking the body: a speed that
    // matters lifts the sleep average above the threshold by itself.
    void AddLinearImpulse(const Math::Vector4& impulse);
    void AddLinearImpulse(const Math::Vector4& impulse, const Math::Vector4& point, const Math::Vector4& origin);
    void AddLinearImpulseWithOrigin(const Math::Vector4& impulse, const Math::Vector4& point);
    // Wakes the body: spins are radians per second, too small to lift the sleep
    // average the way a linear speed in world units does, so a sleeping body would
    // otherwise sleep through a steady turning push.
    void ApplyAngularImpulse(const Math::Vector4& impulse);
    void ResetCumulative();

    // ---- setters ----
    void SetPosition(const Math::Vector4& position) { mPosition = position; }
    void SetLinearVel(const Math::Vector4& velocity);
    void SetAngularVel(const Math::Vector4& velocity);
    // Degrees.
    void SetRotation(float degrees) { mfAngleZ = degrees; }
    // m <= 0 makes the body static, as Init does.
    void SetMass(float m);
    // Each clamped to [0, 2].
    void SetStaticFriction(float friction);
    void SetKineticFriction(float friction);
    void SetRestitution(float restitution);
    void SetGravityScale(float scale);
    bool Set_ToggleGravity();
    void Set_ToggleGravity(bool hasGravity) { mbHasGravity = hasGravity; }
    // false wakes (a sleeping body restarts its sleep average at the top); true
    // sends a body that may sleep to sleep, clearing its motion.
    void SetSleeping(bool sleep);
    void SetFixedRotation(bool fixed) { mbFixedRotation = fixed; }
    void Set_IsStatic(bool isStatic) { mbIsStatic = isStatic; }
    void SetLinearDamping(Math::Vector2 damping, bool);
    void SetAngularDamping(float damping) { mfAngularDamping = damping; }
    void SetBodyType(uint32_t type) { mnBodyType = type; }
    void SetMaySleep(bool maySleep) { mbMaySleep = maySleep; }

    // ---- getters ----
    Math::Vector4 GetPosition() const { return mPosition; }
    Math::Vector4 GetPrevPosition() const { return mPrevPosition; }
    // World units per second.
    Math::Vector4 GetLinearVelocity() const { return mLinearVelocity; }
    // Radians per second.
    Math::Vector4 GetAngularVelocity() const { return mAngularVelocity; }
    Math::Vector4 GetAcceleration() const { return mAcceleration; }
    // Degrees.
    float GetAngle() const { return mfAngleZ; }
    float GetStaticFriction() const { return mfStaticFriction; }
    float GetKineticFriction() const { return mfKineticFriction; }
    float GetRestitution() const { return mfRestitution; }
    float GetGravityScalar() const { return mfGravityScale; }
    float GetMass() const { return mfMass; }
    float GetInverseMass() const { return mfInverseMass; }
    float GetInverseInertia() const { return mfInverseInertia; }
    // |position|^2 x mass + inertia (all four lanes of the position).
    float GetInertia() const;
    Math::Vector2 GetLinearDamping() const { return mLinearDamping; }
    float GetAngularDamping() const { return mfAngularDamping; }
    float GetSleepMotion() const { return mfSleepMotion; }
    bool Get_HasGravityState() const { return mbHasGravity; }
    bool Get_IsStaticState() const { return mbIsStatic; }
    bool GetIsAwake() const { return mbIsAwake; }
    bool Get_IsFixedRotation() const { return mbFixedRotation; }
    bool Get_IsKinematic() const { return mnBodyType == eBodyType_Kinematic; }
    bool GetMaySleep() const { return mbMaySleep; }
    uint32_t GetBodyType() const { return mnBodyType; }
    uint64_t GetContactCount() const { return mnContactCount; }
    const AutoArray<Collider*>& GetColliders() const { return mColliders; }

    // ---- frame conversions ----
    Math::Vector4 LocalToGlobal(const Math::Vector4& p) const { return mOrientation * p + mPosition; }
    Math::Vector4 GlobalToLocal(const Math::Vector4& p) const { return mInverseOrientation * (p - mPosition); }
    Math::Vector4 LocalToGlobalVec(const Math::Vector4& v) const { return mOrientation * v; }
    Math::Vector4 GlobalToLocalVec(const Math::Vector4& v) const { return mInverseOrientation * v; }
    void GlobalCentroidFromPosition() { mGlobalCentroid = mOrientation * mLocalCentroid + mPosition; }
    void PositionFromGlobalCentroid() { mPosition = mOrientation * (-mLocalCentroid) + mGlobalCentroid; }

private:
    bool IsEditorOnly() const;
    // A sleeping body that wakes starts its sleep average again at the top of its
    // range, as a body that has just been moving fast: the sleep test of the same
    // step (and of the steps until the average sinks) cannot send it back before
    // it has moved.
    void Wake();
    // Awake's steps; false when the owner or the body is editor-only.
    bool TakeOwnerPlacement();

    AutoArray<Collider*> mColliders;
    Transform* mpOwnerTransform = nullptr;
    PhysicsSystem* mpPhysicsSystem = nullptr;
    Math::Matrix4 mOrientation;
    Math::Matrix4 mInverseOrientation;
    Math::Vector4 mPosition;
    Math::Vector4 mPrevPosition;
    Math::Vector4 mLinearVelocity;
    Math::Vector4 mAngularVelocity;
    Math::Vector4 mAcceleration;
    Math::Vector4 mAngularAcceleration;
    Math::Vector4 mForceAccumulator;
    Math::Vector4 mTorqueAccumulator;
    Math::Matrix4 mLocalInertiaTensor;
    Math::Matrix4 mWorldInverseInertiaTensor;
    Math::Vector4 mGlobalCentroid;
    Math::Vector4 mLocalCentroid;
    float mfAngleZ = 0.0f;
    float mfAngleX = 0.0f;
    float mfAngleY = 0.0f;
    Math::Vector2 mLinearDamping{0.5f, 0.5f};
    float mfAngularDamping = 0.5f;
    float mfStaticFriction = 0.5f;
    float mfKineticFriction = 0.7f;
    float mfRestitution = 0.5f;
    float mfGravityScale = 1.0f;
    float mfMass = 100.0f;
    float mfInverseMass = 0.01f;
    float mfInertia = 100.0f;
    float mfInverseInertia = 0.01f;
    float mfSleepMotion = 0.0f;
    bool mbHasGravity = true;
    bool mbIsStatic = false;
    bool mbIsAwake = true;
    bool mbMaySleep = true;
    bool mbFixedRotation = false;
    uint32_t mnBodyType = eBodyType_Dynamic;
    uint64_t mnContactCount = 0;
};

} // namespace Quorvane
