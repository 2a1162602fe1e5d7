// Fuzz target of a font's stored metrics (".qmap"): the input is the file, read
// without GL. The reader either accepts it whole, with exactly 95 glyphs lying inside
// the 1024 x 1024 atlas and 95 atlas sections, or rejects it leaving no glyphs.
#include <cstddef>
#include <cstdint>

#include "foundation/AutoArray.h"
#include "fuzz/FuzzSupport.h"
#include "graphics/CharSpace.h"
#include "graphics/FontSystem.h"
#include "graphics/TextureAtlas.h"

using namespace Quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Font.ttf.qmap", data, size);
    AutoArray<CharSpace> glyphs;
    TextureAtlas atlas;
    if (!FontSystem::ReadFontData(path, 1024, glyphs, atlas)) {
        QUORVANE_FUZZ_CHECK(glyphs.IsEmpty());
        return 0;
    }
    QUORVANE_FUZZ_CHECK(glyphs.size() == FontSystem::kGlyphCount);
    QUORVANE_FUZZ_CHECK(atlas.GetSectionCount() == FontSystem::kGlyphCount);
    for (const CharSpace& glyph : glyphs) {
        QUORVANE_FUZZ_CHECK(uint64_t(glyph.x) + glyph.width <= 1024);
        QUORVANE_FUZZ_CHECK(uint64_t(glyph.y) + glyph.height <= 1024);
    }
    return 0;
}
