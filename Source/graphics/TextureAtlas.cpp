#include "graphics/TextureAtlas.h"

#include <algorithm>
#include <cmath>

#include "graphics/Texture.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
// Sections reserved up front at most; a larger count grows as values arrive.
constexpr uint64_t kReserveLimit = 4096;
} // namespace

uint32_t TextureAtlas::AddSection(const Math::Vector2& origin, uint32_t width, uint32_t height) {
    const uint32_t index = static_cast<uint32_t>(mSections.size());
    SubTexture section{};
    if (mpTexture && mpTexture->GetWidth() != 0 && mpTexture->GetHeight() != 0) {
        const double rx = 1.0 / double(mpTexture->GetWidth());
        const double ry = 1.0 / double(mpTexture->GetHeight());
        section.u0 = float(origin.x * rx);
        section.v0 = float(origin.y * ry);
        section.u1 = float(section.u0 + width * rx);
        section.v1 = float(section.v0 + height * ry);
        section.width = section.u1 - section.u0;
        section.height = section.v1 - section.v0;
    } else {
        LoggerSystem::Log(eLogKind_Warning, "TextureAtlas: section added without a texture size; it is empty\n");
    }
    mSections.push_back(section);
    return index;
}

void TextureAtlas::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("ATLAS");
    serial << static_cast<unsigned long long>(mSections.size());
    for (const SubTexture& section : mSections) {
        // Height before width, unlike the memory order.
        serial << section.u0 << section.v0 << section.u1 << section.v1 << section.height << section.width;
    }
    serial.InsertEndBlock("ATLAS");
}

bool TextureAtlas::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    unsigned long long count = 0;
    serial >> count;
    mSections.clear();
    // The count comes from the file: what is reserved is bounded, and the reading
    // stops where the value line ends.
    mSections.reserve(std::min<uint64_t>(count, kReserveLimit));
    bool bWhole = count != 0;
    for (unsigned long long i = 0; i < count && !serial.IsEndOfValues(); ++i) {
        SubTexture& section = mSections.EmplaceBack(SubTexture{});
        serial >> section.u0 >> section.v0 >> section.u1 >> section.v1 >> section.height >> section.width;
        // A section cut by the end of the line reads its missing values as 0.
        if (!serial.IsLastValueComplete()) bWhole = false;
        for (const float value : {section.u0, section.v0, section.u1, section.v1, section.height, section.width})
            bWhole = bWhole && std::isfinite(value);
    }
    bWhole = bWhole && mSections.size() == count;
    serial.ConsumeStartBlock();
    return bWhole;
}

} // namespace Quorvane
