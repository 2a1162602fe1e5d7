// A renderer that draws frames of sprite sheets.
// Its GraphicsSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Renderer.h"

namespace Quorvane {

class SpriteRenderer : public Renderer {
public:
    static constexpr uint32_t kFamily = 2;
    static constexpr uint32_t kRealType = 7;
    static constexpr bool kMatchRealType = true;

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;
    SpriteRenderer& operator=(const SpriteRenderer& other) = default;
    ~SpriteRenderer() override = default;

    static const char* GetCompileName() { return "Sprite Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Sprite Renderer"; }
    // A copy in the GraphicsSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Renderer" block, then the "Sprite Renderer" block.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
