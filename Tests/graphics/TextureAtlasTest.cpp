// Texture atlas sections in texture coordinates and their "ATLAS" block (no GL).
#include <gtest/gtest.h>

#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::TempDir;

namespace {

// A texture record of the given size; no GL object is made for it.
struct SizedTexture {
    // Only the two size fields are filled in. The atlas needs nothing else from a texture, since
    // it divides pixel positions and sizes by them.
    SizedTexture(uint32_t width, uint32_t height) {
        Image image;
        image.mnWidth = width;
        image.mnHeight = height;
        mpTexture = std::make_unique<Texture>(OString("Sheet.png"), image);
    }
    std::unique_ptr<Texture> mpTexture;
};

// The order is that of the struct's initialisers, with width before height. The atlas file has the
// last two the other way round, so expected lists here can't be copied from a block's text.
std::vector<float> Values(const TextureAtlas::SubTexture& s) { return {s.u0, s.v0, s.u1, s.v1, s.width, s.height}; }

} // namespace

TEST(TextureAtlas, AddSectionGivesTextureCoordinatesAndItsIndex) {
    SizedTexture texture(512, 256);
    TextureAtlas atlas(texture.mpTexture.get());
    EXPECT_EQ(atlas.AddSection(Math::Vector2(0, 0), 512, 256), 0u);
    // Left and top are 128/512 and 64/256, both 0.25. The far edges are (128+64)/512 and
    // (64+32)/256, both 0.375, and the extent is 64/512 by 32/256, both 0.125. These fractions are
    // exact in binary, so the floats can be compared with ==.
    EXPECT_EQ(atlas.AddSection(Math::Vector2(128, 64), 64, 32), 1u);
    EXPECT_EQ(Values(atlas.GetSection(1)), (std::vector<float>{0.25f, 0.25f, 0.375f, 0.375f, 0.125f, 0.125f}));
    EXPECT_EQ(Values(atlas.GetSection(0)), (std::vector<float>{0, 0, 1, 1, 1, 1}));
}

TEST(TextureAtlas, AddSectionWithoutATextureSizeIsEmpty) {
    // The logger is one shared instance, so the former output is kept and put back at the end for
    // the tests that follow.
    LoggerSystem::OutputFunc old = LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
    TextureAtlas atlas;
    EXPECT_EQ(atlas.AddSection(Math::Vector2(1, 1), 2, 2), 0u);
    EXPECT_EQ(Values(atlas.GetSection(0)), (std::vector<float>{0, 0, 0, 0, 0, 0}));
    LoggerSystem::GetInstance()->SetOutput(old);
}

TEST(TextureAtlas, BlockHoldsHeightBeforeWidthAndReadsBack) {
    TempDir dir;
    const std::string path = (dir.Path() / "Sheet.png.qmap").string();
    TextureAtlas atlas;
    // Width 1 and height 0.5 differ on purpose: the text below ends in 0.5,1, which shows that the
    // height is written first. Equal values would hide a swap.
    atlas.GetSections().push_back({0, 0, 1, 0.5f, 1, 0.5f});
    {
        // The inner scope ends the writer before the file is read back.
        TextSerialiser out(path.c_str(), TextSerialiser::eMode_Write);
        atlas.Serialise(out);
    }
    EXPECT_EQ(dir.Read("Sheet.png.qmap"), "[START_ATLAS]\n1,0,0,1,0.5,0.5,1,\n[END_ATLAS]\n");
    TextSerialiser in(path.c_str(), TextSerialiser::eMode_Read);
    TextureAtlas back;
    back.Unserialise(in);
    ASSERT_EQ(back.GetSectionCount(), 1u);
    EXPECT_EQ(Values(back.GetSection(0)), (std::vector<float>{0, 0, 1, 0.5f, 1, 0.5f}));
}

TEST(TextureAtlas, ReadingStopsWhereTheValueLineEnds) {
    TempDir dir;
    struct Case {
        const char* text;
        // Sections expected after reading, whatever count the block announces. The first case
        // announces the largest 64-bit number but holds one section, so the count must not drive
        // an allocation. The second announces three and holds seven numbers: one full section and
        // a begun one, which still counts, giving 2.
        uint64_t sections;
    } cases[] = {
        {"[START_ATLAS]\n18446744073709551615,0,0,1,1,1,1,\n[END_ATLAS]\n", 1},
        {"[START_ATLAS]\n3,0,0,1,1,1,1,0.5,\n[END_ATLAS]\n", 2},
        {"[START_ATLAS]\n0,\n[END_ATLAS]\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write("a.qmap", c.text).string();
        TextSerialiser in(path.c_str(), TextSerialiser::eMode_Read);
        TextureAtlas atlas;
        atlas.Unserialise(in);
        EXPECT_EQ(atlas.GetSectionCount(), c.sections) << c.text;
    }
}

// Only a block that holds every section it announces, each of six numbers, is
// whole; a damaged one makes the texture system fall back to one section.
TEST(TextureAtlas, ReadingSaysWhetherTheBlockWasWhole) {
    TempDir dir;
    struct Case {
        const char* text;
        bool whole;
    } cases[] = {
        {"[START_ATLAS]\n2,0,0,0.5,1,1,0.5,0.5,0,1,1,1,0.5,\n[END_ATLAS]\n", true},
        {"[START_ATLAS]\n3,0,0,1,1,1,1,0.5,\n[END_ATLAS]\n", false},
        {"[START_ATLAS]\n1,0,0,1,1,1,\n[END_ATLAS]\n", false},
        {"[START_ATLAS]\n1,0,0,nan,1,1,1,\n[END_ATLAS]\n", false},
        {"[START_ATLAS]\n1,0,0,inf,1,1,1,\n[END_ATLAS]\n", false},
        {"[START_ATLAS]\n0,\n[END_ATLAS]\n", false},
        {"", false},
    };
    // The same file name is written anew for each case, and each gets its own reader and atlas, so
    // no sections carry over.
    for (const Case& c : cases) {
        const std::string path = dir.Write("a.qmap", c.text).string();
        TextSerialiser in(path.c_str(), TextSerialiser::eMode_Read);
        TextureAtlas atlas;
        // A count of zero is not whole either, although its block is well formed: a sprite needs
        // at least one section to draw.
        EXPECT_EQ(atlas.Unserialise(in), c.whole) << c.text;
    }
}
