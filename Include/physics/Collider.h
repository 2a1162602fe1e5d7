// The base of the five collider types (Convex, AABB, Circle, PointCollider,
// RayCollider): GetComponent<Collider> finds a collider of any kind. Colliders
// live in the CollisionSystem's pools; this base is never made on its own.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class Collider : public Component {
public:
    static constexpr uint32_t kFamily = 4;
    static constexpr uint32_t kRealType = kNoType;
    static constexpr bool kMatchRealType = false;

    ~Collider() override = default;

    uint32_t GetComponentType() const override { return kFamily; }
    std::string GetEditorName() const override { return "Collider"; }

protected:
    Collider() = default;
    Collider(const Collider& other) = default;
    Collider& operator=(const Collider& other) = default;
};

} // namespace Quorvane
