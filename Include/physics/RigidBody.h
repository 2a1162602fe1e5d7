// The simulated body of a game object: mass, velocity and forces.
// Its PhysicsSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class RigidBody : public Component {
public:
    static constexpr uint32_t kFamily = 3;
    static constexpr uint32_t kRealType = 2;
    static constexpr bool kMatchRealType = false;

    RigidBody() = default;
    RigidBody(const RigidBody& other) = default;
    RigidBody& operator=(const RigidBody& other) = default;
    ~RigidBody() override = default;

    static const char* GetCompileName() { return "RigidBody"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "RigidBody"; }
    // A copy in the PhysicsSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "RigidBody" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
