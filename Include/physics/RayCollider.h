// A ray with a direction and a length, used for queries only.
// Its CollisionSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "physics/Collider.h"

namespace Quorvane {

class RayCollider : public Collider {
public:
    static constexpr uint32_t kFamily = 4;
    static constexpr uint32_t kRealType = 11;
    static constexpr bool kMatchRealType = true;
    static constexpr eColliderType ColliderType = eColliderType_RayCollider;

    RayCollider() = default;
    RayCollider(const RayCollider& other) = default;
    RayCollider& operator=(const RayCollider& other) = default;
    ~RayCollider() override = default;

    static const char* GetCompileName() { return "Ray Collider"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Ray Collider"; }
    // A copy in the CollisionSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Ray_Collider2D" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    eColliderType GetColliderType() const override { return ColliderType; }
    // The shape has no motion of its own yet.
    void Update(float) override {}
};

} // namespace Quorvane
