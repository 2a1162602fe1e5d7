// Fuzz target of font files through generation: the input is a font file for
// FreeType, rendered and packed by FontSystem::GenerateFont, which stores the atlas
// picture and the metrics beside it; the stored files are then read back by
// FontSystem::LoadFontData into a second font, as the next run of the game does.
// Headless (no GL context): the fonts get glyphs and atlas sections, no texture. A
// font that gave glyphs reads back with the same glyphs; one that gave none leaves
// nothing that reads back as a font.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "graphics/CharSpace.h"
#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "support/ObjectsEngine.h"

using namespace Quorvane;

namespace {

QuorvaneTest::ObjectsEngine& Engine() {
    static std::unique_ptr<QuorvaneTest::ObjectsEngine> spEngine = [] {
        QuorvaneFuzz::WriteInput("Resource/Placeholder.txt", std::string());
        const std::string folder = QuorvaneFuzz::ScratchFolder().string();
        return std::make_unique<QuorvaneTest::ObjectsEngine>(folder, folder + "/User");
    }();
    return *spEngine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Fuzz.ttf", data, size);
    std::error_code error;
    std::filesystem::remove(path + ".qmap", error);
    std::filesystem::remove(path + ".bmp", error);
    static FontSystem sFonts;
    Font generated(OString("Fuzz.ttf"));
    QUORVANE_FUZZ_CHECK(sFonts.GenerateFont(OString(path.c_str()), &generated) == &generated);
    const AutoArray<CharSpace>& glyphs = generated.GetGlyphs();
    QUORVANE_FUZZ_CHECK(glyphs.IsEmpty() || glyphs.size() == FontSystem::kGlyphCount);
    Font stored(OString("Fuzz.ttf"));
    Font* back = sFonts.LoadFontData(OString(path.c_str()), &stored);
    if (glyphs.IsEmpty()) return 0;
    QUORVANE_FUZZ_CHECK(back == &stored);
    QUORVANE_FUZZ_CHECK(stored.GetGlyphs().size() == glyphs.size());
    for (uint64_t i = 0; i < glyphs.size(); ++i) {
        const CharSpace& a = glyphs[i];
        const CharSpace& b = stored.GetGlyphs()[i];
        QUORVANE_FUZZ_CHECK(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
    }
    return 0;
}
