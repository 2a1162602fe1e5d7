// The texture system with GL textures: loading by path and finding again, the reader
// by extension, settings files, mip levels, atlases and their files.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/TextureSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// Members are destroyed in reverse order: the engine first, while the GL context that its textures
// live in still exists, then the folder, then the context.
class TextureSystemGL : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns at once and leaves mpEngine null, so nothing that goes through
        // Textures() may come before this check.
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        mpEngine = std::make_unique<GraphicsTestEngine>(mDir.Path().string());
        LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
    }
    TextureSystem& Textures() { return mpEngine->Textures(); }
    // Writes the 4 x 4 test picture below the temporary folder and gives back the relative path,
    // the form in which LoadTexture is called. The first, empty write yields the full path, which
    // the PNG writer then overwrites.
    std::string Png(const std::string& relative) {
        const auto path = mDir.Write(relative, "");
        EXPECT_TRUE(WritePng(path.string(), 4, 4, QuadrantPixels()));
        return relative;
    }
    // Asks GL itself for a property of one mip level, so that a test sees what was really uploaded
    // and not what the Texture object recorded. It leaves texture unit state with nothing bound to
    // the 2D target.
    static GLint Level(const Texture& texture, GLint level, GLenum what) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture.GetTextureID());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    GLTestContext mGL;
    TempDir mDir;
    std::unique_ptr<GraphicsTestEngine> mpEngine;
};

} // namespace

TEST_F(TextureSystemGL, LoadsAPngOnceWhateverTheSeparators) {
    Png("Resource/Textures/Hero.png");
    Texture* texture = Textures().LoadTexture("Resource/Textures/Hero.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 4u);
    EXPECT_EQ(texture->GetName(), "Hero.png");
    EXPECT_TRUE(texture->HasNoSettings());
    EXPECT_EQ(Level(*texture, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_SRGB8_ALPHA8);
    // Backslashes and doubled slashes must lead to the same pool entry: the same pointer comes
    // back and the pool still holds one texture.
    EXPECT_EQ(Textures().LoadTexture("Resource\\Textures\\Hero.png"), texture);
    EXPECT_EQ(Textures().LoadTexture("Resource//Textures/Hero.png"), texture);
    EXPECT_EQ(Textures().GetTextures().size(), 1u);
    EXPECT_EQ(Textures().FindTextureByFileName("Hero.png"), texture);
    // Unlike the separators, upper and lower case matter when a texture is looked up by its file
    // name.
    EXPECT_EQ(Textures().FindTextureByFileName("hero.png"), nullptr);
    // Pixels are handed to GL and freed.
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, texture->GetTextureID());
    // The variable is used for the wrap mode first and for the filter after it.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &filter);
    EXPECT_EQ(filter, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    // With a single level the filter must not use mip levels. GL's default minifying filter does,
    // and would leave such a texture incomplete.
    EXPECT_EQ(filter, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureSystemGL, TheReaderFollowsTheExtensionsFirstLetterInAnyCase) {
    Png("Resource/Upper.PNG");
    Png("Resource/Layered.psd"); // P: the PNG reader, which reads it
    mDir.Write("Resource/Art.bmp", AsString(BmpBytes(BmpSpec{})));
    EXPECT_NE(Textures().LoadTexture("Resource/Upper.PNG"), nullptr);
    EXPECT_NE(Textures().LoadTexture("Resource/Layered.psd"), nullptr);
    EXPECT_NE(Textures().LoadTexture("Resource/Art.bmp"), nullptr);
    // No reader takes the letter T, so the load fails whatever the file holds.
    mDir.Write("Resource/Art.tga", "x");
    EXPECT_EQ(Textures().LoadTexture("Resource/Art.tga"), nullptr);
    // A file its reader rejects makes no texture (a broken PNG included).
    mDir.Write("Resource/Broken.png", "not a png");
    EXPECT_EQ(Textures().LoadTexture("Resource/Broken.png"), nullptr);
    EXPECT_EQ(Textures().LoadTexture("Resource/Missing.dds"), nullptr);
    // Only the three successful loads are in the pool; the unknown type, the broken file and the
    // missing one leave no entry behind.
    EXPECT_EQ(Textures().GetTextures().size(), 3u);
}

TEST_F(TextureSystemGL, SettingsFileGivesNameAndFormatsAndZeroFormatsKeepTheDefaults) {
    Png("Resource/Linear.png");
    // The last two numbers are GL enums in decimal: 32856 is GL_RGBA8 and 6408 is GL_RGBA. The
    // internal format given here replaces the sRGB one that a PNG without settings gets.
    mDir.Write("Resource/Linear.png.qmeta", "[START_TEX]\n\"Sky\",0,1,32856,6408,\n[END_TEX]\n");
    Texture* linear = Textures().LoadTexture("Resource/Linear.png");
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->GetName(), "Sky");
    EXPECT_FALSE(linear->HasNoSettings());
    EXPECT_TRUE(linear->IsLinear());
    EXPECT_EQ(Level(*linear, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);

    Png("Resource/Old.png");
    // An old settings file: unsized sRGB (no longer allowed in core) and no pixel format.
    mDir.Write("Resource/Old.png.qmeta", "[START_TEX]\n\"Old\",0,0,35906,\n[END_TEX]\n");
    Texture* old = Textures().LoadTexture("Resource/Old.png");
    ASSERT_NE(old, nullptr);
    // The stored 35906 is GL_SRGB_ALPHA, and the sized GL_SRGB8_ALPHA8 must take its place. The
    // line ends before a pixel format, so GL_RGBA remains.
    EXPECT_EQ(Level(*old, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_SRGB8_ALPHA8);
    EXPECT_EQ(old->GetPixelFormat(), GLuint(GL_RGBA));
    // GL keeps an error until it is asked for, so this one check covers both loads above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureSystemGL, CompressedLevelsUploadUntilASideReachesZero) {
    DdsSpec spec;
    spec.mpFourCC = "DXT1";
    spec.mnWidth = spec.mnHeight = 64;
    spec.mnMipCount = 4;
    // DXT1 takes 8 bytes for each block of 4 x 4 pixels. 64 x 64 is 16 x 16 blocks, 2048 bytes,
    // and each further level has half the side and a quarter of the bytes, down to 32 for 8 x 8.
    spec.mnDataBytes = 2048 + 512 + 128 + 32;
    mDir.Write("Resource/Rock.dds", AsString(DdsBytes(spec)));
    Texture* rock = Textures().LoadTexture("Resource/Rock.dds");
    ASSERT_NE(rock, nullptr);
    // The file has four levels although a 64 x 64 picture could have seven. Only those in the file
    // are uploaded.
    EXPECT_EQ(rock->GetUploadedLevels(), 4u);
    EXPECT_EQ(Level(*rock, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT);
    const GLint sizes[] = {2048, 512, 128, 32};
    for (GLint level = 0; level < 4; ++level)
        EXPECT_EQ(Level(*rock, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE), sizes[level]) << level;
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, rock->GetTextureID());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A texture with several levels gets a filter that blends between them, whereas the
    // single-level PNG above gets GL_LINEAR.
    EXPECT_EQ(filter, GL_NEAREST_MIPMAP_LINEAR);

    // 256 x 64 with 9 levels: 7 levels, 256 x 64 down to 4 x 1.
    spec.mpFourCC = nullptr;
    // The same spec is used again for uncompressed pixels of four bytes, so every field that
    // differs has to be set anew.
    spec.mnBitCount = 32;
    spec.mnWidth = 256;
    spec.mnHeight = 64;
    spec.mnMipCount = 9;
    spec.mnDataBytes = 0;
    // Sums the bytes of the levels that have both sides above zero: 256 x 64, 128 x 32, 64 x 16,
    // 32 x 8, 16 x 4, 8 x 2 and 4 x 1. The next would be 2 x 0, so the loop ends after seven, and
    // the file holds no data for the other two levels it announces.
    for (uint64_t w = 256, h = 64; w && h; w /= 2, h /= 2) spec.mnDataBytes += w * h * 4;
    mDir.Write("Resource/Wide.dds", AsString(DdsBytes(spec)));
    Texture* wide = Textures().LoadTexture("Resource/Wide.dds");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetUploadedLevels(), 7u);
    EXPECT_EQ(Level(*wide, 6, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(Level(*wide, 6, GL_TEXTURE_HEIGHT), 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureSystemGL, OddRowsOfOneAndThreeBytePixelsUpload) {
    // Rows of three pixels are 3 or 9 bytes long, neither a multiple of four. GL's default unpack
    // alignment would expect them padded to 4 and 12 bytes, shift the later rows and read beyond
    // the data.
    for (uint32_t bits : {8u, 24u}) {
        DdsSpec spec;
        spec.mpFourCC = nullptr;
        spec.mnBitCount = bits;
        spec.mnWidth = 3;
        spec.mnHeight = 3;
        spec.mnDataBytes = 9 * (bits / 8);
        spec.mnFill = 200;
        const std::string name = "Resource/Odd" + std::to_string(bits) + ".dds";
        mDir.Write(name, AsString(DdsBytes(spec)));
        Texture* odd = Textures().LoadTexture(name.c_str());
        ASSERT_NE(odd, nullptr) << bits;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << bits;
        // The last pixel arrived whole.
        uint8_t pixels[9 * 4] = {};
        glBindTexture(GL_TEXTURE_2D, odd->GetTextureID());
        // Read back as RGBA, a row is 12 bytes, so the default pack alignment adds no padding and
        // pixel 8, the last, starts at byte 32.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        EXPECT_EQ(pixels[8 * 4 + 0], 200) << bits;
        if (bits == 8) {
            // Grey samples as (R, R, R, 1).
            GLint swizzle[4] = {};
            // glGetTexImage returns the stored components without the swizzle, so the swizzle has
            // to be checked on its own.
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            EXPECT_EQ(std::vector<GLint>(swizzle, swizzle + 4), (std::vector<GLint>{GL_RED, GL_RED, GL_RED, GL_ONE}));
        } else {
            EXPECT_EQ(pixels[8 * 4 + 2], 200);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

TEST_F(TextureSystemGL, AtlasOfATextureIsFoundOrMadeOnce) {
    Png("Resource/Sheet.png");
    Texture* sheet = Textures().LoadTexture("Resource/Sheet.png");
    ASSERT_NE(sheet, nullptr);
    TextureAtlas* atlas = Textures().GetAtlas(sheet);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->GetSectionCount(), 1u);
    const TextureAtlas::SubTexture& whole = atlas->GetSection(0);
    EXPECT_EQ(std::vector<float>({whole.u0, whole.v0, whole.u1, whole.v1, whole.width, whole.height}),
              std::vector<float>({0, 0, 1, 1, 1, 1}));
    // Asking again gives the same object, and the search by name finds it too, so sprites of one
    // sheet share one atlas.
    EXPECT_EQ(Textures().GetAtlas(sheet), atlas);
    EXPECT_EQ(Textures().FindAtlas("Sheet.png"), atlas);
    // Without a texture there is still an atlas, never null, but it has no sections; a caller must
    // look at the count before it takes section 0.
    TextureAtlas* empty = Textures().GetAtlas(nullptr);
    EXPECT_NE(empty, atlas);
    EXPECT_EQ(empty->GetSectionCount(), 0u);

    // With an atlas file below the working folder its sections are read.
    Png("Resource/Cells.png");
    // The file lies in another folder than the picture and is still found. Each section ends in
    // height, then width: the second is 0.5,0 to 1,1 with height 1 and width 0.5.
    mDir.Write("Atlases/Cells.png.qmap", "[START_ATLAS]\n2,0,0,0.5,1,1,0.5,0.5,0,1,1,1,0.5,\n[END_ATLAS]\n");
    TextureAtlas* cells = Textures().GetAtlas(Textures().LoadTexture("Resource/Cells.png"));
    ASSERT_EQ(cells->GetSectionCount(), 2u);
    EXPECT_EQ(cells->GetSection(1).u0, 0.5f);
    EXPECT_EQ(cells->GetSection(1).height, 1.0f);
    EXPECT_EQ(cells->GetSection(1).width, 0.5f);
}

namespace {
// Shared by the capture function and the test below, which empties it before each case so that
// lines of an earlier sheet aren't counted.
std::vector<std::string> gAtlasLog;
void CaptureAtlasLog(const std::string& line) { gAtlasLog.push_back(line); }
} // namespace

// A sprite sheet without its atlas file, or with a damaged one, is drawn whole (the
// hero as the whole sheet): one line names the file and what was wrong.
TEST_F(TextureSystemGL, MissingOrDamagedAtlasFileIsReportedOnceAndGivesOneSection) {
    // Takes the place of the silent output that SetUp installed, as this test has to see the
    // lines.
    LoggerSystem::GetInstance()->SetOutput(&CaptureAtlasLog);
    struct Case {
        const char* mpSheet;
        const char* mpAtlas; // null: no atlas file
        const char* mpLine;
    };
    const Case cases[] = {
        {"Kemu.png", nullptr, "no atlas file \"Kemu.png.qmap\""},
        {"Cut.png", "[START_ATLAS]\n3,0,0,0.5,1,1,0.5,\n[END_ATLAS]\n", "Cut.png.qmap\" is damaged"},
        {"Empty.png", "", "Empty.png.qmap\" is damaged"},
        {"NotANumber.png", "[START_ATLAS]\n1,0,0,nan,1,1,1,\n[END_ATLAS]\n", "NotANumber.png.qmap\" is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpSheet);
        gAtlasLog.clear();
        const std::string relative = std::string("Resource/") + c.mpSheet;
        Png(relative);
        // The atlas file is written next to the sheet, and before GetAtlas is called, because the
        // first call settles the result.
        if (c.mpAtlas) mDir.Write(relative + ".qmap", c.mpAtlas);
        Texture* sheet = Textures().LoadTexture(relative.c_str());
        ASSERT_NE(sheet, nullptr);
        TextureAtlas* atlas = Textures().GetAtlas(sheet);
        // This second call must return the atlas already made and log nothing more; the count of
        // one line at the end covers both calls.
        EXPECT_EQ(Textures().GetAtlas(sheet), atlas);
        ASSERT_EQ(atlas->GetSectionCount(), 1u);
        // The full width tells the fallback from a partly read file. The block of Cut.png holds
        // one complete section with width 0.5, which must be dropped and not kept.
        EXPECT_EQ(atlas->GetSection(0).width, 1.0f);
        EXPECT_EQ(atlas->GetSection(0).height, 1.0f);
        size_t nLines = 0;
        for (const std::string& line : gAtlasLog) nLines += line.find(c.mpLine) != std::string::npos;
        EXPECT_EQ(nLines, 1u);
    }
}

TEST_F(TextureSystemGL, RemovedTextureIsGoneFromThePoolAndGL) {
    Png("Resource/Gone.png");
    Texture* gone = Textures().LoadTexture("Resource/Gone.png");
    ASSERT_NE(gone, nullptr);
    // The id is copied first, as the Texture object can't be asked once it has been removed.
    const GLuint id = gone->GetTextureID();
    Textures().RemoveTexture(gone);
    EXPECT_EQ(Textures().GetTextures().size(), 0u);
    // Being gone from the pool isn't enough: the GL object must be deleted as well, or each
    // removal would leak video memory.
    EXPECT_FALSE(glIsTexture(id));
    EXPECT_EQ(Textures().FindTextureByFileName("Gone.png"), nullptr);
}

TEST_F(TextureSystemGL, TexturesWithoutAFileAreSkippedWhenLoadingByPath) {
    Image* image = Image::Create();
    image->mnWidth = 2;
    image->mnHeight = 2;
    image->mnBytesPerPixel = 4;
    image->mnLevels = 1;
    image->mnInternalFormat = GL_RGBA8;
    image->mnPixelFormat = GL_RGBA;
    // This puts a texture with no path into the pool ahead of the file's, so that the searches by
    // path below have to pass over it.
    ASSERT_NE(Textures().CreateTexture(OString(), *image), nullptr);
    // The image belongs to the caller and can go as soon as the texture has been made.
    DestroyImage(image);
    Png("Resource/After.png");
    Texture* loaded = Textures().LoadTexture("Resource/After.png");
    ASSERT_NE(loaded, nullptr);
    // The pool holds the texture without a file and After.png; the repeated load below finds the
    // second.
    EXPECT_EQ(Textures().GetTextures().size(), 2u);
    EXPECT_EQ(Textures().LoadTexture("Resource/After.png"), loaded);
}
