/*
 * Tests a single point against other points, circles, polygons and boxes. The circle and polygon
 * tests record a hit as a collision event on one of the two colliders, chosen by a flag; the
 * isColliding overloads choose the point. Boxes share the polygon test. In these events the normal
 * leads from the receiving side towards the other and is not unit length.
 */
#include "physics/PointCollider.h"

#include <cmath>

#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// The event of a point test seen from `self`; materials are not mixed.
CollisionEvent StartEvent(const Collider& self, const Collider& other) {
    CollisionEvent event;
    event.mpThisObject = self.GetOwner();
    event.mpOtherObject = other.GetOwner();
    // An ID of 0 stands for a collider without an owner.
    event.mnOtherID = other.GetOwner() ? other.GetOwner()->GetID() : 0;
    return event;
}

} // namespace

PointCollider::PointCollider(const Math::Vector4& localPosition, const Math::Vector4& offset)
    : Collider(offset, localPosition) {}

Component* PointCollider::Duplicate() const {
    ComponentDonor<PointCollider>* donor = ComponentDonor<PointCollider>::GetDonor();
    // The copy lives in the donor's pool; without a donor the result is null.
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

BroadPhaseCircle PointCollider::GenerateBoardPhaseCircle() const { return BroadPhaseCircle(0.0f, GetGlobalPosition()); }

// Unlike the other overloads, this one adds no event and leaves the colliding state alone.
bool PointCollider::isColliding(PointCollider& other) { return GetGlobalPosition() == other.GetGlobalPosition(); }

bool PointCollider::isColliding(Circle& circle) { return TestCircle(*this, circle, false); }

bool PointCollider::isColliding(Circle* const& circle) { return TestCircle(*this, *circle, false); }

bool PointCollider::isColliding(Convex& polygon) { return TestPolygon(*this, polygon, false); }

bool PointCollider::isColliding(AABB& box) { return TestPolygon(*this, box, false); }

bool PointCollider::TestCircle(PointCollider& point, Circle& circle, bool fromCircle) {
    const Math::Vector4 x = point.GetGlobalPosition();
    const Math::Vector4 c = circle.GetGlobalPosition();
    const float r = circle.GetRadius();
    const float fDistanceSqr = (c - x).MagnitudeSqr();
    // Strict, so a point exactly on the circle misses, and a circle of radius 0 is never hit.
    // Written negated so that a NaN distance also misses.
    if (!(fDistanceSqr < r * r)) return false;
    // Only the chosen side gets the event and the colliding state; the other collider is not
    // changed by this call.
    Collider& self = fromCircle ? static_cast<Collider&>(circle) : static_cast<Collider&>(point);
    const Collider& other = fromCircle ? static_cast<const Collider&>(point) : static_cast<const Collider&>(circle);
    CollisionEvent event = StartEvent(self, other);
    // A point at the centre gives the zero normal: it is not normalised, so no
    // division is involved.
    event.mNormal = fromCircle ? x - c : c - x;
    // Half the chord through the point, not the distance to the rim: radius 5 and distance 3 give
    // 4, and a point at the centre gives the full 5.
    event.mfPenetrationDepth = std::sqrt(r * r - fDistanceSqr);
    self.AddCurrentCollisionEvent(event);
    self.SetColliding(true);
    return true;
}

bool PointCollider::TestPolygon(PointCollider& point, Convex& polygon, bool fromPolygon) {
    const AutoArray<Edge> edges = polygon.GetConvexEdges();
    if (edges.IsEmpty()) return false;
    const Math::Vector4 x = point.GetGlobalPosition();
    // Inside or on the outline. A box's corners run clockwise, so its edge normals
    // point inwards: the winding (twice the signed area) says which side is out.
    float fWinding = 0.0f;
    for (const Edge& edge : edges) fWinding += edge.mStart[0] * edge.mEdge[1] - edge.mStart[1] * edge.mEdge[0];
    // A clockwise unit square sums to -2, so fOut is -1 and turns its inward normals outwards.
    // With zero winding there is no inside, and the distance check further down decides alone.
    if (fWinding != 0.0f) {
        const float fOut = fWinding > 0.0f ? 1.0f : -1.0f;
        for (const Edge& edge : edges)
            if (fOut * edge.mNormal.Dot(x - edge.mStart) > 0.0f) return false;
    }

    float fBest = 3.4028235e38f;
    Math::Vector4 closest;
    bool bFound = false;
    for (const Edge& edge : edges) {
        // t / ee is the fraction of the edge at which x projects. For an edge from (0,0) to (4,0)
        // and x = (1,2), t is 4 and ee is 16, so q is (1,0) at distance 2. Projections beyond an
        // end clamp to that end, and a zero-length edge keeps its start, which avoids dividing by
        // zero.
        const float t = edge.mEdge.Dot(x - edge.mStart);
        const float ee = edge.mEdge.Dot(edge.mEdge);
        Math::Vector4 q = edge.mStart;
        if (t > ee)
            q = edge.mStart + edge.mEdge;
        else if (t >= 0.0f && ee > 0.0f)
            q = edge.mStart + edge.mEdge * (t / ee);
        const float fDistance = (x - q).Magnitude();
        // Strict, so of two equally near edges the earlier one supplies the contact point.
        if (fDistance < fBest) {
            fBest = fDistance;
            closest = q;
            bFound = true;
        }
    }
    // Only a non-finite outline leaves no edge. An outline without area (a line
    // or a point) is touched only on itself.
    if (!bFound || (fWinding == 0.0f && fBest > 0.0f)) return false;

    Collider& self = fromPolygon ? static_cast<Collider&>(polygon) : static_cast<Collider&>(point);
    const Collider& other = fromPolygon ? static_cast<const Collider&>(point) : static_cast<const Collider&>(polygon);
    CollisionEvent event = StartEvent(self, other);
    event.mContactPoint = closest;
    event.mfPenetrationDepth = fBest;
    // Its length equals the penetration depth, so it is the zero vector for a point on the
    // outline.
    event.mNormal = fromPolygon ? x - closest : closest - x;
    // Keeps the normal a direction, whatever fourth components the two points carry.
    event.mNormal[3] = 0.0f;
    self.AddCurrentCollisionEvent(event);
    self.SetColliding(true);
    return true;
}

// ---- persistence ----------------------------------------------------------------------

void PointCollider::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Circle_Collider2D");
    Component::Serialise(serial);
    serial << mOffset[0] << mOffset[1] << mOffset[2] << mLocalPosition[0] << mLocalPosition[1] << mLocalPosition[2]
           << int32_t(mbTrigger ? 1 : 0) << mnLayer;
    serial.InsertEndBlock("Circle_Collider2D");
}

// Reads the fields in the order Serialise writes them, with the trigger flag stored as 0 or 1.
void PointCollider::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    for (unsigned i = 0; i < 3; ++i) mOffset[i] = ReadStored(serial);
    for (unsigned i = 0; i < 3; ++i) mLocalPosition[i] = ReadStored(serial);
    int32_t nTrigger = 0;
    serial >> nTrigger;
    mbTrigger = nTrigger != 0;
    eColLayer nLayer = 0;
    serial >> nLayer;
    mnLayer = nLayer;
    serial.ConsumeEndBlock();
    // Drops vertices built before the load, as the offset and position may have changed.
    mVertexBuffer.clear();
}

} // namespace Quorvane
