// The box collider, stored in scene files as "Box_Collider2D": a Convex whose
// four corners are the box, with a width, a height and the positions of the
// minimum and maximum corners (always 2 and 0). Against another box it runs an
// inclusive overlap test that only sets its colliding flag and makes no event, so
// a box pair gets neither callbacks nor impulses; against a polygon it is a
// Convex. The corners live in the collider's own frame: the unit box, which the
// world matrix (owner x offset x rotation x scale) maps onto the box's outline.
// The CollisionSystem owns every instance in its pool.
#pragma once

#include <cstdint>

#include "objects/ComponentTypes.h"
#include "physics/Convex.h"

namespace Quorvane {

class AABB : public Convex {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Collider);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::AABB);
    static constexpr bool kMatchRealType = true;
    static constexpr eColliderType ColliderType = eColliderType_AABB;

    // Width and height 50; corners (25, 25), (25, -25), (-25, -25), (-25, 25).
    AABB();
    // The offset is folded into the corners; the collider's own offset stays 0.
    AABB(const float& width, const float& height, const Math::Vector4& offset);
    AABB(const AABB& other) = default;
    AABB& operator=(const AABB& other) = default;
    ~AABB() override = default;

    static const char* GetCompileName() { return "Box Collider"; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    // The corners become the unit square of Convex, in the collider's frame.
    void Awake() override;
    // The corners become the unit box (+x, +y), (+x, -y), (-x, -y), (-x, +y): the
    // owner's scale is applied by the owner's world matrix, once. Without an
    // owner the corner list is left empty.
    void Init() override;
    // A copy in the CollisionSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Box_Collider2D" block: offset, height, width, layer. The trigger flag
    // is not stored.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    eColliderType GetColliderType() const override { return ColliderType; }
    // The rotation becomes the owner's global rotation.
    void Update(float dt) override;
    // Takes the owner's rotation when it changed; the corners stay in the
    // collider's frame.
    void Recompute();

    // Inclusive overlap of the two boxes' marked corners in world space; sets this
    // box's colliding flag only and makes no event.
    bool isColliding(AABB& other);
    bool isColliding(AABB* const& other) { return isColliding(*other); }
    // Point in box on the corners as stored (edges count).
    bool isColliding(const Math::Vector4& point);
    bool isColliding(Math::Vector4* const& point) { return isColliding(*point); }
    bool isColliding(const Math::Matrix4&, const Math::Matrix4&, const Math::Vector4&, Math::Vector4 point) {
        return isColliding(point);
    }
    using Convex::isColliding;

    float GetWidth() const { return mfWidth; }
    float GetHeight() const { return mfHeight; }
    float GetHalfWidth() const { return mfWidth * 0.5f; }
    float GetHalfHeight() const { return mfHeight * 0.5f; }
    uint32_t GetMinCorner() const { return mnMinCorner; }
    uint32_t GetMaxCorner() const { return mnMaxCorner; }

private:
    float mfWidth = 50.0f;
    float mfHeight = 50.0f;
    uint32_t mnMinCorner = 2;
    uint32_t mnMaxCorner = 0;
};

} // namespace Quorvane
