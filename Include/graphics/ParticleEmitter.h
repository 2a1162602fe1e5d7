// Emits and draws the particles of one object.
// Its ParticleSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class ParticleEmitter : public Component {
public:
    static constexpr uint32_t kFamily = 7;
    static constexpr uint32_t kRealType = 12;
    static constexpr bool kMatchRealType = false;

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other) = default;
    ParticleEmitter& operator=(const ParticleEmitter& other) = default;
    ~ParticleEmitter() override = default;

    static const char* GetCompileName() { return "Particle Emitter"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Particle Emitter"; }
    // A copy in the ParticleSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Particle Emitter" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
