// A ray: a unit direction in the collider's frame and a length (0 unbounded).
// Ray colliders sit in the collision system's ray pool and are saved as
// "Ray_Collider2D", but take no part in collision detection. The static ray
// tests here answer the collision system's raycast queries against circles and
// polygons; boxes are never hit. The CollisionSystem owns every instance in its
// pool.
#pragma once

#include <cstdint>

#include "foundation/Vector4.h"
#include "objects/ComponentTypes.h"
#include "physics/Collider.h"

namespace Quorvane {

class AABB;
class Circle;
class Convex;
class PointCollider;

class RayCollider : public Collider {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Collider);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::RayCollider);
    static constexpr bool kMatchRealType = true;
    static constexpr eColliderType ColliderType = eColliderType_RayCollider;
    // The ray distance a search starts from: any hit is nearer.
    static constexpr float kFarAway = 999999.9f;

    // Collider defaults, direction 0, length 0.
    RayCollider() = default;
    // Local position, direction (normalised here; a zero direction stays 0),
    // length in world units (0 unbounded), offset.
    RayCollider(const Math::Vector4& position, const Math::Vector4& direction, const float& length,
                const Math::Vector4& offset);
    RayCollider(const RayCollider& other) = default;
    RayCollider& operator=(const RayCollider& other) = default;
    ~RayCollider() override = default;

    static const char* GetCompileName() { return "Ray Collider"; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    // A ray has no outline to show.
    void Awake() override {}
    void Init() override {}
    // A copy in the CollisionSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Ray_Collider2D" block: offset, local position, trigger, direction,
    // length, layer.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    eColliderType GetColliderType() const override { return ColliderType; }
    void Update(float) override {}
    // Radius length around the global position.
    BroadPhaseCircle GenerateBoardPhaseCircle() const override;

    const Math::Vector4& GetDirection() const { return mDirection; }
    float GetLength() const { return mfLength; }
    // True when the length is not 0.
    bool isFinite() const { return mfLength != 0.0f; }
    // The direction carried into the world by GetWorldMatrix, normalised; the zero
    // vector when it has no length there.
    Math::Vector4 GetGlobalRay() const;
    // Both objects null, other id 0, the other fields at their defaults.
    CollisionEvent GetFirstHitEvent() const { return CollisionEvent(); }

    // The collider's own ray (from its global position along GetGlobalRay, up to
    // its length) against a circle or a polygon; a hit sets the colliding flag and
    // appends an event (this object the ray's owner, the ray distance of the hit).
    // Nothing in the engine calls them: ray colliders are never paired.
    bool isColliding(Circle& circle);
    bool isColliding(Circle* const& circle) { return isColliding(*circle); }
    bool isColliding(Convex& polygon);
    // Always false, whatever the arguments.
    bool isColliding(RayCollider&) { return false; }
    bool isColliding(AABB&) { return false; }
    bool isColliding(PointCollider&) { return false; }
    bool isColliding(RayCollider* const&) { return false; }
    bool isColliding(AABB* const&) { return false; }
    bool isColliding(Convex* const&) { return false; }
    bool isColliding(PointCollider* const&) { return false; }

    // The ray tests of the queries. direction must be of unit length; origin is a
    // point (w = 1); maxLength in world units, 0 unbounded. Each writes a hit into
    // *out and answers true only when it is nearer than the ray distance *out
    // already holds. A zero or non-finite direction hits nothing.
    // Raycast dispatches on the shape: polygons (boxes included) and circles.
    static bool Raycast(const Math::Vector4& direction, const Math::Vector4& origin, const Collider* collider,
                        CollisionEvent* out, float maxLength);
    // Misses when the centre lies behind the origin; a ray starting inside the
    // circle hits at a negative distance.
    static bool Raycast_Circle(const Math::Vector4& direction, const Math::Vector4& origin, const Circle* circle,
                               CollisionEvent* out, float maxLength);
    // Misses when the polygon's position lies behind the origin; only edges that
    // face the origin are hit, so a ray starting inside hits nothing.
    static bool Raycast_Convex(const Math::Vector4& direction, const Math::Vector4& origin, const Convex* convex,
                               CollisionEvent* out, float maxLength);

private:
    // Fills and appends the event of a hit of the own ray.
    bool CastOwnRay(const Collider& shape, bool isCircle);

    Math::Vector4 mDirection{0.0f, 0.0f, 0.0f, 0.0f};
    float mfLength = 0.0f;
};

} // namespace Quorvane
