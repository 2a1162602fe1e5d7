/*
 * Common base of the collider shapes: places them in the world, keeps their contact events and
 * builds their debug mesh. Events of the running step gather in mCurrentCollisionEvents;
 * InformOtherComponents compares them with mCollisionEvents, the contacts already reported, and
 * tells the owner of an enter, a stay or an exit. World queries read the owner matrix stored by
 * SetOwnerTransform, so they are only as current as its last call. Friction and bounce of a
 * contact are mixed from the two rigid bodies.
 */
#include "physics/Collider.h"

#include <cmath>
#include <utility>

#include "graphics/GraphicsSystem.h"
#include "graphics/MeshSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/ObjectPresence.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

Math::Matrix4 Translation(const Math::Vector4& v) {
    return Math::Matrix4(1.0f, 0.0f, 0.0f, v[0], 0.0f, 1.0f, 0.0f, v[1], 0.0f, 0.0f, 1.0f, v[2], 0.0f, 0.0f, 0.0f,
                         1.0f);
}

Math::Matrix4 Scaling(const Math::Vector4& v) {
    return Math::Matrix4(v[0], 0.0f, 0.0f, 0.0f, 0.0f, v[1], 0.0f, 0.0f, 0.0f, 0.0f, v[2], 0.0f, 0.0f, 0.0f, 0.0f,
                         1.0f);
}

} // namespace

Collider::Collider() = default;

Collider::Collider(const Math::Vector4& offset, const Math::Vector4& localPosition)
    : mOffset(offset), mLocalPosition(localPosition) {}

Collider::Collider(const Collider& other)
    : Component(other), mbColliding(other.mbColliding), mbTrigger(other.mbTrigger), mbSleeping(other.mbSleeping),
      mOffset(other.mOffset), mScale(other.mScale), mpDebugMesh(other.mpDebugMesh), mnLayer(other.mnLayer),
      mCollisionEvents(other.mCollisionEvents), mCurrentCollisionEvents(other.mCurrentCollisionEvents),
      mLocalPosition(other.mLocalPosition), mVertexBuffer(other.mVertexBuffer), mIndexBuffer(other.mIndexBuffer),
      mDebugMeshOutline(other.mDebugMeshOutline), mBroadPhaseCircle(other.mBroadPhaseCircle),
      mOwnerTransform(other.mOwnerTransform), mRotation(other.mRotation) {}

Collider& Collider::operator=(const Collider& other) {
    if (this == &other) return *this;
    Component::operator=(other);
    mbColliding = other.mbColliding;
    mbTrigger = other.mbTrigger;
    mbSleeping = other.mbSleeping;
    mOffset = other.mOffset;
    mScale = other.mScale;
    mpDebugMesh = other.mpDebugMesh;
    mnLayer = other.mnLayer;
    mCollisionEvents = other.mCollisionEvents;
    mCurrentCollisionEvents = other.mCurrentCollisionEvents;
    mLocalPosition = other.mLocalPosition;
    mVertexBuffer = other.mVertexBuffer;
    mIndexBuffer = other.mIndexBuffer;
    mDebugMeshOutline = other.mDebugMeshOutline;
    mBroadPhaseCircle = other.mBroadPhaseCircle;
    mOwnerTransform = other.mOwnerTransform;
    mRotation = other.mRotation;
    return *this;
}

// The mesh is not deleted here: copies of a collider hold the same pointer.
Collider::~Collider() { mpDebugMesh = nullptr; }

void Collider::Awake() {
    Triangulate();
    // An existing mesh is kept, so a changed outline gets a new one only after DropStaleDebugMesh
    // has cleared the pointer. Triangulate runs first because it fills the index buffer checked
    // here.
    if (mpDebugMesh || mVertexBuffer.IsEmpty() || mIndexBuffer.IsEmpty()) return;
    mpDebugMesh = BuildDebugMesh();
    // Records what the mesh was built from, for DropStaleDebugMesh to compare with.
    if (mpDebugMesh) mDebugMeshOutline = mVertexBuffer;
}

void Collider::DropStaleDebugMesh() {
    if (!mpDebugMesh) return;
    const uint64_t n = mVertexBuffer.size();
    bool bSame = mDebugMeshOutline.size() == n;
    bool bReversed = bSame;
    // Compares point by point, forwards and backwards, until both have failed. A mesh built from
    // a, b, c survives the outline c, b, a but not b, c, a, although that is the same triangle
    // begun elsewhere.
    for (uint64_t i = 0; i < n && (bSame || bReversed); ++i) {
        bSame = bSame && mDebugMeshOutline[i] == mVertexBuffer[i];
        bReversed = bReversed && mDebugMeshOutline[i] == mVertexBuffer[n - 1 - i];
    }
    // The same points turned round (a mirrored owner's outline) draw the same shape.
    if (!bSame && !bReversed) mpDebugMesh = nullptr;
}

Mesh* Collider::BuildDebugMesh() const {
    // Raw meshes are GL objects: headless, the outline stays here on the CPU.
    if (!GraphicsSystem::HasContext() || mVertexBuffer.IsEmpty() || mIndexBuffer.IsEmpty()) return nullptr;
    // Under three points the fan keeps the indices of an earlier outline, which
    // would reach past these vertices; such an outline has no area to show anyway.
    if (mVertexBuffer.size() < 3) return nullptr;
    MeshSystem* meshes = EngineCore::GetInstance() ? EngineCore::GetInstance()->GetSubSystem<MeshSystem>() : nullptr;
    if (!meshes) return nullptr;
    meshes->CreateRawMesh();
    // Vertex 0 is the centre; an outline vertex carries its own position as its
    // normal, which tells the collider shader the rim from the inside.
    meshes->AddVertex(0.0f, 0.0f, 0.0f);
    meshes->AddNormal(0.0f, 0.0f, 1.0f);
    for (const Math::Vector3& p : mVertexBuffer) {
        meshes->AddVertex(p[0], p[1], p[2]);
        meshes->AddNormal(p[0], p[1], p[2]);
    }
    AutoArray<uint16_t> indices;
    indices.reserve(mIndexBuffer.size());
    // The way through short loses nothing up to 65535: 40000 is stored as -25536 and comes back as
    // 40000.
    for (const short index : mIndexBuffer) indices.push_back(static_cast<uint16_t>(index));
    Mesh* mesh = meshes->AddMesh("Collider Mesh", indices);
    meshes->EndMesh();
    return mesh;
}

float Collider::ReadStored(TextSerialiser& serial) {
    constexpr float kLargest = 1.0e7f;
    float value = 0.0f;
    serial >> value;
    // NaN fails this comparison as well, and value != value tells it apart. So NaN reads as 0,
    // while 5e8 is cut to 1e7 below.
    if (!(value >= -kLargest)) return value != value ? 0.0f : -kLargest;
    return value > kLargest ? kLargest : value;
}

RigidBody* Collider::GetOwnerBody() const { return mpOwner ? mpOwner->GetComponent<RigidBody>() : nullptr; }

bool Collider::IsStaticBody(const RigidBody& body) { return body.Get_IsStaticState(); }

bool Collider::IsSleeping() const {
    const RigidBody* body = GetOwnerBody();
    // A static body is never reported as sleeping, whatever mbSleeping says. Without a body the
    // flag alone decides.
    if (body && body->Get_IsStaticState()) return false;
    return mbSleeping;
}

Math::Matrix4 Collider::GetTransformationMatrix() const {
    // A copy is normalised, so mRotation stays as stored. A length of zero would mean dividing by
    // 0 and gets a default rotation instead.
    Math::Quaternion rotation = mRotation;
    const float fLengthSqr = rotation.MagnitudeSqr();
    if (fLengthSqr == 0.0f) {
        rotation = Math::Quaternion();
    } else {
        rotation *= 1.0f / std::sqrt(fLengthSqr);
    }
    return rotation.Matrix() * Scaling(mScale);
}

Math::Matrix4 Collider::GetWorldMatrix() const {
    // A point is scaled, rotated, offset and then placed by the owner. The offset is thus in the
    // owner's space: with an owner scale of 2, an offset of 3 moves the shape by 6.
    return mOwnerTransform * Translation(mOffset) * GetTransformationMatrix();
}

Math::Vector4 Collider::GetGlobalPosition() const {
    // mLocalPosition needs a w of 1, or the translations in the matrix would drop out.
    Math::Vector4 position = GetWorldMatrix() * mLocalPosition;
    // Flattened so that distances between colliders are measured in the plane.
    position[2] = 0.0f;
    return position;
}

void Collider::SetOwnerTransform(const Math::Matrix4& ownerWorld) {
    // Stored first, because a shape such as Circle works out its broad phase circle from this
    // matrix.
    mOwnerTransform = ownerWorld;
    mBroadPhaseCircle = GenerateBoardPhaseCircle();
}

void Collider::SetLocalPosition(const Math::Vector4& localPosition) {
    mLocalPosition = localPosition;
    mBroadPhaseCircle = GenerateBoardPhaseCircle();
}

// ---- events -----------------------------------------------------------------------

CollisionEvent* Collider::FindCollisionEvent(unsigned long long id) {
    // Searches the contacts already reported, not those of the running step. The returned pointer
    // holds only until that list changes.
    for (CollisionEvent& event : mCollisionEvents)
        if (event.mnOtherID == id) return &event;
    return nullptr;
}

void Collider::RemoveCollisionEvent(unsigned long long id) {
    for (uint64_t i = 0; i < mCollisionEvents.size(); ++i) {
        if (mCollisionEvents[i].mnOtherID != id) continue;
        mCollisionEvents.Remove(mCollisionEvents.begin() + i);
        return;
    }
}

bool Collider::HasCollisionWith(unsigned long long id) const {
    for (const CollisionEvent& event : mCollisionEvents)
        if (event.mnOtherID == id) return true;
    return false;
}

bool Collider::HasCollisionWith(const GameObject* other) const {
    for (const CollisionEvent& event : mCollisionEvents)
        if (event.mpOtherObject == other) return true;
    return false;
}

AutoArray<GameObject*> Collider::GetCollidingObjects() const {
    AutoArray<GameObject*> objects;
    for (const CollisionEvent& event : mCollisionEvents) objects.push_back(event.mpOtherObject);
    return objects;
}

void Collider::InformOtherComponents() {
    ObjectPresence presence;
    InformOtherComponents(presence);
}

void Collider::InformOtherComponents(ObjectPresence& presence) {
    GameObject* owner = mpOwner;
    // With 1 and 2 reported and 2 and 3 current, 2 gets a stay, 3 an enter and 1 an exit, and the
    // reported list becomes 2 and 3.
    for (const CollisionEvent& event : mCurrentCollisionEvents) {
        const bool bStay = HasCollisionWith(event.mnOtherID);
        if (owner) {
            if (mbTrigger) {
                // GameObject's trigger forwarding skips a null other object.
                if (bStay)
                    owner->OnTriggerStay(event.mpOtherObject);
                else
                    owner->OnTriggerEnter(event.mpOtherObject);
            } else if (bStay) {
                owner->OnCollisionStay(event);
            } else {
                owner->OnCollisionEnter(event);
            }
        }
        // Contacts that go on are taken out, so what is left after this loop has ended.
        if (bStay) RemoveCollisionEvent(event.mnOtherID);
    }
    if (owner) {
        for (const CollisionEvent& ended : mCollisionEvents) {
            // The other object may be gone since its contact was reported, so presence is asked
            // before the pointer is handed on.
            if (!presence.IsThere(ended.mpOtherObject, ended.mnOtherID)) continue;
            if (mbTrigger)
                owner->OnTriggerExit(ended.mpOtherObject);
            else
                owner->OnCollisionExit(ended);
        }
    }
    // The lists trade storage: this step's events become the reported ones and
    // the old list's room serves the next step.
    mCollisionEvents = std::move(mCurrentCollisionEvents);
    mCurrentCollisionEvents.clear();
}

void Collider::InformOtherComponents(bool entering, const CollisionEvent& event) {
    // Handles one contact at once, without the current list. Entering while already reported
    // counts as a stay and refreshes the stored event; leaving without a report does nothing.
    CollisionEvent* present = FindCollisionEvent(event.mnOtherID);
    if (entering) {
        if (present) {
            if (mpOwner) {
                if (mbTrigger)
                    mpOwner->OnTriggerStay(event.mpOtherObject);
                else
                    mpOwner->OnCollisionStay(event);
            }
            *present = event;
        } else {
            if (mpOwner) {
                if (mbTrigger)
                    mpOwner->OnTriggerEnter(event.mpOtherObject);
                else
                    mpOwner->OnCollisionEnter(event);
            }
            mCollisionEvents.push_back(event);
        }
        return;
    }
    if (!present) return;
    // Losing a contact can take away what a resting body lay on, so the body is woken before the
    // exit call.
    if (RigidBody* body = GetOwnerBody()) body->SetSleeping(false);
    if (mpOwner) {
        if (mbTrigger)
            mpOwner->OnTriggerExit(event.mpOtherObject);
        else
            mpOwner->OnCollisionExit(event);
    }
    RemoveCollisionEvent(event.mnOtherID);
}

// ---- materials --------------------------------------------------------------------

float Collider::DetermineRestitution(const RigidBody& other) const { return MixRestitution(GetOwnerBody(), other); }

float Collider::DetermineStaticFriction(const RigidBody& other) const {
    return MixStaticFriction(GetOwnerBody(), other);
}

float Collider::DetermineKineticFriction(const RigidBody& other) const {
    return MixKineticFriction(GetOwnerBody(), other);
}

float Collider::MixRestitution(const RigidBody* own, const RigidBody& other) {
    if (!own) return 0.0f;
    // The less bouncy body decides: 0.2 and 0.8 give 0.2.
    return own->GetRestitution() < other.GetRestitution() ? own->GetRestitution() : other.GetRestitution();
}

float Collider::MixStaticFriction(const RigidBody* own, const RigidBody& other) {
    // Geometric mean: 0.4 and 0.9 give sqrt(0.36) = 0.6, and one frictionless body makes the
    // result 0. Kinetic friction is mixed the same way.
    return own ? std::sqrt(own->GetStaticFriction() * other.GetStaticFriction()) : 0.0f;
}

float Collider::MixKineticFriction(const RigidBody* own, const RigidBody& other) {
    return own ? std::sqrt(own->GetKineticFriction() * other.GetKineticFriction()) : 0.0f;
}

// ---- outline ----------------------------------------------------------------------

void Collider::Triangulate() {
    const uint64_t n = mVertexBuffer.size();
    if (n < 3) return;
    mIndexBuffer.clear();
    // Builds a fan around vertex 0, the centre that BuildDebugMesh adds, so outline point i has
    // index i + 1. Four points give (0, 1, 2), (0, 2, 3), (0, 3, 4) and, after the loop, the
    // closing (0, 4, 1).
    for (uint64_t k = 1; k < n; ++k) {
        mIndexBuffer.push_back(0);
        mIndexBuffer.push_back(static_cast<short>(k));
        mIndexBuffer.push_back(static_cast<short>(k + 1));
    }
    mIndexBuffer.push_back(0);
    mIndexBuffer.push_back(static_cast<short>(n));
    mIndexBuffer.push_back(1);
}

} // namespace Quorvane
