// The base of every collision shape (Convex, AABB, Circle, PointCollider,
// RayCollider): GetComponent<Collider> finds a collider of any kind. It holds what
// all shapes share: the trigger, colliding and sleeping flags, the layer word, the
// placement relative to the owner (offset, local position, scale, rotation and the
// owner's world matrix as last stored), the debug outline, the bounding circle of
// the broad phase, and two event lists: the contacts this step's pair tests found
// and the contacts reported at the end of the previous step. The CollisionSystem
// owns every collider in a per-shape pool; the owner, the debug mesh and the
// objects named in the events are not owned.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"
#include "physics/BroadPhaseCircle.h"
#include "physics/CollisionEvent.h"
#include "physics/eColLayer.h"
#include "physics/eColliderType.h"

namespace Quorvane {

class GameObject;
class Mesh;
class ObjectPresence;
class RigidBody;

class Collider : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Collider);
    static constexpr uint32_t kRealType = kNoType;
    static constexpr bool kMatchRealType = false;
    static constexpr eColliderType ColliderType = eColliderType_Collider;

    // A new id, flags 0, no owner; offset 0, scale (1, 1, 1, 0), local position
    // (0, 0, 0, 1), identity rotation and owner matrix.
    Collider();
    Collider(const Math::Vector4& offset, const Math::Vector4& localPosition);
    // A new id and no owner; everything else copied.
    Collider(const Collider& other);
    // Everything, id and owner included.
    Collider& operator=(const Collider& other);
    // Forgets the debug mesh (the mesh system owns it).
    ~Collider() override;

    uint32_t GetComponentType() const override { return kFamily; }
    // Triangulates the outline and, unless it has one, makes the debug mesh (none
    // headless: the outline stays on the CPU).
    void Awake() override;
    void Init() override {}
    // Each shape copies itself into its own pool.
    Component* Duplicate() const override { return nullptr; }
    void Serialise(TextSerialiser& serial) const override = 0;
    void Unserialise(TextSerialiser& serial) override = 0;
    void EditorUI() override {}

    virtual eColliderType GetColliderType() const { return ColliderType; }
    virtual void Load() {}
    // dt in seconds.
    virtual void Update(float dt) = 0;
    virtual void Unload() {}
    virtual void OnDestroy() {}
    // The world image of the local position, with z = 0.
    virtual Math::Vector4 GetGlobalPosition() const;
    virtual Math::Quaternion GetGlobalRotation() const { return mRotation; }
    // Rotation (normalised; all zeros counts as the identity) times scale.
    virtual Math::Matrix4 GetTransformationMatrix() const;
    // Stores the owner's world matrix and regenerates the bounding circle.
    virtual void SetOwnerTransform(const Math::Matrix4& ownerWorld);
    // The base circle is radius 0 at the zero vector; every shape has its own.
    virtual BroadPhaseCircle GenerateBoardPhaseCircle() const { return BroadPhaseCircle(); }

    // ---- flags and layer ----
    bool HasCollision() const { return mbColliding; }
    void SetColliding(bool colliding) { mbColliding = colliding; }
    bool IsTrigger() const { return mbTrigger; }
    void SetTrigger(bool trigger) { mbTrigger = trigger; }
    void SetSleeping(bool sleeping) { mbSleeping = sleeping; }
    // False whenever the owner's body is static, else the sleeping flag.
    bool IsSleeping() const;
    eColLayer GetColLayer() const { return mnLayer; }
    // ORs the bits in.
    void SetColLayer(eColLayer bits) { mnLayer |= bits; }
    void RemoveColLayer(eColLayer bits) { mnLayer &= ~bits; }
    void ResetColLayer() { mnLayer = 0; }

    // ---- placement ----
    Math::Vector4 GetOffSet() const { return mOffset; }
    void SetOffSet(const Math::Vector4& offset) { mOffset = offset; }
    Math::Vector4 GetScale() const { return mScale; }
    void SetScale(const Math::Vector4& scale) { mScale = scale; }
    void SetRotation(const Math::Quaternion& rotation) { mRotation = rotation; }
    const Math::Matrix4& GetOwnerTransform() const { return mOwnerTransform; }
    Math::Vector4 GetLocalPosition() const { return mLocalPosition; }
    // Stores it and regenerates the bounding circle.
    void SetLocalPosition(const Math::Vector4& localPosition);
    BroadPhaseCircle GetBroadPhaseCircle() const { return mBroadPhaseCircle; }
    // Owner matrix x translation by the offset x GetTransformationMatrix().
    Math::Matrix4 GetWorldMatrix() const;

    // ---- events ----
    // The contacts reported by the last InformOtherComponents.
    const AutoArray<CollisionEvent>& GetCollisionEvents() const { return mCollisionEvents; }
    // The same list for contact resolution, which writes into the events.
    AutoArray<CollisionEvent>& GetCollisionEvents() { return mCollisionEvents; }
    // This step's contacts, as the pair tests append them.
    const AutoArray<CollisionEvent>& GetCurrentCollisionEvents() const { return mCurrentCollisionEvents; }
    void AddCurrentCollisionEvent(const CollisionEvent& event) { mCurrentCollisionEvents.push_back(event); }
    // The first reported event with that other id, or null.
    CollisionEvent* FindCollisionEvent(unsigned long long id);
    void RemoveCollisionEvent(unsigned long long id);
    bool HasCollisionWith(unsigned long long id) const;
    bool HasCollisionWith(const GameObject* other) const;
    // The other object of every reported event, in order, duplicates kept.
    AutoArray<GameObject*> GetCollidingObjects() const;
    void ClearCollisionEvent() { mCollisionEvents.clear(); }
    void ClearCurrentCollisionEvent() { mCurrentCollisionEvents.clear(); }
    // End of a step: matches this step's events with the previous step's by the
    // other id, calls enter, stay and exit on the owner's active behaviours
    // (trigger callbacks for a trigger), then reports this step's events.
    void InformOtherComponents();
    // The same, asking presence whether each ended contact's object still exists
    // (one presence serves a whole delivery pass).
    void InformOtherComponents(ObjectPresence& presence);
    // Reports one event at once (enter or stay when entering, else exit).
    void InformOtherComponents(bool entering, const CollisionEvent& event);

    // ---- what the collision system's gathering noted for this step ----
    // The owner's first body (or null) and whether it is static, as they were
    // when the step gathered this collider; read by that step's pair filter.
    void NoteGatheredBody(RigidBody* body) {
        mpGatheredBody = body;
        mbGatheredStatic = body && IsStaticBody(*body);
    }
    RigidBody* GetGatheredBody() const { return mpGatheredBody; }
    bool IsGatheredStatic() const { return mbGatheredStatic; }

    // ---- material mixing with the other owner's body (0 without an own body) ----
    float DetermineRestitution(const RigidBody& other) const;
    float DetermineStaticFriction(const RigidBody& other) const;
    float DetermineKineticFriction(const RigidBody& other) const;

    // ---- debug outline ----
    // Outline points (x, y, z) in the collider's frame.
    AutoArray<Math::Vector3> GetVertexBuffer() const { return mVertexBuffer; }
    // Triangle fan indices: vertex 0 is the centre, vertex k + 1 outline point k.
    AutoArray<short> GetIndexBuffer() const { return mIndexBuffer; }
    Mesh* GetMesh() const { return mpDebugMesh; }
    // The mesh is taken as showing the current outline.
    void SetMesh(Mesh* mesh) {
        mpDebugMesh = mesh;
        mDebugMeshOutline = mVertexBuffer;
    }

protected:
    void Triangulate();
    // One stored number of a shape block: missing reads 0, NaN reads 0, and the
    // value is kept within +-1e7 so that no stored shape can overflow the world
    // matrices.
    static float ReadStored(TextSerialiser& serial);
    // Makes the debug mesh "Collider Mesh" from the outline buffers (centre vertex,
    // then the outline points) in the mesh system; null headless (no GL context),
    // without a mesh system or for an outline of fewer than three points.
    Mesh* BuildDebugMesh() const;
    // Lets go of a debug mesh made for another outline than the vertex buffer's,
    // so that the next Awake makes one for the current outline. The old mesh stays
    // in the mesh system's pool, as every mesh does until shutdown.
    void DropStaleDebugMesh();
    // The first body of the owner (family 3), or null.
    RigidBody* GetOwnerBody() const;
    static bool IsStaticBody(const RigidBody& body);
    // The material mixing with the own body given (0 when it is null).
    static float MixRestitution(const RigidBody* own, const RigidBody& other);
    static float MixStaticFriction(const RigidBody* own, const RigidBody& other);
    static float MixKineticFriction(const RigidBody* own, const RigidBody& other);

    bool mbColliding = false;
    bool mbTrigger = false;
    bool mbSleeping = false;
    Math::Vector4 mOffset{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Vector4 mScale{1.0f, 1.0f, 1.0f, 0.0f};
    Mesh* mpDebugMesh = nullptr;
    eColLayer mnLayer = 0;
    AutoArray<CollisionEvent> mCollisionEvents;
    AutoArray<CollisionEvent> mCurrentCollisionEvents;
    Math::Vector4 mLocalPosition{0.0f, 0.0f, 0.0f, 1.0f};
    AutoArray<Math::Vector3> mVertexBuffer;
    AutoArray<short> mIndexBuffer;
    // The outline points the debug mesh was made from.
    AutoArray<Math::Vector3> mDebugMeshOutline;
    BroadPhaseCircle mBroadPhaseCircle;
    Math::Matrix4 mOwnerTransform;
    Math::Quaternion mRotation;
    RigidBody* mpGatheredBody = nullptr;
    bool mbGatheredStatic = false;
};

} // namespace Quorvane
