/*
 * Turns a string and a font into quads for drawing: four positions, four UVs and six 16-bit
 * indices per drawn character. One pass moves a pen over the text, goes down a line at a
 * written-out line break and measures the widest line. A second pass shifts the finished positions
 * by the alignments, which has to wait until the full extent is known.
 */
#include "graphics/TextLayout.h"

#include <algorithm>

#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/TextureAtlas.h"

namespace Quorvane {

namespace {
// Alignment 0 shifts by nothing, 1 by half the extent, 2 by all of it.
float AlignShift(int32_t alignment, float extent) {
    switch (alignment) {
    case 1: return extent * 0.5f;
    case 2: return extent;
    default: return 0.0f;
    }
}
} // namespace

// Results of an earlier call are replaced; a null font, atlas or text leaves them empty.
void TextLayout::Build(const Font* font, const char* text, uint64_t length, int32_t horizontal, int32_t vertical) {
    mPositions.clear();
    mUVs.clear();
    mIndices.clear();
    mbTruncated = false;
    const TextureAtlas* atlas = font ? font->GetAtlas() : nullptr;
    // A glyph is drawn only when both its metrics and its section exist.
    const uint64_t nGlyphs = atlas && text ? std::min<uint64_t>(font->GetGlyphs().size(), atlas->GetSectionCount()) : 0;
    if (nGlyphs == 0) return;
    const uint64_t nReserve = std::min<uint64_t>(length, kMaxGlyphs);
    mPositions.reserve(nReserve * 4);
    mUVs.reserve(nReserve * 4);
    mIndices.reserve(nReserve * 6);

    float x = 0.0f;
    float y = -1.0f;
    float widest = 0.0f;
    uint32_t next = 0;
    for (uint64_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A line break arrives as two characters, a backslash and an n. A doubled backslash draws
        // one; another escaped character is dropped together with its backslash, as is a lone
        // backslash at the end.
        if (c == '\\') {
            if (i + 1 == length) break;
            const unsigned char escaped = static_cast<unsigned char>(text[++i]);
            if (escaped == 'n') {
                widest = std::max(widest, x);
                x = 0.0f;
                y -= kLineHeight;
                continue;
            }
            if (escaped != '\\') continue;
        }
        const uint64_t index = uint64_t(c) - FontSystem::kFirstChar;
        if (c < FontSystem::kFirstChar || index >= nGlyphs) continue;
        // Indices are cut to 16 bits and a glyph takes four vertices, so kMaxGlyphs must not
        // exceed 16384.
        if (uint64_t(next) / 4 == kMaxGlyphs) {
            mbTruncated = true;
            break;
        }
        const CharSpace& g = font->GetGlyphs()[index];
        const TextureAtlas::SubTexture& s = atlas->GetSection(index);
        const float bx = float(g.bearingX) * kUnitsPerPixel;
        const float by = float(g.bearingY) * kUnitsPerPixel;
        const float w = float(g.width) * kUnitsPerPixel;
        const float h = float(g.height) * kUnitsPerPixel;
        mPositions.push_back({x + bx, y + by, 0.0f});
        mPositions.push_back({x + bx, y + by - h, 0.0f});
        mPositions.push_back({x + bx + w, y + by - h, 0.0f});
        mPositions.push_back({x + bx + w, y + by, 0.0f});
        mUVs.push_back({s.u0, s.v0});
        mUVs.push_back({s.u0, s.v1});
        mUVs.push_back({s.u1, s.v1});
        mUVs.push_back({s.u1, s.v0});
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) mIndices.push_back(static_cast<uint16_t>(next + corner));
        next += 4;
        x += float(g.advance) * kUnitsPerPixel;
    }
    widest = std::max(widest, x);
    const float dx = AlignShift(horizontal, widest);
    // y ends at the last line's pen height and is negative: with alignment 1 a single line (y =
    // -1) moves up by 0.5.
    const float dy = AlignShift(vertical, y);
    for (Gfx::Vertex& p : mPositions) {
        p.x -= dx;
        p.y -= dy;
    }
}

} // namespace Quorvane
