// Makes a game object visible with a mesh, a shader and textures; base of the
// sprite and text renderers.
// Its GraphicsSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class Renderer : public Component {
public:
    static constexpr uint32_t kFamily = 2;
    static constexpr uint32_t kRealType = 1;
    static constexpr bool kMatchRealType = false;

    Renderer() = default;
    Renderer(const Renderer& other) = default;
    Renderer& operator=(const Renderer& other) = default;
    ~Renderer() override = default;

    static const char* GetCompileName() { return "Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Renderer"; }
    // A copy in the GraphicsSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Renderer" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
