// A renderer that draws a text in a font.
// Its GraphicsSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Renderer.h"

namespace Quorvane {

class TextRenderer : public Renderer {
public:
    static constexpr uint32_t kFamily = 2;
    static constexpr uint32_t kRealType = 8;
    static constexpr bool kMatchRealType = true;

    TextRenderer() = default;
    TextRenderer(const TextRenderer& other) = default;
    // As for every renderer: a copy is made with Duplicate, never assigned.
    TextRenderer& operator=(const TextRenderer& other) = delete;
    ~TextRenderer() override = default;

    static const char* GetCompileName() { return "Text Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Text Renderer"; }
    // A copy in the GraphicsSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // No block of its own: the common values stand directly in the record.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
