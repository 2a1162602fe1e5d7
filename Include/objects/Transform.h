// The placement of a GameObject relative to its parent, and the only carrier of
// the object hierarchy. Every object embeds exactly one; its owner is that object.
// It caches only its local matrix; world values are computed on demand by walking
// up the parents. Re-parenting keeps the world placement. Parent and children are
// referred to, not owned.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Angle.h"
#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector4.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class Scene;

class Transform : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Transform);
    static constexpr uint32_t kRealType = kNoType;
    static constexpr bool kMatchRealType = false;
    // Parent id meaning "none" (0 means the same when waking).
    static constexpr uint64_t kNoParent = ~uint64_t{0};

    explicit Transform(GameObject* owner = nullptr);
    // A new id; flags, parent id, scale, position and rotation copied; no owner,
    // parent or children; identity matrix, dirty.
    Transform(const Transform& other);
    // Copies the dirty flag, the cached matrix, scale, position, rotation and the
    // parent id, nothing else.
    Transform& operator=(const Transform& other);
    ~Transform() override = default;

    static const char* GetCompileName() { return "Transform"; }
    uint32_t GetComponentType() const override { return kFamily; }
    std::string GetEditorName() const override { return "Transform"; }
    // Re-parents by the stored parent id, in the current scene, keeping the world
    // placement. Nothing when the id is 0 or all ones, or no object has it.
    void Awake() override;
    void Init() override {}
    // Objects clone their transforms themselves.
    Component* Duplicate() const override { return nullptr; }
    // The "Transform" block: world scale xyz, world position xyz, world rotation
    // xyzw, parent id.
    void Serialise(TextSerialiser& serial) const override;
    // Reads the block into the local values (they are world values until Awake
    // re-parents); the parent pointer is not touched.
    void Unserialise(TextSerialiser& serial) override;
    void EditorUI() override {}

    // ---- hierarchy ----
    Transform* GetParent() const { return mpParent; }
    uint64_t GetParentID() const { return mnParentID; }
    // Stores the id only; Awake re-parents by it.
    void SetParentID(uint64_t id) { mnParentID = id; }
    const AutoArray<Transform*>& GetAllChild() const { return mChildren; }
    // Detaches from the old parent and attaches under the new one, keeping the
    // world placement. The transform itself or one of its descendants is refused:
    // the transform then stays a root (parent id all ones) at its world placement.
    // Null detaches.
    void SetParent(Transform* parent);
    void RemoveParent();
    void AddChild(Transform* child) {
        if (child) child->SetParent(this);
    }
    // Takes child out of the children list and turns its local values into world
    // values. Leaves the child's parent pointer and id alone: callers clear them.
    void RemoveChild(Transform* child);

    // ---- local values (relative to the parent), world units and radians ----
    Math::Vector4 GetScale() const { return mScale; }
    Math::Vector4 GetPosition() const { return mPosition; }
    Math::Quaternion GetRotation() const { return mRotation; }
    void SetScale(const Math::Vector4& scale);
    void SetScale(float x, float y, float z) { SetScale(Math::Vector4(x, y, z, 0.0f)); }
    void SetPosition(const Math::Vector4& position);
    void SetPosition(float x, float y, float z) { SetPosition(Math::Vector4(x, y, z, 1.0f)); }
    void SetRotation(Math::Angle x, Math::Angle y, Math::Angle z);
    void SetRotation(const Math::Quaternion& rotation);

    // ---- world values ----
    Math::Vector4 GetGlobalPosition() const;
    // The lane-by-lane product of the scales up the parent chain.
    Math::Vector4 GetGlobalScale() const;
    Math::Quaternion GetGlobalRotation() const;
    void SetGlobalPosition(const Math::Vector4& position);
    void SetGlobalPosition(float x, float y, float z) { SetGlobalPosition(Math::Vector4(x, y, z, 1.0f)); }
    void SetGlobalScale(const Math::Vector4& scale);
    void SetGlobalScale(float x, float y, float z) { SetGlobalScale(Math::Vector4(x, y, z, 0.0f)); }

    // ---- matrices ----
    // Translation x rotation x scale, rebuilt first when a setter marked it stale.
    const Math::Matrix4& GetLocalTransformMatrix() const;
    // The parent's world matrix times the local matrix; computed on every call.
    Math::Matrix4 GetTransformMatrix() const;

private:
    friend class Scene;

    void OnParentRemove(Transform* oldParent);
    void OnChildAdd(Transform* child) { mChildren.push_back(child); }
    void OnChildRemove(Transform*) {}
    bool IsDescendant(const Transform* candidate) const;
    // Drops the link to the parent without any placement change: the removal pass
    // uses it when parent and child are freed together.
    void ForgetParent();
    void ForgetChild(Transform* child);

    mutable bool mbDirty = true;
    Transform* mpParent = nullptr;
    AutoArray<Transform*> mChildren;
    uint64_t mnParentID = kNoParent;
    mutable Math::Matrix4 mLocalMatrix;
    Math::Vector4 mScale{1.0f, 1.0f, 1.0f, 0.0f};
    Math::Vector4 mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    mutable Math::Quaternion mRotation;
};

} // namespace Quorvane
