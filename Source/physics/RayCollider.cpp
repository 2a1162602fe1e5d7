/*
 * Casts rays against circles and convex outlines, both for callers with a ray of their own and for
 * the collider's own ray. The static tests write into the caller's event and accept a hit only if
 * it is nearer than the mfRayDistance already there, so one event can be passed over many shapes
 * to keep the nearest. CastOwnRay starts such an event at kFarAway, casts the world-space ray and
 * stores the event on this collider if it hits. A maximum length of 0 means no limit in these
 * tests.
 */
#include "physics/RayCollider.h"

#include <cmath>

#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// Ends of an edge that the ray passes this close outside still count.
constexpr float kEndTolerance = 0.00014f;

// Rejects the zero vector as well as NaN, infinite components and lengths whose square overflows.
bool IsUsableDirection(const Math::Vector4& d) {
    const float fLengthSqr = d.MagnitudeSqr();
    return fLengthSqr > 0.0f && std::isfinite(fLengthSqr);
}

// v normalised, or the zero vector when it has no length.
Math::Vector4 NormalisedOrZero(Math::Vector4 v) {
    const float fLengthSqr = v.MagnitudeSqr();
    if (!(fLengthSqr > 0.0f) || !std::isfinite(fLengthSqr)) return Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    return v.Normalise();
}

} // namespace

// The direction is stored at unit length. A direction that cannot be normalised becomes zero, and
// such a ray hits nothing because the tests refuse it.
RayCollider::RayCollider(const Math::Vector4& position, const Math::Vector4& direction, const float& length,
                         const Math::Vector4& offset)
    : Collider(offset, position), mDirection(NormalisedOrZero(direction)), mfLength(length) {}

Component* RayCollider::Duplicate() const {
    ComponentDonor<RayCollider>* donor = ComponentDonor<RayCollider>::GetDonor();
    // Null when no donor is registered; otherwise the copy sits in the donor's pool.
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

BroadPhaseCircle RayCollider::GenerateBoardPhaseCircle() const { return BroadPhaseCircle(mfLength, GetGlobalPosition()); }

// Normalised again after the transform because the world matrix may scale: a scale of 2 turns
// (1,0,0) into (2,0,0), which would distort the distances in the circle test.
Math::Vector4 RayCollider::GetGlobalRay() const { return NormalisedOrZero(GetWorldMatrix() * mDirection); }

// ---- the ray tests ------------------------------------------------------------------

bool RayCollider::Raycast(const Math::Vector4& direction, const Math::Vector4& origin, const Collider* collider,
                          CollisionEvent* out, float maxLength) {
    if (!collider) return false;
    // Boxes are cast to Convex and share its test. Types without a case here, points and rays
    // among them, are never hit.
    switch (collider->GetColliderType()) {
    case eColliderType_Convex:
    case eColliderType_AABB:
        return Raycast_Convex(direction, origin, static_cast<const Convex*>(collider), out, maxLength);
    case eColliderType_Circle:
        return Raycast_Circle(direction, origin, static_cast<const Circle*>(collider), out, maxLength);
    default:
        return false;
    }
}

bool RayCollider::Raycast_Circle(const Math::Vector4& D, const Math::Vector4& O, const Circle* circle,
                                 CollisionEvent* out, float maxLength) {
    if (!circle || !IsUsableDirection(D)) return false;
    const Math::Vector4 c = circle->GetGlobalPosition();
    const Math::Vector4 L = c - O;
    // D has to be unit length for tca and t to be distances; the check above only rules out
    // unusable vectors. From origin (0,0) along (1,0), a circle at (5,3) with radius 5 gives tca
    // 5, d2 9 and t = 5 - 4 = 1, so the hit is (1,0).
    const float tca = D.Dot(L);
    // A circle whose centre lies behind the origin is not hit, even if the origin is inside it.
    if (tca < 0.0f) return false;
    const float d2 = (tca * D - L).MagnitudeSqr();
    const float r = circle->GetRadius();
    // A ray that just grazes the circle counts; the square root below is then 0 and t equals tca.
    if (!(d2 <= r * r)) return false;
    const float t = tca - std::sqrt(r * r - d2);
    if (maxLength != 0.0f && t > maxLength) return false;
    // The caller must set mfRayDistance beforehand, as it is the distance to beat. Without an
    // event to fill, the answer is false even where the ray would meet the circle.
    if (!out || !(t < out->mfRayDistance)) return false;
    const Math::Vector4 hit = O + t * D;
    out->mfRayDistance = t;
    out->mNormal = NormalisedOrZero(hit - c);
    // A circle of radius 0 met dead on has no surface direction: face the ray.
    if (out->mNormal.MagnitudeSqr() == 0.0f) out->mNormal = -D;
    out->mContactPoint = hit;
    out->mpOtherObject = circle->GetOwner();
    return true;
}

bool RayCollider::Raycast_Convex(const Math::Vector4& D, const Math::Vector4& O, const Convex* convex,
                                 CollisionEvent* out, float maxLength) {
    if (!convex || !out || !IsUsableDirection(D)) return false;
    // Judged by the polygon's global position alone: if that lies behind the origin, no edge is
    // tested.
    if ((convex->GetGlobalPosition() - O).Dot(D) < 0.0f) return false;
    // Outlines of up to kInlineEdges vertices (every box and most polygons) are
    // walked without allocating.
    constexpr uint32_t kInlineEdges = 16;
    Edge inlineEdges[kInlineEdges];
    AutoArray<Edge> heapEdges;
    const Edge* edges = inlineEdges;
    // The returned count can exceed the buffer's capacity, which signals that the outline did not
    // fit and must be fetched again as an array. A count of 0 skips the loop and gives no hit.
    const uint32_t n = convex->GetConvexEdges(inlineEdges, kInlineEdges);
    if (n > kInlineEdges) {
        heapEdges = convex->GetConvexEdges();
        edges = &heapEdges[0];
    }
    const float fTolerance = kEndTolerance * kEndTolerance;
    bool bResult = false;
    for (uint32_t i = 0; i < n; ++i) {
        const Edge& edge = edges[i];
        const Math::Vector4& P = edge.mStart;
        const Math::Vector4& N = edge.mNormal;
        const Math::Vector4 toOrigin = O - P;
        // The origin outside the edge and the ray heading into it.
        if (!(toOrigin.Dot(N) * N.Dot(D) < 0.0f)) continue;
        // The ray passes outside an end point when the turned, normalised offset
        // from that end has D . turned > kEndTolerance: compared squared here, on
        // the unnormalised offset, to spare the square roots.
        const Math::Vector4 a = toOrigin;
        const Math::Vector4 b = O - (P + edge.mEdge);
        // The signs of fA and fB tell on which side of each end the ray passes. For an edge from
        // (5,1) to (5,-1) and a ray along (1,0), origin (0,0) gives -1 for both and is kept, while
        // origin (0,2) gives fA = 1 and is dropped.
        const float fA = a[1] * D[0] - a[0] * D[1];
        const float fB = b[0] * D[1] - b[1] * D[0];
        // The sign is tested first because squaring loses it. The tolerance scales with the
        // distance to the end: at 10 units the ray may pass about 0.0014 outside.
        if (fA > 0.0f && fA * fA > fTolerance * a.MagnitudeSqr()) continue;
        if (fB > 0.0f && fB * fB > fTolerance * b.MagnitudeSqr()) continue;
        // The divisor cannot be 0, since the product test above fails when N is perpendicular to
        // D. In the example with origin (0,0), t is 5 / 1 = 5.
        const float t = std::fabs(toOrigin.Dot(N)) / D.Dot(-N);
        // A normal pointing along the ray makes t negative, and the second condition drops that
        // edge. On equal distances the earlier edge stays.
        if (!(t < out->mfRayDistance) || !(t >= 0.0f)) continue;
        // Measures t * D rather than t, so the limit holds for a direction that is not unit
        // length.
        if (maxLength != 0.0f && !((t * D).MagnitudeSqr() <= maxLength * maxLength)) continue;
        // A nearer edge later in the loop overwrites all of these fields, so they end up
        // describing the nearest accepted edge.
        out->mfRayDistance = t;
        out->mNormal = N;
        out->mfPenetrationDepth = 0.0f;
        out->mContactPoint = O + t * D;
        out->mpOtherObject = convex->GetOwner();
        bResult = true;
    }
    return bResult;
}

// ---- the collider's own ray -----------------------------------------------------------

bool RayCollider::CastOwnRay(const Collider& shape, bool isCircle) {
    CollisionEvent event;
    // Has to be set before the cast, because the tests accept only distances below it.
    event.mfRayDistance = kFarAway;
    const Math::Vector4 direction = GetGlobalRay();
    const Math::Vector4 origin = GetGlobalPosition();
    // isCircle must match the real type of shape, as the casts are unchecked.
    const bool bHit = isCircle ? Raycast_Circle(direction, origin, static_cast<const Circle*>(&shape), &event, mfLength)
                               : Raycast_Convex(direction, origin, static_cast<const Convex*>(&shape), &event, mfLength);
    if (!bHit) return false;
    event.mpThisObject = mpOwner;
    event.mpOtherObject = shape.GetOwner();
    event.mnOtherID = shape.GetOwner() ? shape.GetOwner()->GetID() : 0;
    // Raycast_Circle does not write a depth, so it is set here for both kinds of shape.
    event.mfPenetrationDepth = 0.0f;
    event.mbThisIsTrigger = mbTrigger;
    event.mbOtherIsTrigger = shape.IsTrigger();
    mbColliding = true;
    AddCurrentCollisionEvent(event);
    return true;
}

bool RayCollider::isColliding(Circle& circle) { return CastOwnRay(circle, true); }

bool RayCollider::isColliding(Convex& polygon) { return CastOwnRay(polygon, false); }

// ---- persistence ----------------------------------------------------------------------

void RayCollider::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Ray_Collider2D");
    Component::Serialise(serial);
    serial << mOffset[0] << mOffset[1] << mOffset[2] << mLocalPosition[0] << mLocalPosition[1] << mLocalPosition[2]
           << int32_t(mbTrigger ? 1 : 0) << mDirection[0] << mDirection[1] << mDirection[2] << mfLength << mnLayer;
    serial.InsertEndBlock("Ray_Collider2D");
}

// Mirrors the order in Serialise. The direction is taken as stored, without the constructor's
// normalisation; GetGlobalRay normalises it at each use.
void RayCollider::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    for (unsigned i = 0; i < 3; ++i) mOffset[i] = ReadStored(serial);
    for (unsigned i = 0; i < 3; ++i) mLocalPosition[i] = ReadStored(serial);
    int32_t nTrigger = 0;
    serial >> nTrigger;
    mbTrigger = nTrigger != 0;
    for (unsigned i = 0; i < 3; ++i) mDirection[i] = ReadStored(serial);
    mfLength = ReadStored(serial);
    eColLayer nLayer = 0;
    serial >> nLayer;
    mnLayer = nLayer;
    serial.ConsumeEndBlock();
    // Vertices made from the former position, direction or length must not outlive the load.
    mVertexBuffer.clear();
}

} // namespace Quorvane
