/*
 * Keeps an object's scale, position and rotation relative to its parent and composes world values
 * by walking up the parent chain. Attaching and detaching convert the stored values between world
 * and parent space, so an object keeps its world position when its parent changes. Setters raise a
 * dirty flag, and the local matrix is rebuilt at its next read. Stored text carries world values
 * plus the parent's ID, which Awake turns into a link through SetParent.
 */
#include "objects/Transform.h"

#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Takes a copy, so the caller's quaternion keeps its value. For a unit quaternion the conjugate is
// the inverse rotation, which is how SetParent undoes the parent's turn.
Math::Quaternion Conjugated(Math::Quaternion q) { return q.Conjugate(); }

Math::Matrix4 Translation(const Math::Vector4& p) {
    return Math::Matrix4(1.0f, 0.0f, 0.0f, p[0], 0.0f, 1.0f, 0.0f, p[1], 0.0f, 0.0f, 1.0f, p[2], 0.0f, 0.0f, 0.0f,
                         1.0f);
}

Math::Matrix4 Scaling(const Math::Vector4& s) {
    return Math::Matrix4(s[0], 0.0f, 0.0f, 0.0f, 0.0f, s[1], 0.0f, 0.0f, 0.0f, 0.0f, s[2], 0.0f, 0.0f, 0.0f, 0.0f,
                         1.0f);
}

} // namespace

Transform::Transform(GameObject* owner) : Component(owner) {}

// Of the hierarchy only the parent's ID is copied, not the parent pointer or the child list: the
// copy is linked to nothing until Awake looks the ID up.
Transform::Transform(const Transform& other)
    : Component(other), mnParentID(other.mnParentID), mScale(other.mScale), mPosition(other.mPosition),
      mRotation(other.mRotation) {}

Transform& Transform::operator=(const Transform& other) {
    if (this == &other) return *this;
    // Travels with mLocalMatrix, so a copied matrix is reused only if it was current in the
    // source. This object's own parent pointer and children stay as they are.
    mbDirty = other.mbDirty;
    mLocalMatrix = other.mLocalMatrix;
    mScale = other.mScale;
    mPosition = other.mPosition;
    mRotation = other.mRotation;
    mnParentID = other.mnParentID;
    return *this;
}

// ---- hierarchy --------------------------------------------------------------

bool Transform::IsDescendant(const Transform* candidate) const {
    for (const Transform* child : mChildren) {
        if (child == candidate || child->IsDescendant(candidate)) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent) {
    if (mpParent) RemoveParent();
    // A cycle would make every world query recurse without end: refuse it and stay
    // a root where we are.
    if (parent == this || (parent && IsDescendant(parent))) {
        mnParentID = kNoParent;
        return;
    }
    mpParent = parent;
    if (!parent) return;

    // From here the local fields are taken as world values: RemoveParent has brought them there,
    // or this was a root already. With a parent at x 10 and scale 2, a child at world x 14 gets
    // local x (14 - 10) / 2 = 2, and its scale 1 becomes 0.5.
    Math::Matrix4 inverse = parent->GetTransformMatrix();
    inverse.AffineInverse();
    mScale *= parent->GetGlobalScale().Reciprocal();
    mPosition = inverse * mPosition;
    mRotation = Conjugated(parent->GetGlobalRotation()) * mRotation;
    mbDirty = true;
    mnParentID = parent->GetOwner() ? parent->GetOwner()->GetID() : kNoParent;
    parent->OnChildAdd(this);
}

void Transform::RemoveParent() {
    if (!mpParent) return;
    Transform* parent = mpParent;
    mpParent = nullptr;
    parent->RemoveChild(this);
    mnParentID = kNoParent;
}

void Transform::RemoveChild(Transform* child) {
    for (uint64_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] != child) continue;
        mChildren.FastRemove(i);
        child->OnParentRemove(this);
        OnChildRemove(child);
        return;
    }
}

// Reverses the conversion in SetParent: under a parent at x 10 with scale 2, local x 2 returns to
// 2 * 2 + 10 = 14. The parent's present transform is used, so the child stays where it is now.
void Transform::OnParentRemove(Transform* oldParent) {
    mScale = oldParent->GetGlobalScale() * mScale;
    mPosition = oldParent->GetTransformMatrix() * mPosition;
    mRotation = oldParent->GetGlobalRotation() * mRotation;
    mbDirty = true;
}

// Cuts the link without the conversion RemoveParent does: the values stay relative to the old
// parent, and that parent's child list is not touched.
void Transform::ForgetParent() {
    mpParent = nullptr;
    mnParentID = kNoParent;
}

void Transform::ForgetChild(Transform* child) {
    for (uint64_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] == child) {
            mChildren.FastRemove(i);
            return;
        }
    }
}

void Transform::Awake() {
    if (mnParentID == 0 || mnParentID == kNoParent) return;
    const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
    Scene* scene = scenes ? scenes->GetCurrentScenePtr() : nullptr;
    if (!scene) return;
    GameObject* parent = scene->FindGameObject(mnParentID);
    // Objects wake more than once (scene and prefab reads, copies): under the same
    // parent a second wake must not detach and re-attach, which would reorder the
    // parent's children and round the local placement through world space.
    if (!parent || mpParent == &parent->GetTransform()) return;
    SetParent(&parent->GetTransform());
}

// ---- local values -------------------------------------------------------------

void Transform::SetScale(const Math::Vector4& scale) {
    mScale = scale;
    mbDirty = true;
}

void Transform::SetPosition(const Math::Vector4& position) {
    mPosition = position;
    mbDirty = true;
}

void Transform::SetRotation(Math::Angle x, Math::Angle y, Math::Angle z) {
    mRotation = Math::Quaternion::FromEuler(x, y, z);
    mbDirty = true;
}

void Transform::SetRotation(const Math::Quaternion& rotation) {
    mRotation = rotation;
    mbDirty = true;
}

// ---- world values -------------------------------------------------------------

Math::Vector4 Transform::GetGlobalPosition() const {
    return mpParent ? mpParent->GetTransformMatrix() * mPosition : mPosition;
}

Math::Vector4 Transform::GetGlobalScale() const {
    // Lane by lane, as re-parenting divides it out: a parent's rotation must not
    // turn a scale into a rotated vector.
    return mpParent ? mpParent->GetGlobalScale() * mScale : mScale;
}

Math::Quaternion Transform::GetGlobalRotation() const {
    return mpParent ? mpParent->GetGlobalRotation() * mRotation : mRotation;
}

void Transform::SetGlobalPosition(const Math::Vector4& position) {
    mbDirty = true;
    if (!mpParent) {
        mPosition = position;
        return;
    }
    Math::Matrix4 inverse = mpParent->GetTransformMatrix();
    inverse.AffineInverse();
    mPosition = inverse * position;
}

void Transform::SetGlobalScale(const Math::Vector4& scale) {
    mbDirty = true;
    mScale = mpParent ? scale * mpParent->GetGlobalScale().Reciprocal() : scale;
}

// ---- matrices -----------------------------------------------------------------

const Math::Matrix4& Transform::GetLocalTransformMatrix() const {
    if (!mbDirty) return mLocalMatrix;
    mbDirty = false;
    // An all-zero quaternion cannot be normalised without dividing by 0, so a default one replaces
    // it. Either result is written back to mRotation, even though the method is const.
    if (mRotation[0] == 0.0f && mRotation[1] == 0.0f && mRotation[2] == 0.0f && mRotation[3] == 0.0f) {
        mRotation = Math::Quaternion();
    } else {
        Math::Vector4 q(mRotation[0], mRotation[1], mRotation[2], mRotation[3]);
        q.Normalise();
        mRotation = Math::Quaternion(q[0], q[1], q[2], q[3]);
    }
    // Applied right to left: scale, rotation, translation. With scale 2, a quarter turn about z
    // and position (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and (5, 2).
    mLocalMatrix = Translation(mPosition) * mRotation.Matrix() * Scaling(mScale);
    return mLocalMatrix;
}

// Only the local matrix is cached. The product with the ancestors is worked out at each call, so a
// moved parent needs no dirty mark on its children.
Math::Matrix4 Transform::GetTransformMatrix() const {
    return mpParent ? mpParent->GetTransformMatrix() * GetLocalTransformMatrix() : GetLocalTransformMatrix();
}

// ---- persistence --------------------------------------------------------------

void Transform::Serialise(TextSerialiser& serial) const {
    const Math::Vector4 scale = GetGlobalScale();
    const Math::Vector4 position = GetGlobalPosition();
    const Math::Quaternion rotation = GetGlobalRotation();
    serial.InsertStartBlock("Transform");
    serial << scale[0] << scale[1] << scale[2] << position[0] << position[1] << position[2] << rotation[0]
           << rotation[1] << rotation[2] << rotation[3] << mnParentID;
    serial.InsertEndBlock("Transform");
}

// The values read are world values. They stand in the local fields until Awake finds the parent by
// mnParentID and SetParent converts them.
void Transform::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    float values[10];
    for (float& value : values) serial >> value;
    serial >> mnParentID;
    mScale = Math::Vector4(values[0], values[1], values[2], mScale[3]);
    mPosition = Math::Vector4(values[3], values[4], values[5], 1.0f);
    mRotation = Math::Quaternion(values[6], values[7], values[8], values[9]);
    mbDirty = true;
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
