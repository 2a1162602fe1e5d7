/*
 * Box collider whose outline is four corner points kept in mVertices. The test against another box
 * takes two opposite corners from each, moves them to world space and compares their x and y
 * intervals. Awake and Init replace the outline, while Update and Recompute copy the rotation from
 * the owner's transform.
 */
#include "physics/AABB.h"

#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// The corner order is fixed: upper right, lower right, lower left, upper left. Both isColliding
// tests pick the smallest and largest corner by index, so this order has to agree with mnMinCorner
// and mnMaxCorner.
AutoArray<Vertice> BoxCorners(float halfWidth, float halfHeight, float x, float y) {
    AutoArray<Vertice> corners;
    corners.push_back(Vertice(x + halfWidth, y + halfHeight));
    corners.push_back(Vertice(x + halfWidth, y - halfHeight));
    corners.push_back(Vertice(x - halfWidth, y - halfHeight));
    corners.push_back(Vertice(x - halfWidth, y + halfHeight));
    return corners;
}

} // namespace

AABB::AABB() { mVertices = BoxCorners(25.0f, 25.0f, 0.0f, 0.0f); }

AABB::AABB(const float& width, const float& height, const Math::Vector4& offset) : mfWidth(width), mfHeight(height) {
    mVertices = BoxCorners(width / 2.0f, height / 2.0f, offset[0], offset[1]);
}

Component* AABB::Duplicate() const {
    ComponentDonor<AABB>* donor = ComponentDonor<AABB>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void AABB::Awake() {
    // Replaces the outline a constructor made. The vertex buffer has to be rebuilt before
    // Collider::Awake, which triangulates it.
    mVertices = DefaultSquare();
    ForgetWorldOutline();
    RebuildVertexBuffer();
    Collider::Awake();
}

void AABB::Init() {
    // Cleared even without an owner; both isColliding tests then report no hit instead of reading
    // a missing corner.
    mVertices.clear();
    ForgetWorldOutline();
    if (!mpOwner) return;
    mVertices = BoxCorners(0.5f, 0.5f, 0.0f, 0.0f);
}

void AABB::Update(float) {
    if (mpOwner) mRotation = mpOwner->GetTransform().GetGlobalRotation();
}

void AABB::Recompute() {
    if (!mpOwner) return;
    const Math::Quaternion rotation = mpOwner->GetTransform().GetGlobalRotation();
    if (rotation != mRotation) mRotation = rotation;
}

bool AABB::isColliding(AABB& other) {
    if (mVertices.size() <= mnMinCorner || other.mVertices.size() <= other.mnMinCorner) {
        mbColliding = false;
        return false;
    }
    const Math::Matrix4 worldA = GetWorldMatrix();
    const Math::Matrix4 worldB = other.GetWorldMatrix();
    const Math::Vector4 minA = mVertices[mnMinCorner].mPoint;
    const Math::Vector4 maxA = mVertices[mnMaxCorner].mPoint;
    const Math::Vector4 minB = other.mVertices[other.mnMinCorner].mPoint;
    const Math::Vector4 maxB = other.mVertices[other.mnMaxCorner].mPoint;
    // Row 0 dotted with a point gives its world x and row 1 its world y, so no full matrix product
    // is needed. Boxes spanning x 0 to 1 and 1 to 2 overlap in x, because 1 >= 1 passes.
    const Math::Vector4 rowAx = worldA.GetRow(0), rowAy = worldA.GetRow(1);
    const Math::Vector4 rowBx = worldB.GetRow(0), rowBy = worldB.GetRow(1);
    // Inclusive, evaluated in this order; the first failure ends the test.
    const bool bOverlap = rowBx.Dot(maxB) >= rowAx.Dot(minA) && rowAx.Dot(maxA) >= rowBx.Dot(minB) &&
                          rowAy.Dot(maxA) >= rowBy.Dot(minB) && rowBy.Dot(maxB) >= rowAy.Dot(minA);
    mbColliding = bOverlap;
    return bOverlap;
}

bool AABB::isColliding(const Math::Vector4& point) {
    if (mVertices.size() <= mnMinCorner) {
        mbColliding = false;
        return false;
    }
    // The corners are used as stored, without the world matrix, so the point has to be given in
    // outline space. A point on the border counts as inside.
    const Math::Vector4 lo = mVertices[mnMinCorner].mPoint;
    const Math::Vector4 hi = mVertices[mnMaxCorner].mPoint;
    mbColliding = lo[0] <= point[0] && point[0] <= hi[0] && lo[1] <= point[1] && point[1] <= hi[1];
    return mbColliding;
}

void AABB::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Box_Collider2D");
    Component::Serialise(serial);
    // Height goes before width, and Unserialise reads in the same order.
    serial << mOffset[0] << mOffset[1] << mOffset[2] << mfHeight << mfWidth << mnLayer;
    serial.InsertEndBlock("Box_Collider2D");
}

void AABB::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    mOffset[0] = ReadStored(serial);
    mOffset[1] = ReadStored(serial);
    mOffset[2] = ReadStored(serial);
    mfHeight = ReadStored(serial);
    mfWidth = ReadStored(serial);
    serial >> mnLayer;
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
