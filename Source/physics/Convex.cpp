/*
 * Implements the polygon collider: its cached world outline, its edges and bounding circle, the
 * overlap test and its storage. World points are computed from the local vertices on demand and
 * reused until the placement or the vertex list changes. The overlap test runs GJK on the
 * difference of two outlines to see whether it contains the origin, then EPA grows the resulting
 * triangle to find the normal, the depth and a contact point. Results go into an event on the
 * collider that ran the test, so the pair must be tested in both directions for each side to get
 * one. The caches are filled from const methods, so even reading one polygon from several threads
 * needs outside locking.
 */
#include "physics/Convex.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "physics/Circle.h"
#include "physics/PointCollider.h"
#include "physics/RigidBody.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
// The expansion stops once the support point lies no farther than this beyond the closest edge.
constexpr double kExpansionTolerance = 0.011920928955078125;
// World units: an edge of the polytope this near the origin passes through it.
constexpr float kTouchDistance = 1.0e-3f;

// A quarter turn counterclockwise: (1, 0) becomes (0, 1). Zero z and w keep later dot products in
// the plane.
Math::Vector4 Perp(const Math::Vector4& v) { return Math::Vector4(-v[1], v[0], 0.0f, 0.0f); }

// Unlike a comparison of floats, this tells 0 from -0 and finds a NaN equal to itself when its
// bits match.
bool SameBits(const Math::Vector4& a, const Math::Vector4& b) {
    const __m128 ra = a.GetRaw();
    const __m128 rb = b.GetRaw();
    return std::memcmp(&ra, &rb, sizeof(ra)) == 0;
}

bool IsFinite(const Math::Vector4& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

} // namespace

// A view of one polygon's world outline (Convex::GetWorldOutline), valid until
// the polygon's placement or vertex list changes.
struct Convex::WorldOutline {
    // Ties keep the earliest vertex; the index is written only when a later one wins.
    const Math::Vector4& Farthest(const Math::Vector4& direction, uint32_t& index) const {
        // The outline must have at least one point, and index must be 0 on entry: the search
        // starts from point 0, and the final lookup uses index even when no later point has won.
        float best = mpPoints[0].Dot(direction);
        for (uint32_t i = 1; i < mnSize; ++i) {
            const float d = mpPoints[i].Dot(direction);
            if (d > best) {
                best = d;
                index = i;
            }
        }
        return mpPoints[index];
    }
    // Writes the support point of this outline along direction minus that of b
    // against it into point (both indices start at 0).
    void MinkowskiPoint(const WorldOutline& b, const Math::Vector4& direction, SimplexVertex& point) const {
        point.mnIndexA = 0;
        point.mnIndexB = 0;
        const Math::Vector4& pa = Farthest(direction, point.mnIndexA);
        const Math::Vector4& pb = b.Farthest(-direction, point.mnIndexB);
        // A point of the difference A - B. The shapes share a point exactly when this difference
        // contains the origin: (2, 0) on A and (2, 0) on B give (0, 0). Directions carry w = 0, so
        // setting w to 1 here does not affect dot products with them.
        point.mPoint = pa - pb;
        point.mPoint[3] = 1.0f;
    }
    size_t size() const { return mnSize; }
    const Math::Vector4& operator[](size_t i) const { return mpPoints[i]; }
    const Math::Vector4* begin() const { return mpPoints; }
    const Math::Vector4* end() const { return mpPoints + mnSize; }

    const Math::Vector4* mpPoints = nullptr;
    size_t mnSize = 0;
};

// Compares the stored inputs of the world matrix with the current ones. A value that influences
// the matrix but is not compared here would leave an outdated outline in use, so a new input
// belongs both here and in GetPlacedMatrix.
bool Convex::IsPlacedAt(const Placement& placement) const {
    // Bits, not values: the kept matrix is reused only for exactly these inputs.
    const __m128 rotation = mRotation.GetRaw();
    const __m128 kept = placement.mRotation.GetRaw();
    return std::memcmp(&placement.mOwner, &mOwnerTransform, sizeof(Math::Matrix4)) == 0 &&
           SameBits(placement.mOffset, mOffset) && SameBits(placement.mScale, mScale) &&
           std::memcmp(&rotation, &kept, sizeof(rotation)) == 0;
}

// Returns a reference to the cached matrix, which a later call may overwrite. Copy what must
// outlive the next change of placement. A rebuilt matrix also invalidates the world points, which
// are derived from it.
const Math::Matrix4& Convex::GetPlacedMatrix() const {
    if (mbPlacedMatrixValid && IsPlacedAt(mPlacement)) return mPlacedMatrix;
    mPlacedMatrix = GetWorldMatrix();
    mPlacement.mOwner = mOwnerTransform;
    mPlacement.mOffset = mOffset;
    mPlacement.mRotation = mRotation;
    mPlacement.mScale = mScale;
    mbPlacedMatrixValid = true;
    mbWorldPointsValid = false;
    return mPlacedMatrix;
}

// The outline is brought up to date before the flag is set, because from then on GetWorldOutline
// returns the kept points without checking them.
void Convex::HoldWorldOutline() {
    GetWorldOutline();
    mbWorldOutlineHeld = true;
}

Convex::WorldOutline Convex::GetWorldOutline() const {
    if (mbWorldOutlineHeld) {
        WorldOutline outline;
        outline.mpPoints = mWorldPoints.begin();
        outline.mnSize = mWorldPoints.size();
        return outline;
    }
    // Must run before the flag below is read, since a new placement clears it here.
    const Math::Matrix4& world = GetPlacedMatrix();
    if (!mbWorldPointsValid) {
        mWorldPoints.clear();
        mWorldPoints.reserve(mVertices.size());
        for (const Vertice& v : mVertices) mWorldPoints.push_back(world * v.mPoint);
        mbWorldPointsValid = true;
    }
    WorldOutline outline;
    outline.mpPoints = mWorldPoints.begin();
    outline.mnSize = mWorldPoints.size();
    return outline;
}

// Unit square around the local origin, listed counterclockwise. GetConvexEdges relies on that
// winding for normals that point outwards.
AutoArray<Vertice> Convex::DefaultSquare() {
    AutoArray<Vertice> square;
    square.push_back(Vertice(0.5f, 0.5f));
    square.push_back(Vertice(-0.5f, 0.5f));
    square.push_back(Vertice(-0.5f, -0.5f));
    square.push_back(Vertice(0.5f, -0.5f));
    return square;
}

Convex::Convex() : Convex(Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f)) {}

Convex::Convex(const Math::Vector4& offset)
    : Collider(offset, Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f)), mVertices(DefaultSquare()) {}

Convex::Convex(const Convex& other) : Collider(other), mVertices(other.mVertices) {
    // A shared mesh would be rewritten by both colliders' outlines.
    mpDebugMesh = nullptr;
}

Convex& Convex::operator=(const Convex& other) {
    if (this == &other) return *this;
    Collider::operator=(other);
    mVertices = other.mVertices;
    // The kept world points belong to the vertices that were just replaced.
    ForgetWorldOutline();
    return *this;
}

// The copy lives in the component pool, not with the caller. Without a donor the result is null.
Component* Convex::Duplicate() const {
    ComponentDonor<Convex>* donor = ComponentDonor<Convex>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

void Convex::RebuildVertexBuffer() {
    mVertexBuffer.clear();
    for (const Vertice& v : mVertices) mVertexBuffer.push_back(Math::Vector3(v.mPoint[0], v.mPoint[1], v.mPoint[2]));
}

void Convex::Awake() { RefreshOutline(); }

// Call after any change to the vertex list. An empty list is replaced first, so SetVertices with
// no points yields the default square and the steps after it have an outline to work with.
void Convex::RefreshOutline() {
    if (mVertices.IsEmpty()) mVertices = DefaultSquare();
    ForgetWorldOutline();
    RebuildVertexBuffer();
    DropStaleDebugMesh();
    Collider::Awake();
}

void Convex::SetVertices(const AutoArray<Vertice>& vertices) {
    mVertices = vertices;
    RefreshOutline();
}

// Reverses the winding by swapping from both ends: 0, 1, 2, 3 becomes 3, 2, 1, 0. With an odd
// count the middle vertex stays where it is.
void Convex::Reorder() {
    const uint64_t n = mVertices.size();
    for (uint64_t i = 0; i < n / 2; ++i) std::swap(mVertices[i], mVertices[n - 1 - i]);
    // Each world point depends on its own vertex only: the kept outline turns round too.
    if (mbWorldPointsValid && mWorldPoints.size() == n)
        for (uint64_t i = 0; i < n / 2; ++i) std::swap(mWorldPoints[i], mWorldPoints[n - 1 - i]);
    else
        ForgetWorldOutline();
}

// Keeps the winding when the owner is mirrored, which would otherwise turn the edge normals
// inwards. The product of the two diagonal entries serves as the sign: a plain rotation gives a
// squared cosine, which is never negative, while a flip of one axis turns 1 into -1. A change of
// sign between the old and new matrix reverses the vertices.
void Convex::SetOwnerTransform(const Math::Matrix4& ownerWorld) {
    const Math::Matrix4& before = GetPlacedMatrix();
    // Taken now because before refers to the cached matrix, which the next placement overwrites.
    const float p0 = before.GetRow(0)[0] * before.GetRow(1)[1];
    // Makes the new world matrix and outline (the bounding circle reads them).
    Collider::SetOwnerTransform(ownerWorld);
    const Math::Matrix4& after = GetPlacedMatrix();
    const float p1 = after.GetRow(0)[0] * after.GetRow(1)[1];
    if (p0 * p1 < 0.0f) Reorder();
}

// The circle is centred on the mean of the vertices and reaches the farthest one. It need not be
// the smallest possible, but it covers the polygon. An empty polygon gets radius 0, which also
// avoids dividing by zero.
BroadPhaseCircle Convex::GenerateBoardPhaseCircle() const {
    if (mVertices.IsEmpty()) return BroadPhaseCircle(0.0f, Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    const WorldOutline outline = GetWorldOutline();
    Math::Vector4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    for (const Math::Vector4& p : outline) origin += p;
    origin /= float(outline.size());
    // Squared distances are compared, so a single square root at the end is enough.
    float fRadiusSqr = 0.0f;
    for (const Math::Vector4& p : outline) {
        const float d = (p - origin).MagnitudeSqr();
        if (d > fRadiusSqr) fRadiusSqr = d;
    }
    return BroadPhaseCircle(std::sqrt(fRadiusSqr), origin);
}

// Writes at most capacity edges but returns the full count, so a result above capacity tells the
// caller that the list was cut.
uint32_t Convex::GetConvexEdges(Edge* edges, uint32_t capacity) const {
    const WorldOutline outline = GetWorldOutline();
    const size_t n = outline.size();
    for (size_t i = 0; i < n && i < capacity; ++i) {
        Edge& edge = edges[i];
        edge.mStart = outline[i];
        edge.mEdge = outline[(i + 1) % n] - outline[i];
        edge.mStart[2] = 0.0f;
        edge.mEdge[2] = 0.0f;
        // Outward for counterclockwise outlines: the edge from (0.5, 0.5) to (-0.5, 0.5) is (-1,
        // 0) and gives (0, 1). An edge of zero length keeps a zero normal.
        edge.mNormal = Math::Vector4(edge.mEdge[1], -edge.mEdge[0], 0.0f, 0.0f);
        if (edge.mNormal.MagnitudeSqr() > 0.0f) edge.mNormal.Normalise();
        edge.mdDistance = 0.0;
        edge.mnIndex = static_cast<uint32_t>(i);
    }
    return static_cast<uint32_t>(n);
}

AutoArray<Edge> Convex::GetConvexEdges() const {
    AutoArray<Edge> edges;
    const uint32_t n = static_cast<uint32_t>(mVertices.size());
    edges.reserve(n);
    // The elements must exist before the other overload can write through the pointer.
    for (uint32_t i = 0; i < n; ++i) edges.push_back(Edge());
    if (n > 0) GetConvexEdges(&edges[0], n);
    return edges;
}

// ---- support points ---------------------------------------------------------------

Vertice Convex::GetFarthestPoint(const Math::Vector4& direction) const { return GetFarthestPoint(*this, direction); }

Vertice Convex::GetFarthestPoint(const Convex& convex, const Math::Vector4& direction) {
    unsigned index = 0;
    return Vertice(GetFarthestPoint(convex, direction, index));
}

// An empty polygon answers with the origin and leaves index alone. The winner is also tracked in a
// local, so the returned point is right whatever index held on entry; callers that need a valid
// index start it at 0.
Math::Vector4 Convex::GetFarthestPoint(const Convex& convex, const Math::Vector4& direction, unsigned& index) {
    if (convex.mVertices.IsEmpty()) return Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    const WorldOutline outline = convex.GetWorldOutline();
    // Only a later winner is written to index.
    uint32_t found = 0;
    float best = outline[0].Dot(direction);
    for (uint32_t i = 1; i < outline.size(); ++i) {
        const float d = outline[i].Dot(direction);
        if (d > best) {
            best = d;
            found = i;
            index = i;
        }
    }
    return outline[found];
}

// The same difference point as in GetMiwoskiPoint, but flattened to z = 0 and without the vertex
// indices.
Math::Vector4 Convex::Support(const Convex& a, const Convex& b, const Math::Vector4& direction) {
    Math::Vector4 p = GetFarthestPoint(a, direction).mPoint - GetFarthestPoint(b, -direction).mPoint;
    p[2] = 0.0f;
    p[3] = 1.0f;
    return p;
}

// Relies on a new SimplexVertex having both indices at 0, because they are not written when the
// first vertex wins.
SimplexVertex Convex::GetMiwoskiPoint(const Convex& a, const Convex& b, const Math::Vector4& direction) {
    SimplexVertex point;
    const Math::Vector4 pa = GetFarthestPoint(a, direction, point.mnIndexA);
    const Math::Vector4 pb = GetFarthestPoint(b, -direction, point.mnIndexB);
    point.mPoint = pa - pb;
    point.mPoint[3] = 1.0f;
    return point;
}

// ---- GJK ----------------------------------------------------------------------------

bool Convex::ContainOrigin(AutoArray<SimplexVertex>& simplex, Math::Vector4& direction) {
    // The newest point is the last one. The caller adds one point per round, so the simplex holds
    // two or three points here.
    const Math::Vector4 a = simplex.back().mPoint;
    const Math::Vector4 ao = -a;
    if (simplex.size() == 3) {
        const Math::Vector4 b = simplex[0].mPoint;
        const Math::Vector4 c = simplex[1].mPoint;
        // The normal is turned so that c does not lie on its positive side, seen from the origin.
        // If the edge a-b then lies on the negative side too, the whole triangle is to one side of
        // the origin and cannot contain it. With a = (-1, 0), b = (-1, 2) and c = (-3, 1), n
        // becomes (2, 0) and n.Dot(ao) is 2, so the search goes on towards +x.
        Math::Vector4 n = Perp(b - a);
        if (n.Dot(c) > 0.0f) n = -n;
        direction = n;
        if (n.Dot(ao) > 0.0f) {
            simplex.Remove(simplex.begin());
            return false;
        }
        n = Perp(c - a);
        if (n.Dot(b) > 0.0f) n = -n;
        direction = n;
        if (n.Dot(ao) > 0.0f) {
            simplex.Remove(simplex.begin() + 1);
            return false;
        }
        return true;
    }
    const Math::Vector4 b = simplex[0].mPoint;
    // Two points enclose no area, so the answer is false and the search continues at right angles
    // to the segment, on the origin's side.
    Math::Vector4 n = Perp(a - b);
    if (n.Dot(ao) < 0.0f) n = -n;
    direction = n;
    return false;
}

// Does the same on a fixed buffer, without allocating. The names a, b and c refer to slots of that
// buffer, so the shifts below must stay after the last read of them and be followed by a return.
bool Convex::ContainOrigin(SimplexVertex* simplex, uint32_t& nPoints, Math::Vector4& direction) {
    const Math::Vector4& a = simplex[nPoints - 1].mPoint;
    const Math::Vector4 ao = -a;
    if (nPoints == 3) {
        const Math::Vector4& b = simplex[0].mPoint;
        const Math::Vector4& c = simplex[1].mPoint;
        Math::Vector4 n = Perp(b - a);
        if (n.Dot(c) > 0.0f) n = -n;
        direction = n;
        if (n.Dot(ao) > 0.0f) {
            // Drops the first point.
            simplex[0] = simplex[1];
            simplex[1] = simplex[2];
            nPoints = 2;
            return false;
        }
        n = Perp(c - a);
        if (n.Dot(b) > 0.0f) n = -n;
        direction = n;
        if (n.Dot(ao) > 0.0f) {
            // Drops the second point.
            simplex[1] = simplex[2];
            nPoints = 2;
            return false;
        }
        return true;
    }
    const Math::Vector4& b = simplex[0].mPoint;
    Math::Vector4 n = Perp(a - b);
    if (n.Dot(ao) < 0.0f) n = -n;
    direction = n;
    return false;
}

bool Convex::isColliding(Convex& other) { return isColliding(other, Math::Vector4(1.0f, 1.0f, 0.0f, 0.0f)); }

bool Convex::isColliding(Convex& other, const Math::Vector4& startDirection) {
    // The support search reads point 0 of each outline, so empty polygons have to leave here.
    if (mVertices.IsEmpty() || other.mVertices.IsEmpty()) return false;
    const WorldOutline outlineA = GetWorldOutline();
    const WorldOutline outlineB = other.GetWorldOutline();
    // The number of vertex pairs, 12 for a square against a triangle. It limits a search that
    // keeps cycling between the same points because of rounding; such a pair counts as not
    // touching.
    const uint64_t nRounds = uint64_t(outlineA.size()) * outlineB.size();

    // The simplex, then the polytope the expansion grows from it.
    SimplexVertex points[kPolytopeCapacity];
    uint32_t n = 0;
    Math::Vector4 d = startDirection;
    outlineA.MinkowskiPoint(outlineB, d, points[n++]);
    // The second search looks the opposite way, to find a point on the other side of the origin.
    d = -d;
    for (uint64_t r = 0;; ++r) {
        SimplexVertex& added = points[n++];
        outlineA.MinkowskiPoint(outlineB, d, added);
        // Written as a negated comparison so that NaN also ends the search. A product of exactly 0
        // counts as a miss.
        if (!(added.mPoint.Dot(d) > 0.0f)) return false; // the origin lies beyond the new point
        // Ends the loop with three points. ContainOrigin cuts every triangle it rejects to two, so
        // n never passes 3 before the expansion.
        if (ContainOrigin(points, n, d)) break;
        if (r > nRounds) return false;
    }

    CollisionEvent event = Expand(points, n, other, outlineA, outlineB);
    // A degenerate outline can leave no usable contact; moving bodies by it
    // would spread NaN through the world.
    if (!IsFinite(event.mNormal) || !std::isfinite(event.mfPenetrationDepth) || !IsFinite(event.mContactPoint))
        return false;
    mbColliding = true;
    other.mbColliding = true;
    // Trigger flags are copied at this moment; a later change to either collider does not reach
    // the event.
    event.mbThisIsTrigger = mbTrigger;
    event.mbOtherIsTrigger = other.mbTrigger;
    // Only this collider receives the event, although both are marked as colliding. Its normal and
    // contact are seen from this side.
    AddCurrentCollisionEvent(event);
    return true;
}

bool Convex::isColliding(Circle& circle) { return Circle::TestPolygon(circle, *this, true); }

bool Convex::isColliding(PointCollider& point) { return PointCollider::TestPolygon(point, *this, true); }

Edge Convex::GetClosestEdge(AutoArray<SimplexVertex>& polytope) {
    return GetClosestEdge(polytope.begin(), static_cast<uint32_t>(polytope.size()));
}

// Finds the edge whose line passes nearest to the origin and a unit normal that points away from
// the origin. An empty polytope returns a default Edge.
Edge Convex::GetClosestEdge(const SimplexVertex* polytope, uint32_t nPoints) {
    Edge closest;
    double dBest = 1.7976931348623157e308;
    const uint64_t n = nPoints;
    // The polytope's mean point, inside it: it tells an edge through the origin
    // which of its sides is outward.
    Math::Vector4 centre(0.0f, 0.0f, 0.0f, 0.0f);
    for (uint64_t i = 0; i < n; ++i) centre += polytope[i].mPoint;
    if (n > 0) centre /= float(n);
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t j = i + 1 < n ? i + 1 : 0;
        const Math::Vector4& p = polytope[i].mPoint;
        Math::Vector4 e = polytope[j].mPoint - p;
        // Makes the result independent of winding. For p = (3, 2) and the next point (0, 2), e is
        // (-3, 0) and the product is -6, so e turns to (3, 0). The normal is then (0, 1) and the
        // distance 2, the same as for the opposite order.
        if (Math::Vector4(-e[1], e[0], e[2], 0.0f).Dot(p) < 0.0f) e = -e;
        Math::Vector4 normal(-e[1], e[0], e[2], e[3]);
        if (normal.Dot(normal) > kEpsilon) normal.Normalise();
        // Two outlines that only touch leave the origin on an edge, where the sign
        // of the distance cannot say which way is out: a normal pointing into the
        // polytope would find its far side and report an overlap as deep as the
        // two shapes together.
        if (std::fabs(normal.Dot(p)) <= kTouchDistance) {
            const Math::Vector4 inward = centre - p;
            if (normal[0] * inward[0] + normal[1] * inward[1] > 0.0f) {
                e = -e;
                normal = Math::Vector4(-normal[0], -normal[1], -normal[2], normal[3]);
            }
        }
        const double distance = normal.Dot(p);
        // The strict comparison keeps the earliest of equally near edges, so the choice is
        // repeatable.
        if (std::fabs(distance) < dBest) {
            dBest = std::fabs(distance);
            closest.mStart = p;
            closest.mEdge = e;
            closest.mNormal = normal;
            closest.mdDistance = distance;
            // Stores the end of the edge, not its start: a point inserted at j lands between the
            // two. For the last edge j is 0, and the front of the list is again between the last
            // and the first point.
            closest.mnIndex = static_cast<uint32_t>(j);
        }
    }
    return closest;
}

// ---- EPA ----------------------------------------------------------------------------

CollisionEvent Convex::GetCollisionEvent(AutoArray<SimplexVertex> polytope, const Convex& other) {
    // The expansion inserts points in place, so it needs a buffer with spare room instead of the
    // array.
    SimplexVertex points[kPolytopeCapacity];
    uint32_t n = 0;
    // A polytope larger than the expansion's room is cut to it.
    for (const SimplexVertex& point : polytope)
        if (n < kPolytopeCapacity) points[n++] = point;
    return Expand(points, n, other, GetWorldOutline(), other.GetWorldOutline());
}

// The polytope buffer must have kPolytopeCapacity slots, whatever nPoints is, because points are
// inserted into it. The event describes the contact from this collider's side, with this outline
// as A.
CollisionEvent Convex::Expand(SimplexVertex* polytope, uint32_t nPoints, const Convex& other,
                              const WorldOutline& outlineA, const WorldOutline& outlineB) {
    // While the collision system holds both outlines, the bodies it noted at
    // gathering are the owners' bodies: nothing has changed since.
    const bool bGathered = mbWorldOutlineHeld && other.mbWorldOutlineHeld;
    const RigidBody* otherBody = bGathered       ? other.GetGatheredBody()
                                 : other.mpOwner ? other.mpOwner->GetComponent<RigidBody>()
                                                 : nullptr;
    CollisionEvent event;
    event.mpThisObject = mpOwner;
    event.mpOtherObject = other.mpOwner;
    event.mnOtherID = other.mpOwner ? other.mpOwner->GetID() : 0;

    Math::Vector4 remembered(0.0f, 0.0f, 0.0f, 0.0f);
    Edge edge;
    SimplexVertex support;
    float depth = 0.0f;
    // Each round either accepts the closest edge or pushes it outwards with a new support point.
    // If the rounds run out, the last edge and support are used as they are.
    for (uint32_t round = 0; round < kMaxExpansionRounds; ++round) {
        edge = GetClosestEdge(polytope, nPoints);
        const Math::Vector4 n = edge.mNormal;
        // The same normal twice: look the other way once.
        if (SameBits(n, remembered)) {
            remembered = -n;
            outlineA.MinkowskiPoint(outlineB, remembered, support);
        } else {
            outlineA.MinkowskiPoint(outlineB, n, support);
            remembered = n;
        }
        depth = n.Dot(support.mPoint);
        // If nothing lies noticeably beyond the edge, it is on the border of the difference and
        // its distance is the depth. An edge at 0.2 with support at 0.2 ends the search; support
        // at 0.5 differs by 0.3, so the point is inserted.
        if (std::fabs(double(depth) - edge.mdDistance) <= kExpansionTolerance) break;
        // Must come before the insertion, which writes one slot past the current points.
        if (nPoints >= kPolytopeCapacity) break;
        // The new point goes in where the closest edge was, the later ones move up.
        for (uint32_t k = nPoints; k > edge.mnIndex; --k) polytope[k] = polytope[k - 1];
        polytope[edge.mnIndex] = support;
        ++nPoints;
    }

    const size_t nA = outlineA.size();
    const size_t nB = outlineB.size();
    const uint32_t iA = support.mnIndexA;
    const uint32_t iB = support.mnIndexB;
    // The last support point names one vertex on each outline. The contact is placed on the edge
    // that starts at A's vertex; the modulo wraps from the last vertex to the first.
    const Math::Vector4 pa0 = outlineA[iA];
    const Math::Vector4 pa1 = outlineA[(iA + 1) % nA];
    const Math::Vector4 pb0 = outlineB[iB];
    const Math::Vector4 pb1 = outlineB[(iB + 1) % nB];

    Math::Vector4 normal = edge.mNormal;
    // A closest edge of zero length has no direction, so the normal is taken across B's edge
    // instead. If that has no length either, the normal stays zero rather than being divided by
    // zero.
    if (normal.Dot(normal) == 0.0f) normal = Perp(pb1 - pb0);
    if (normal.Dot(normal) > 0.0f) normal.Normalise();
    event.mNormal = normal;
    event.mCollisionDirection = Math::Vector4(normal[1], normal[0], normal[2], normal[3]);

    // The fraction s tells where the origin projects onto the closest edge. A start of (-1, 2) and
    // an edge of (4, 0) give 1 / 4, so the contact lies a quarter of the way from pa0 to pa1. The
    // absolute value is needed because GetClosestEdge may have turned the edge round while leaving
    // its start in place. Zero length leaves the contact at pa0.
    const float fEdgeLength = edge.mEdge.Magnitude();
    float s = 0.0f;
    if (fEdgeLength > 0.0f)
        s = std::fabs((Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f) - edge.mStart).Dot(edge.mEdge / fEdgeLength)) /
            fEdgeLength;
    event.mContactPoint = pa0 + (pa1 - pa0) * s;
    event.mfPenetrationDepth = depth;

    // Without a body on the other side, the event keeps its default restitution and friction.
    if (otherBody) {
        const RigidBody* ownBody = bGathered ? GetGatheredBody() : GetOwnerBody();
        event.mfRestitution = MixRestitution(ownBody, *otherBody);
        event.mfKineticFriction = MixKineticFriction(ownBody, *otherBody);
        event.mfStaticFriction = MixStaticFriction(ownBody, *otherBody);
    }
    return event;
}

// ---- persistence ------------------------------------------------------------------

void Convex::Serialise(TextSerialiser& serial) const {
    // The order of the values is the file format. Unserialise reads them by position, so a change
    // here needs the same change there.
    serial.InsertStartBlock("Convex_Collider");
    Component::Serialise(serial);
    serial << mOffset[0] << mOffset[1] << mOffset[2] << int32_t(mVertices.size());
    for (const Vertice& v : mVertices) serial << v.mPoint[0] << v.mPoint[1] << v.mPoint[2];
    serial << mScale[0] << mScale[1] << mScale[2] << mRotation[0] << mRotation[1] << mRotation[2] << mRotation[3]
           << int32_t(mbTrigger ? 1 : 0) << mnLayer;
    serial.InsertEndBlock("Convex_Collider");
}

void Convex::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    mOffset[0] = ReadStored(serial);
    mOffset[1] = ReadStored(serial);
    mOffset[2] = ReadStored(serial);
    int32_t nCount = 0;
    serial >> nCount;
    // A count of 0 keeps the present vertices. A negative count clears them and reads none.
    if (nCount != 0) {
        mVertices.clear();
        // A count larger than the values present stops at the end of the line,
        // so a damaged count allocates nothing beyond what the file holds.
        for (int64_t i = 0; i < int64_t(nCount < 0 ? 0 : nCount) && !serial.IsEndOfValues(); ++i) {
            const float x = ReadStored(serial);
            const float y = ReadStored(serial);
            const float z = ReadStored(serial);
            mVertices.push_back(Vertice(Math::Vector4(x, y, z, 1.0f)));
        }
    }
    // The vertices may have changed, so the kept world points must not survive the load.
    ForgetWorldOutline();
    mVertexBuffer.clear();
    mScale[0] = ReadStored(serial);
    mScale[1] = ReadStored(serial);
    mScale[2] = ReadStored(serial);
    for (unsigned i = 0; i < 4; ++i) mRotation[i] = ReadStored(serial);
    int32_t nTrigger = 0;
    serial >> nTrigger;
    mbTrigger = nTrigger != 0;
    serial >> mnLayer;
    serial.ConsumeEndBlock();
    // Comes last, since it rebuilds the derived data from the vertices just read and fills in the
    // default square if there are none.
    Awake();
}

} // namespace Quorvane
