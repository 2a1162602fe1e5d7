// The circle collider: a raw radius in the collider's units, scaled into the
// world by the owner's matrix. It holds the circle-versus-circle test and both
// directions of the circle-versus-polygon test (the polygon's side calls in
// here), and its side of the point test. A circle never collides with a box.
// All circles share one debug mesh, made by the first circle to wake while a
// mesh system exists. The CollisionSystem owns every instance in its pool.
#pragma once

#include <cstdint>

#include "foundation/Vector4.h"
#include "objects/ComponentTypes.h"
#include "physics/Collider.h"

namespace Quorvane {

class AABB;
class Convex;
class Mesh;
class PointCollider;

class Circle : public Collider {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Collider);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::Circle);
    static constexpr bool kMatchRealType = true;
    static constexpr eColliderType ColliderType = eColliderType_Circle;
    // Outline points of the shared debug mesh, on a circle of diameter 1.
    static constexpr uint32_t kOutlinePoints = 31;

    // Offset 0, local position (0, 0, 0, 1), raw radius 1.
    Circle();
    // radius is the raw radius (a diameter in the owner's scale).
    Circle(const float& radius, const Math::Vector4& offset);
    Circle(const Circle& other) = default;
    Circle& operator=(const Circle& other) = default;
    ~Circle() override = default;

    static const char* GetCompileName() { return "Circle Collider"; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    // Scale x and y become the raw radius; the circle takes the shared debug mesh,
    // the first one to wake making it (only that circle fills its outline buffers).
    void Awake() override;
    // A copy in the CollisionSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Circle_Collider2D" block: offset, local position, raw radius, trigger,
    // layer. Reading does not call Awake.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    eColliderType GetColliderType() const override { return ColliderType; }
    void Update(float) override {}
    // The world radius around the global position.
    BroadPhaseCircle GenerateBoardPhaseCircle() const override;

    // World radius: |raw x m x 0.5|, m being the stored owner matrix's m00 when
    // |m00| > |m11|, else its m11. World units.
    float GetRadius() const;
    float GetRadiusRaw() const { return mfRadius; }
    void SetRadius(float radius) { mfRadius = radius; }

    // Circle against circle, the other's global position passed in. Strict: centres
    // exactly R apart do not touch. Sets both colliding flags on a contact.
    bool isColliding(Circle& other, Math::Vector4 otherPosition);
    bool isColliding(Circle* const& other);
    // Circle against polygon, seen from the circle (normal towards the polygon).
    bool isColliding(Convex& polygon);
    bool isColliding(Convex* const& polygon);
    // A circle never touches a box.
    bool isColliding(const AABB&) { return false; }
    bool isColliding(const AABB* const&) { return false; }
    // Point inside the circle (strict), seen from the circle.
    bool isColliding(PointCollider& point);
    bool isColliding(PointCollider* const& point);

    // The circle-versus-polygon test from either side: the event goes to the
    // polygon's list when fromPolygon, else to the circle's; its normal points
    // away from the collider that gets it.
    static bool TestPolygon(Circle& circle, Convex& polygon, bool fromPolygon);
    // The mesh all circles share; null until a circle made it.
    static Mesh* GetSharedMesh();
    // Forgets the shared mesh (its mesh system is going away).
    static void ForgetSharedMesh();

private:
    float mfRadius = 1.0f;
};

} // namespace Quorvane
