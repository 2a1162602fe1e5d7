// Engine sub-system 1: owns the program's one FreeType library handle and (later)
// the fonts with their glyph atlases. EngineCore builds it in the memory pool at
// construction and tears it down after all systems, which releases the library.
#pragma once

#include <cstdint>

namespace Quorvane {

class FontSystem {
public:
    // Initialises the process-wide FreeType library.
    FontSystem();
    // Releases the library.
    ~FontSystem();
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

    // Whether FreeType started; fonts cannot load without it.
    static bool HasLibrary();

    // Side of a glyph atlas, pixels.
    uint32_t GetAtlasSize() const { return mnAtlasSize; }
    // Room left around each glyph in the atlas, pixels.
    uint32_t GetSpacingX() const { return mnSpacingX; }
    uint32_t GetSpacingY() const { return mnSpacingY; }

private:
    uint32_t mnAtlasSize = 1024;
    uint32_t mnSpacingX = 8;
    uint32_t mnSpacingY = 8;
};

} // namespace Quorvane
