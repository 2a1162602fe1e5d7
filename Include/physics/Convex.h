// The convex polygon collider, base of AABB: a counter-clockwise outline in the
// collider's own frame, placed in the world by GetWorldMatrix. Two polygons are
// tested with GJK on their Minkowski difference; when they overlap, EPA expands
// the final simplex into a contact (normal, depth, point) appended as an event to
// the testing collider's list. The CollisionSystem owns every instance in its pool.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector4.h"
#include "objects/ComponentTypes.h"
#include "physics/Collider.h"
#include "physics/Edge.h"
#include "physics/SimplexVertex.h"
#include "physics/Vertice.h"

namespace Quorvane {

class Circle;
class PointCollider;

class Convex : public Collider {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Collider);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::Convex);
    static constexpr bool kMatchRealType = true;
    static constexpr eColliderType ColliderType = eColliderType_Convex;
    // The expansion keeps the closest edge found after this many rounds: on a
    // degenerate outline the tolerance may never be reached.
    static constexpr uint32_t kMaxExpansionRounds = 64;
    // Room for the expanding polytope: the GJK triangle and one point a round.
    static constexpr uint32_t kPolytopeCapacity = 3 + kMaxExpansionRounds;

    // Offset 0 and the unit square (0.5, 0.5), (-0.5, 0.5), (-0.5, -0.5), (0.5, -0.5).
    Convex();
    explicit Convex(const Math::Vector4& offset);
    // The collider part as Collider copies it and the vertex list; the copy makes
    // its own debug outline instead of sharing its source's mesh.
    Convex(const Convex& other);
    Convex& operator=(const Convex& other);
    ~Convex() override = default;

    static const char* GetCompileName() { return "Convex Collider"; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    // An empty outline becomes the unit square; rebuilds the outline buffers, and
    // the debug mesh when the outline is no longer the one it shows (a polygon read
    // from a prefab wakes once as the default square before its block is read).
    void Awake() override;
    // A copy in the CollisionSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Convex_Collider" block.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    eColliderType GetColliderType() const override { return ColliderType; }
    void Update(float) override {}
    // Reverses the outline when the world matrix changes between mirrored and
    // unmirrored, so that the world outline keeps its winding.
    void SetOwnerTransform(const Math::Matrix4& ownerWorld) override;
    // Centred on the vertices' mean (w = (n + 1) / n), radius to the farthest one.
    BroadPhaseCircle GenerateBoardPhaseCircle() const override;

    void Reorder();
    const AutoArray<Vertice>& GetVertices() const { return mVertices; }
    // Replaces the outline and rebuilds its buffers and debug mesh at once (an
    // empty list becomes the unit square, as in Awake).
    void SetVertices(const AutoArray<Vertice>& vertices);
    // One world-space edge per vertex, in order, with outward normals.
    AutoArray<Edge> GetConvexEdges() const;
    // The same edges into edges[0, capacity) without allocating; returns how many
    // the outline has (only the first capacity are written when it has more).
    uint32_t GetConvexEdges(Edge* edges, uint32_t capacity) const;

    // Support vertex in world space; ties keep the earliest vertex.
    Vertice GetFarthestPoint(const Math::Vector4& direction) const;
    static Vertice GetFarthestPoint(const Convex& convex, const Math::Vector4& direction);
    // Writes the index only when a later vertex wins: callers start it at 0.
    static Math::Vector4 GetFarthestPoint(const Convex& convex, const Math::Vector4& direction, unsigned& index);
    // Support of a along direction minus support of b against it, (x, y, 0, 1).
    static Math::Vector4 Support(const Convex& a, const Convex& b, const Math::Vector4& direction);
    static SimplexVertex GetMiwoskiPoint(const Convex& a, const Convex& b, const Math::Vector4& direction);
    // One GJK step: true when the simplex holds the origin, else it drops a point
    // and writes the next search direction.
    static bool ContainOrigin(AutoArray<SimplexVertex>& simplex, Math::Vector4& direction);
    static Edge GetClosestEdge(AutoArray<SimplexVertex>& polytope);
    // The same on a plain array of nPoints points (the simplex of a test lives on
    // the stack); ContainOrigin updates nPoints when it drops one.
    static bool ContainOrigin(SimplexVertex* simplex, uint32_t& nPoints, Math::Vector4& direction);
    static Edge GetClosestEdge(const SimplexVertex* polytope, uint32_t nPoints);

    // Makes sure the world outline is the current placement's and keeps it, unchecked,
    // until ReleaseWorldOutline: the collision system holds every polygon's outline
    // while its pair tests run, which change no placement.
    void HoldWorldOutline();
    void ReleaseWorldOutline() { mbWorldOutlineHeld = false; }

    // The pair tests. Each appends at most one event, to this collider's list.
    bool isColliding(Convex& other);
    bool isColliding(Convex* const& other) { return isColliding(*other); }
    bool isColliding(Convex& other, const Math::Vector4& startDirection);
    // Against a circle, seen from the polygon (normal towards the circle).
    bool isColliding(Circle& circle);
    bool isColliding(Circle* const& circle) { return isColliding(*circle); }
    // Against a point, seen from the polygon (PointCollider::TestPolygon).
    bool isColliding(PointCollider& point);
    // The pointer form answers false: it is the pair-table slot (Convex, point),
    // which never makes an event.
    bool isColliding(PointCollider* const&) { return false; }

protected:
    // EPA from a GJK simplex that holds the origin.
    CollisionEvent GetCollisionEvent(AutoArray<SimplexVertex> polytope, const Convex& other);
    // The world vertices of one polygon: a view of the outline kept for the
    // current placement.
    struct WorldOutline;
    // The expansion itself, on a polytope of nPoints points in an array with room
    // for kPolytopeCapacity, and outlines the caller has already made.
    CollisionEvent Expand(SimplexVertex* polytope, uint32_t nPoints, const Convex& other, const WorldOutline& outlineA,
                          const WorldOutline& outlineB);
    static AutoArray<Vertice> DefaultSquare();
    void RebuildVertexBuffer();
    // What Awake does, callable without reaching a derived class's Awake.
    void RefreshOutline();
    // GetWorldMatrix, made once for each placement (owner matrix, offset,
    // rotation, scale) and kept until one of them changes.
    const Math::Matrix4& GetPlacedMatrix() const;
    // W x v for every vertex, made once for each placement and vertex list: every
    // pair test of a step reads the outline that the gathering made.
    WorldOutline GetWorldOutline() const;
    // Whoever changes the vertex list calls this (the placement is checked on
    // every use, the list is not).
    void ForgetWorldOutline() {
        mbWorldPointsValid = false;
        mbWorldOutlineHeld = false;
    }

    AutoArray<Vertice> mVertices;

private:
    // What the kept world matrix was made from, compared bit for bit.
    struct Placement {
        Math::Matrix4 mOwner;
        Math::Vector4 mOffset;
        Math::Quaternion mRotation;
        Math::Vector4 mScale;
    };
    bool IsPlacedAt(const Placement& placement) const;

    mutable Placement mPlacement;
    mutable Math::Matrix4 mPlacedMatrix;
    mutable bool mbPlacedMatrixValid = false;
    mutable bool mbWorldPointsValid = false;
    bool mbWorldOutlineHeld = false;
    mutable AutoArray<Math::Vector4> mWorldPoints;
};

} // namespace Quorvane
