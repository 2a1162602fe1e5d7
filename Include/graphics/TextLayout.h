// The quads of one text in one font, laid out on the CPU: what the text renderer
// uploads into its mesh. 70 pixels of the font's glyphs make one unit; lines are
// 1.1 units apart, the first baseline at y = -1 before alignment. A backslash
// starts an escape: "\n" breaks the line, "\\" draws one backslash, any other
// pair draws nothing. Bytes with no glyph (outside 32..126) are skipped.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "graphics/UV.h"
#include "graphics/Vertex.h"

namespace Quorvane {

class Font;

class TextLayout {
public:
    // Mesh units per pixel of the font's glyphs.
    static constexpr float kUnitsPerPixel = 1.0f / 70.0f;
    // Line distance, mesh units.
    static constexpr float kLineHeight = 1.1f;
    // 16-bit indices address 65 536 vertices: four a glyph.
    static constexpr uint64_t kMaxGlyphs = 16384;

    // Replaces the arrays with the quads of `text` (`length` bytes). Alignment 0
    // starts the lines at x = 0, 1 centres the widest line, 2 ends it at x = 0;
    // vertically 0 puts the first baseline at -1, 1 moves every line up by half the
    // last line's depth, 2 puts the last baseline at 0; other values act as 0.
    // A null font, or one without glyphs, gives no quads.
    void Build(const Font* font, const char* text, uint64_t length, int32_t horizontal, int32_t vertical);

    const AutoArray<Gfx::Vertex>& GetPositions() const { return mPositions; }
    const AutoArray<Gfx::UV>& GetUVs() const { return mUVs; }
    const AutoArray<uint16_t>& GetIndices() const { return mIndices; }
    // Whether the last text had more glyphs than kMaxGlyphs (the rest was dropped).
    bool IsTruncated() const { return mbTruncated; }

private:
    AutoArray<Gfx::Vertex> mPositions;
    AutoArray<Gfx::UV> mUVs;
    AutoArray<uint16_t> mIndices;
    bool mbTruncated = false;
};

} // namespace Quorvane
