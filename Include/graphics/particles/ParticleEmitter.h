// The component that puts particles on a game object: a list of Emitters held by
// value, carried through loading, Awake, Init, duplication and removal. Its
// ParticleSystem owns every instance in its pool and steps and draws them. The
// component's active bit decides whether its emitters run at all.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "graphics/particles/Emitter.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class ParticleEmitter : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::ParticleEmitter);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::ParticleEmitter);
    static constexpr bool kMatchRealType = false;

    // A new id, flags 0, no owner, no emitters.
    ParticleEmitter() = default;
    // A new id, the flags copied, no owner, a copy of every emitter (owned by this).
    ParticleEmitter(const ParticleEmitter& other);
    // Id, flags, owner and emitters; nothing in the engine assigns components.
    ParticleEmitter& operator=(const ParticleEmitter& other);
    ~ParticleEmitter() override = default;

    static const char* GetCompileName() { return "Particle Emitter"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Particle Emitter"; }
    // Resolves each emitter's missing shader and texture.
    void Awake() override;
    // Prepares each emitter: owner transform, arrays, GL buffers; drops live particles.
    void Init() override;
    // A copy in the ParticleSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Particle Emitter" block (common values and the emitter count), then each
    // emitter's blocks.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
    void EditorUI() override {}

    // Null when index is not below the count.
    Emitter* GetEmitter(unsigned index);
    AutoArray<Emitter>& GetEmitters() { return mEmitters; }
    const AutoArray<Emitter>& GetEmitters() const { return mEmitters; }

private:
    AutoArray<Emitter> mEmitters;
};

} // namespace Quorvane
