// A collider without extent: one point, its global position. It takes part in
// the broad phase with a circle of radius 0, but the collision system's table
// runs no test for a pair with a point in it, so in the running game points
// get their colliding flags and never an event. The point tests here serve
// callers that use them directly. No outline, no debug mesh. The
// CollisionSystem owns every instance in its pool.
#pragma once

#include <cstdint>

#include "foundation/Vector4.h"
#include "objects/ComponentTypes.h"
#include "physics/Collider.h"

namespace Quorvane {

class AABB;
class Circle;
class Convex;

class PointCollider : public Collider {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Collider);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::PointCollider);
    static constexpr bool kMatchRealType = true;
    static constexpr eColliderType ColliderType = eColliderType_PointCollider;

    PointCollider() = default;
    // Note the order: the local position first, then the offset.
    PointCollider(const Math::Vector4& localPosition, const Math::Vector4& offset);
    PointCollider(const PointCollider& other) = default;
    PointCollider& operator=(const PointCollider& other) = default;
    ~PointCollider() override = default;

    static const char* GetCompileName() { return "Point Collider"; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    // A point has no outline to show.
    void Awake() override {}
    // A copy in the CollisionSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // A "Circle_Collider2D" block like the circle's but without a radius: offset,
    // local position, trigger, layer. The scene file's section, not the block's
    // name, says which reader takes it.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    eColliderType GetColliderType() const override { return ColliderType; }
    void Update(float) override {}
    // Radius 0 at the global position.
    BroadPhaseCircle GenerateBoardPhaseCircle() const override;

    // Equal global positions (Vector4 equality); no event, no flag.
    bool isColliding(PointCollider& other);
    bool isColliding(PointCollider* const& other) { return isColliding(*other); }
    // Inside the circle (strict), seen from the point.
    bool isColliding(Circle& circle);
    bool isColliding(Circle* const& circle);
    // Inside the polygon or on its outline, seen from the point (a box counts as
    // its polygon).
    bool isColliding(Convex& polygon);
    bool isColliding(AABB& box);
    bool isColliding(Convex* const& polygon) { return isColliding(*polygon); }
    bool isColliding(AABB* const& box) { return isColliding(*box); }

    // The point-versus-circle test from either side: the event goes to the circle's
    // list when fromCircle, else to the point's. Its normal is the other's position
    // minus the tester's, not normalised; its depth sqrt(r^2 - d^2).
    static bool TestCircle(PointCollider& point, Circle& circle, bool fromCircle);
    // The point-versus-polygon test from either side. The point touches when it
    // lies inside the outline or on it (either winding); the edge whose closest point q lies nearest
    // (the earliest of equals) gives the event: contact point q, depth |x - q|,
    // normal towards q from the point's side and towards x from the polygon's,
    // not normalised. Sets the tester's colliding flag.
    static bool TestPolygon(PointCollider& point, Convex& polygon, bool fromPolygon);
};

} // namespace Quorvane
