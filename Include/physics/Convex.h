// A convex polygon collider; base of AABB.
// Its CollisionSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "physics/Collider.h"

namespace Quorvane {

class Convex : public Collider {
public:
    static constexpr uint32_t kFamily = 4;
    static constexpr uint32_t kRealType = 4;
    static constexpr bool kMatchRealType = true;

    Convex() = default;
    Convex(const Convex& other) = default;
    Convex& operator=(const Convex& other) = default;
    ~Convex() override = default;

    static const char* GetCompileName() { return "Convex Collider"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Convex Collider"; }
    // A copy in the CollisionSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Convex_Collider" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
