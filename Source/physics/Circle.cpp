/*
 * Round collider with tests against circles and polygons; tests against points are passed on to
 * PointCollider. A hit builds a CollisionEvent as seen from one side, with the normal pointing
 * from that side to the other, and adds it to that side's current events. The outline has radius
 * 0.5 and is scaled by mfRadius, so the stored value acts as a diameter. One debug mesh is shared
 * between circles.
 */
#include "physics/Circle.h"

#include <cmath>

#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "physics/Convex.h"
#include "physics/PointCollider.h"
#include "physics/RigidBody.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Centre distances up to this count as concentric in the circle test.
constexpr float kEpsilon = 1.1920929e-7f;
// 2 pi / 31 as a 32-bit float: the angle between two outline points.
constexpr float kOutlineStep = 0.2026834f;

Mesh*& SharedMesh() {
    static Mesh* spMesh = nullptr;
    return spMesh;
}

// The event every circle test starts from, seen from `self` towards `other`.
CollisionEvent StartEvent(const Collider& self, const Collider& other) {
    CollisionEvent event;
    event.mpThisObject = self.GetOwner();
    event.mpOtherObject = other.GetOwner();
    event.mnOtherID = other.GetOwner() ? other.GetOwner()->GetID() : 0;
    event.mbThisIsTrigger = self.IsTrigger();
    event.mbOtherIsTrigger = other.IsTrigger();
    return event;
}

const RigidBody* BodyOf(const Collider& collider) {
    return collider.GetOwner() ? collider.GetOwner()->GetComponent<RigidBody>() : nullptr;
}

void MixMaterials(const Collider& self, const Collider& other, CollisionEvent& event) {
    const RigidBody* otherBody = BodyOf(other);
    // Without a body on the other side, the event keeps the values it was made with. If only the
    // own body is missing, the Determine calls give 0.
    if (!otherBody) return;
    event.mfRestitution = self.DetermineRestitution(*otherBody);
    event.mfStaticFriction = self.DetermineStaticFriction(*otherBody);
    event.mfKineticFriction = self.DetermineKineticFriction(*otherBody);
}

} // namespace

Circle::Circle() : Collider(Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f)) {}

Circle::Circle(const float& radius, const Math::Vector4& offset)
    : Collider(offset, Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f)), mfRadius(radius) {}

Component* Circle::Duplicate() const {
    ComponentDonor<Circle>* donor = ComponentDonor<Circle>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

Mesh* Circle::GetSharedMesh() { return SharedMesh(); }

// The next circle to wake builds the mesh afresh. Circles that already hold the old pointer in
// mpDebugMesh are not told.
void Circle::ForgetSharedMesh() { SharedMesh() = nullptr; }

void Circle::Awake() {
    mScale[0] = mfRadius;
    mScale[1] = mfRadius;
    // Without a graphics context BuildDebugMesh gives null, so the shared pointer stays empty and
    // the next Awake tries again. Triangulate comes first because the mesh needs its indices.
    if (!SharedMesh()) {
        mVertexBuffer.clear();
        for (uint32_t i = 0; i < kOutlinePoints; ++i) {
            const float fAngle = float(i) * kOutlineStep;
            mVertexBuffer.push_back(Math::Vector3(0.5f * std::cos(fAngle), 0.5f * std::sin(fAngle), 0.0f));
        }
        Triangulate();
        SharedMesh() = BuildDebugMesh();
    }
    mpDebugMesh = SharedMesh();
}

float Circle::GetRadius() const {
    const float m00 = mOwnerTransform.GetRow(0)[0];
    const float m11 = mOwnerTransform.GetRow(1)[1];
    // The diagonal entry of larger size is taken with its sign, which fabs drops at the end. With
    // mfRadius 4 and entries 3 and -5, the radius is |4 * -5 * 0.5| = 10.
    const float m = std::fabs(m00) > std::fabs(m11) ? m00 : m11;
    return std::fabs(mfRadius * m * 0.5f);
}

BroadPhaseCircle Circle::GenerateBoardPhaseCircle() const { return BroadPhaseCircle(GetRadius(), GetGlobalPosition()); }

// ---- circle against circle ----------------------------------------------------------

bool Circle::isColliding(Circle* const& other) { return isColliding(*other, other->GetGlobalPosition()); }

bool Circle::isColliding(Circle& other, Math::Vector4 otherPosition) {
    const Math::Vector4 centre = GetGlobalPosition();
    const Math::Vector4 d = otherPosition - centre;
    const float rA = GetRadius();
    const float rB = other.GetRadius();
    const float R = rA + rB;
    const float fDistanceSqr = d.Dot(d);
    // Strict, so circles that just touch do not collide. Passing it also means R is above 0 for
    // the division below, and the negated form makes a NaN distance count as no hit.
    if (!(fDistanceSqr < R * R)) return false;

    CollisionEvent event = StartEvent(*this, other);
    const float fDistance = std::sqrt(fDistanceSqr);
    if (fDistance > kEpsilon) {
        event.mNormal = d / fDistance;
        event.mfPenetrationDepth = R - fDistance;
        // Divides the line between the centres in the ratio of the radii. With centres at x 0 and
        // 3 and radii 1 and 3, the depth is 4 - 3 = 1 and the contact lies at (3 * 0 + 1 * 3) / 4
        // = 0.75.
        event.mContactPoint = (rB * centre + rA * otherPosition) / R;
        event.mCollisionDirection = d / fDistance;
    } else {
        // Concentric: any direction will do, so a fixed one instead of 0 / 0.
        event.mNormal = Math::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        event.mfPenetrationDepth = rA;
        event.mContactPoint = centre;
    }
    event.mNormal[2] = 0.0f;
    mbColliding = true;
    other.mbColliding = true;
    MixMaterials(*this, other, event);
    AddCurrentCollisionEvent(event);
    return true;
}

// ---- circle against polygon -----------------------------------------------------------

bool Circle::isColliding(Convex& polygon) { return TestPolygon(*this, polygon, false); }

bool Circle::isColliding(Convex* const& polygon) { return TestPolygon(*this, *polygon, false); }

// Serves both sides: fromPolygon picks which collider gets the event and the colliding flag, and
// turns the normal to match.
bool Circle::TestPolygon(Circle& circle, Convex& polygon, bool fromPolygon) {
    Collider& self = fromPolygon ? static_cast<Collider&>(polygon) : static_cast<Collider&>(circle);
    const Collider& other = fromPolygon ? static_cast<const Collider&>(circle) : static_cast<const Collider&>(polygon);
    const AutoArray<Edge> edges = polygon.GetConvexEdges();
    if (edges.IsEmpty()) return false;
    const Math::Vector4 c = circle.GetGlobalPosition();
    const float r = circle.GetRadius();

    bool bInside = true;
    for (const Edge& edge : edges) {
        // Edge normals are taken as pointing outwards, so the centre is inside only if it lies
        // behind or on the line of every edge.
        if (!(edge.mNormal.Dot(edge.mStart - c) >= 0.0f)) {
            bInside = false;
            break;
        }
    }

    if (bInside) {
        float fBest = 3.4028235e38f;
        Math::Vector4 bestNormal;
        bool bFound = false;
        for (const Edge& edge : edges) {
            // A degenerate edge has no normal to give.
            if (!(edge.mNormal.MagnitudeSqr() > 0.0f)) continue;
            Math::Vector4 n = edge.mNormal;
            n.Normalise();
            const float fDistance = std::fabs((c - edge.mStart).Dot(n));
            if (fDistance < fBest) {
                fBest = fDistance;
                bestNormal = n;
                bFound = true;
            }
        }
        if (!bFound) return false;
        CollisionEvent event = StartEvent(self, other);
        event.mNormal = fromPolygon ? bestNormal : -bestNormal;
        // To get free, the centre has to reach the edge and then go a full radius further: r 0.5
        // with the nearest edge 0.25 away gives 0.75.
        event.mfPenetrationDepth = r + fBest;
        self.SetColliding(true);
        self.AddCurrentCollisionEvent(event);
        return true;
    }

    // The first edge within reach ends the test, so where several are in reach their order
    // decides.
    for (const Edge& edge : edges) {
        const Math::Vector4 v = c - edge.mStart;
        const float t = edge.mEdge.Dot(v);
        const float ee = edge.mEdge.Dot(edge.mEdge);
        Math::Vector4 q = edge.mStart;
        // Finds the closest point on the segment. For a start (0, 0), an edge (4, 0) and a centre
        // (1, 2), t is 4 and ee is 16, so q lies a quarter along, at (1, 0). Beyond either end q
        // is that end, and an edge of length zero keeps its start, which avoids dividing by 0.
        if (t > ee)
            q = edge.mStart + edge.mEdge;
        else if (t >= 0.0f && ee > 0.0f)
            q = edge.mStart + edge.mEdge * (t / ee);
        const float fDistance = (c - q).Magnitude();
        // Touching counts as a hit here, unlike in the circle test.
        if (!(r >= fDistance)) continue;

        CollisionEvent event = StartEvent(self, other);
        event.mfPenetrationDepth = r - fDistance;
        const Math::Vector4 s = fromPolygon ? c - q : q - c;
        // This is s turned by a quarter in the plane, and it is not normalised.
        event.mCollisionDirection = Math::Vector4(-s[1], s[0], s[2], s[3]);
        event.mContactPoint = q;
        MixMaterials(self, other, event);
        self.SetColliding(true);
        if (s.MagnitudeSqr() > 0.0f) {
            event.mNormal = s;
            event.mNormal.Normalise();
        } else {
            // The centre on the outline itself: the edge's own normal, from the side
            // whose test this is.
            event.mNormal = fromPolygon ? edge.mNormal : -edge.mNormal;
        }
        event.mNormal[2] = 0.0f;
        self.AddCurrentCollisionEvent(event);
        return true;
    }
    return false;
}

// ---- circle against point -----------------------------------------------------------

bool Circle::isColliding(PointCollider& point) { return PointCollider::TestCircle(point, *this, true); }

bool Circle::isColliding(PointCollider* const& point) { return PointCollider::TestCircle(*point, *this, true); }

// ---- persistence ----------------------------------------------------------------------

void Circle::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Circle_Collider2D");
    Component::Serialise(serial);
    serial << mOffset[0] << mOffset[1] << mOffset[2] << mLocalPosition[0] << mLocalPosition[1] << mLocalPosition[2]
           << mfRadius << int32_t(mbTrigger ? 1 : 0) << mnLayer;
    serial.InsertEndBlock("Circle_Collider2D");
}

void Circle::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    for (unsigned i = 0; i < 3; ++i) mOffset[i] = ReadStored(serial);
    for (unsigned i = 0; i < 3; ++i) mLocalPosition[i] = ReadStored(serial);
    mfRadius = ReadStored(serial);
    int32_t nTrigger = 0;
    serial >> nTrigger;
    mbTrigger = nTrigger != 0;
    eColLayer nLayer = 0;
    serial >> nLayer;
    mnLayer = nLayer;
    serial.ConsumeEndBlock();
    mVertexBuffer.clear();
    // Has to follow mfRadius, since the world matrix scales by mScale.
    mScale[0] = mfRadius;
    mScale[1] = mfRadius;
}

} // namespace Quorvane
