// Fonts without GL (no context: the atlas has no texture): the guillotine packer,
// the first use of the game font in a temporary folder (glyphs, atlas picture,
// metrics file and its layout), the second use from the stored files, and damaged,
// missing and unreadable files.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/FontSystem.h"
#include "graphics/Image.h"
#include "graphics/ImageFiles.h"
#include "graphics/TextFixtures.h"
#include "graphics/TextureAtlas.h"
#include "runtime/LoggerSystem.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::GraphicsTestEngine;
using QuorvaneTest::TempDir;
using FreeRect = FontSystem::FreeRect;

// Found by argument lookup from the standard algorithms and GoogleTest.
namespace Quorvane {
// All four fields must match, so a free rectangle of the right size in the wrong place still fails
// a list comparison.
bool operator==(const FontSystem::FreeRect& a, const FontSystem::FreeRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// GoogleTest prints a failing list through this, so a mismatch shows coordinates and sizes instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const FontSystem::FreeRect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace Quorvane

namespace {

// Collects the log lines of whichever engine Start made last. It outlives a single test, so SetUp
// clears it, and tests that count lines clear it again just before the call they watch.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

// Copies the list into a std::vector, whose comparison and printing the expectations can use
// directly.
std::vector<FreeRect> ToVector(const AutoArray<FreeRect>& list) { return {list.begin(), list.end()}; }

// ---- the packer ------------------------------------------------------------------

class PackGlyphTest : public ::testing::Test {
protected:
    // One byte per pixel, 1024 x 1024, all zero at first: any other value found later was written
    // by the packer.
    PackGlyphTest() : mAtlas(1024 * 1024, 0) {}
    // Packs a width x rows bitmap of value `grey` (rows `pitch` bytes apart; the bytes
    // past the width are 0xEE, which must never reach the atlas).
    CharSpace Pack(AutoArray<FreeRect>& list, uint32_t width, uint32_t rows, uint8_t grey = 0x80, int32_t extra = 0) {
        const uint32_t pitch = width + uint32_t(extra);
        // The whole buffer is filled with 0xEE first and the grey then covers only the first
        // `width` bytes of each row. With zero rows the buffer is empty and the loop below never
        // runs, so no element of it is touched.
        mBitmap.assign(size_t(pitch) * rows, 0xEE);
        for (uint32_t r = 0; r < rows; ++r) std::memset(&mBitmap[size_t(r) * pitch], grey, width);
        return mFonts.PackGlyph(list, mAtlas.data(), mBitmap.data(), width, rows, int32_t(pitch));
    }
    // Reads column x of row y, rows being 1024 bytes apart: (8, 108) is byte 108 * 1024 + 8.
    uint8_t At(uint32_t x, uint32_t y) const { return mAtlas[size_t(y) * 1024 + x]; }

    FontSystem mFonts;
    std::vector<uint8_t> mAtlas;
    std::vector<uint8_t> mBitmap;
};

TEST_F(PackGlyphTest, PlacesAGlyphInsideItsMarginsAndSplitsTheRestStripFirst) {
    AutoArray<FreeRect> list;
    list.push_back({0, 0, 1024, 1024});
    const CharSpace placed = Pack(list, 60, 100);
    EXPECT_EQ(placed.x, 8u);
    EXPECT_EQ(placed.y, 8u);
    EXPECT_EQ(placed.width, 60u);
    EXPECT_EQ(placed.height, 100u);
    EXPECT_EQ(placed.bearingX, 0);
    EXPECT_EQ(placed.advance, 0u);
    // The cell is 60 + 16 = 76 wide and 100 + 16 = 116 high, which leaves 948 to the right and 908
    // below. More is left in width, so the right strip keeps the full height of 1024 and the part
    // below is only as wide as the cell. The larger area stands first.
    EXPECT_EQ(ToVector(list), (std::vector<FreeRect>{{76, 0, 948, 1024}, {0, 116, 76, 908}}));
    // The bitmap lands at (8, 8) and nowhere else.
    EXPECT_EQ(At(8, 8), 0x80);
    // The last pixel of the bitmap: 8 + 60 - 1 = 67 and 8 + 100 - 1 = 107. The three checks after
    // it lie one pixel outside, on the left, the right and below.
    EXPECT_EQ(At(67, 107), 0x80);
    EXPECT_EQ(At(7, 8), 0);
    EXPECT_EQ(At(68, 8), 0);
    EXPECT_EQ(At(8, 108), 0);
}

TEST_F(PackGlyphTest, EmptyBitmapStillTakesASixteenPixelCell) {
    AutoArray<FreeRect> list;
    list.push_back({0, 0, 1024, 1024});
    const CharSpace placed = Pack(list, 0, 0);
    EXPECT_EQ(placed.x, 8u);
    EXPECT_EQ(placed.y, 8u);
    EXPECT_EQ(placed.width, 0u);
    EXPECT_EQ(placed.height, 0u);
    // As wide as high is left over: the strip below over the full width first.
    EXPECT_EQ(ToVector(list), (std::vector<FreeRect>{{0, 16, 1024, 1008}, {16, 0, 1008, 16}}));
}

TEST_F(PackGlyphTest, RowsAreCopiedAtFreeTypesPitchNotAtTheWidth) {
    AutoArray<FreeRect> list;
    list.push_back({0, 0, 1024, 1024});
    // Rows 10 wide stored 16 bytes apart; each row its own grey.
    const uint32_t width = 10, rows = 4, pitch = 16;
    std::vector<uint8_t> bitmap(pitch * rows, 0xEE);
    // The rows get 0x10, 0x20, 0x30 and 0x40. A copy that stepped by the width of 10 would start
    // its second row at byte 10, inside the 0xEE filling of the first.
    for (uint32_t r = 0; r < rows; ++r) std::memset(&bitmap[r * pitch], int(0x10 * (r + 1)), width);
    mFonts.PackGlyph(list, mAtlas.data(), bitmap.data(), width, rows, int32_t(pitch));
    for (uint32_t r = 0; r < rows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        for (uint32_t x = 0; x < width; ++x) EXPECT_EQ(At(8 + x, 8 + r), 0x10 * (r + 1));
        // The pixel just right of the bitmap. It would hold 0xEE if the copy took all 16 bytes of
        // a row instead of the 10 that belong to the picture.
        EXPECT_EQ(At(8 + width, 8 + r), 0);
    }
    // A negative pitch stores the bottom row first: the picture comes out the same.
    AutoArray<FreeRect> again;
    again.push_back({0, 0, 1024, 1024});
    std::vector<uint8_t> flipped(pitch * rows, 0xEE);
    // Picture row 0 goes to byte 3 * 16 = 48 and row 3 to byte 0. The packer is still given the
    // start of the buffer, so with a negative pitch it has to find the top row at the far end by
    // itself.
    for (uint32_t r = 0; r < rows; ++r) std::memset(&flipped[(rows - 1 - r) * pitch], int(0x10 * (r + 1)), width);
    // The atlas is shared by both halves of the test. Without this wipe the pixels of the first
    // half would satisfy the checks of the second.
    std::fill(mAtlas.begin(), mAtlas.end(), 0);
    mFonts.PackGlyph(again, mAtlas.data(), flipped.data(), width, rows, -int32_t(pitch));
    for (uint32_t r = 0; r < rows; ++r) EXPECT_EQ(At(8, 8 + r), 0x10 * (r + 1));
}

TEST_F(PackGlyphTest, SplitCasesByTheLeftoverWidthAndHeight) {
    struct Case {
        const char* name;
        FreeRect free;
        uint32_t width, rows;
        // The free list expected afterwards, larger area first. In the first case the cell is 20 x
        // 20, so 80 is left in width and 30 in height: the right strip is 80 x 50 = 4000 and the
        // part below 20 x 30 = 600.
        std::vector<FreeRect> after;
    };
    // Cells are the bitmap plus 16 in each direction.
    const std::vector<Case> cases = {
        {"wider than high: strip right of the cell, part below it", {0, 0, 100, 50}, 4, 4,
         {{20, 0, 80, 50}, {0, 20, 20, 30}}},
        {"higher than wide: strip below the cell, part right of it", {10, 20, 50, 100}, 4, 4,
         {{10, 40, 50, 80}, {30, 20, 30, 20}}},
        {"no height left: the strip to the right", {0, 0, 100, 20}, 4, 4, {{20, 0, 80, 20}}},
        {"no width left: the strip below", {0, 0, 20, 100}, 4, 4, {{0, 20, 20, 80}}},
        {"nothing left: the rectangle goes", {0, 0, 20, 20}, 4, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoArray<FreeRect> list;
        list.push_back(c.free);
        const CharSpace placed = Pack(list, c.width, c.rows);
        // The margin is added to the free rectangle's own corner, not to the atlas origin: the
        // second case starts at (10, 20) and places its glyph at (18, 28).
        EXPECT_EQ(placed.x, c.free.x + 8);
        EXPECT_EQ(placed.y, c.free.y + 8);
        EXPECT_EQ(ToVector(list), c.after);
    }
}

TEST_F(PackGlyphTest, TakesTheSmallestRectangleThatFitsAndKeepsTheListSortedStably) {
    AutoArray<FreeRect> list;
    list.push_back({0, 0, 400, 400});
    list.push_back({500, 0, 40, 40});
    list.push_back({600, 0, 30, 30});
    list.push_back({700, 0, 10, 10}); // too small for a 20 x 20 cell
    // A 4 x 4 bitmap needs a 20 x 20 cell. The 400, 40 and 30 pixel squares would all hold it; the
    // 30 pixel one wastes least, so the glyph lands at 600 + 8 = 608.
    const CharSpace placed = Pack(list, 4, 4);
    EXPECT_EQ(placed.x, 608u);
    // (600, 0, 30, 30) leaves (600, 20, 30, 10) and (620, 0, 10, 20), areas 300 and
    // 200; the 10 x 10 swapped into the chosen slot sorts after both.
    EXPECT_EQ(ToVector(list), (std::vector<FreeRect>{
                                  {0, 0, 400, 400}, {500, 0, 40, 40}, {600, 20, 30, 10}, {620, 0, 10, 20},
                                  {700, 0, 10, 10}}));
}

TEST_F(PackGlyphTest, NothingFitsGivesZerosAndChangesNothing) {
    AutoArray<FreeRect> list;
    list.push_back({0, 0, 30, 30});
    // The glyph needs 36 x 36. This rectangle is high enough but only 10 wide, so both sides have
    // to be tested. The areas are 900 and 1000, smaller first, so a packer that sorted the list
    // even after failing would show up in the comparison below.
    list.push_back({40, 0, 10, 100});
    const CharSpace placed = Pack(list, 20, 20);
    EXPECT_EQ(placed.x, 0u);
    EXPECT_EQ(placed.y, 0u);
    EXPECT_EQ(placed.width, 0u);
    EXPECT_EQ(placed.height, 0u);
    EXPECT_EQ(ToVector(list), (std::vector<FreeRect>{{0, 0, 30, 30}, {40, 0, 10, 100}}));
    // Counts the zero bytes of the whole atlas, so a stray write anywhere in it is caught, not
    // just one near the origin.
    EXPECT_EQ(std::count(mAtlas.begin(), mAtlas.end(), 0), std::ptrdiff_t(mAtlas.size()));
}

// ---- a font's first and later uses -----------------------------------------------

class FontSystemTest : public ::testing::Test {
protected:
    // The font has to lie in the folder before Start, since the engine is made on that folder and
    // the tests load the font straight away.
    void SetUp() override {
        gLog.clear();
        mFontPath = QuorvaneTest::CopyGameFont(mDir.Path());
        Start();
    }
    void TearDown() override {
        mpEngine.reset();
        // mPrevious stays null if Start never got as far as swapping the output, or was handed
        // none to give back; then nothing is restored.
        if (mPrevious) LoggerSystem::GetInstance()->SetOutput(mPrevious);
    }
    // A new engine on the same folder: a later run.
    void Start() {
        // Destroys the old engine before the next is built. The assignment below would by itself
        // construct the new one while the old still lived, and two engines would share the folder
        // for a while.
        mpEngine.reset();
        mpEngine = std::make_unique<GraphicsTestEngine>(mDir.Path().string());
        OutputFunc previous = LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        // Only the output found by the first Start is kept. A later swap may hand back CaptureLog
        // itself, and restoring that would leave the capture installed after the test.
        if (!mPrevious) mPrevious = previous;
    }
    FontSystem& Fonts() { return *mpEngine->Engine().GetSubSystem<FontSystem>(); }
    // The stored files are named by adding to the full font name, extension included:
    // "NotoSansMono-Regular.ttf" gives "NotoSansMono-Regular.ttf.bmp".
    std::string Stored(const char* ext) const { return mFontPath.string() + ext; }
    // Lists files and folders at every depth. The iterator's order is unspecified, so the names
    // are sorted to make two listings comparable. Only names are compared, not contents.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDir.Path()))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    using OutputFunc = LoggerSystem::OutputFunc;
    // Declared before mpEngine and so destroyed after it: the folder outlives the engine that
    // works in it.
    TempDir mDir;
    std::filesystem::path mFontPath;
    std::unique_ptr<GraphicsTestEngine> mpEngine;
    OutputFunc mPrevious = nullptr;
};

// Binary mode keeps line ends and length exactly as stored. A file that cannot be opened gives an
// empty string, which then fails the comparison in the caller.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// getline drops the line ends, and a newline at the very end of the text does not add an empty
// last line, so the number of entries is the number of lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

TEST_F(FontSystemTest, FirstUseRendersAllNinetyFiveGlyphsIntoTheAtlas) {
    Font* font = Fonts().LoadFont(mFontPath.string());
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName().c_str(), QuorvaneTest::kGameFontName);
    const AutoArray<CharSpace>& glyphs = font->GetGlyphs();
    // Entry i is character 32 + i: the 95 printable ASCII characters from the space (32) to "~"
    // (126).
    ASSERT_EQ(glyphs.size(), 95u);
    ASSERT_NE(font->GetAtlas(), nullptr);
    EXPECT_EQ(font->GetAtlas()->GetTexture(), nullptr) << "no context: no texture";
    ASSERT_EQ(font->GetAtlas()->GetSectionCount(), 95u);
    // Space: an empty bitmap in the first 16 x 16 cell, with an advance.
    EXPECT_EQ(glyphs[0].x, 8u);
    EXPECT_EQ(glyphs[0].y, 8u);
    EXPECT_EQ(glyphs[0].width, 0u);
    EXPECT_EQ(glyphs[0].height, 0u);
    EXPECT_GT(glyphs[0].advance, 0u);
    // "A" is entry 33; at 140 pixels a capital stands about 100 pixels tall.
    const CharSpace& a = glyphs[33];
    EXPECT_GT(a.width, 50u);
    EXPECT_GT(a.height, 90u);
    EXPECT_LT(a.height, 140u);
    EXPECT_EQ(a.bearingY, int32_t(a.height)) << "sits on the baseline";
    // A monospaced font: one advance for all.
    for (const CharSpace& g : glyphs) EXPECT_EQ(g.advance, glyphs[0].advance);
    // Every glyph found room, and the cells with their margins do not overlap.
    for (uint32_t i = 1; i < 95; ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        // The packer answers zeros when nothing fits, so an x below 8 also means a glyph that
        // found no room.
        EXPECT_GE(glyphs[i].x, 8u);
        EXPECT_LE(glyphs[i].x + glyphs[i].width + 8, 1024u);
        EXPECT_LE(glyphs[i].y + glyphs[i].height + 8, 1024u);
        for (uint32_t j = 0; j < i; ++j) {
            const CharSpace& p = glyphs[i];
            const CharSpace& q = glyphs[j];
            // A cell starts 8 pixels before its glyph and is 16 longer than it; the 8 is on both
            // sides of each comparison and drops out. The space at x = 8 with width 0 has a cell
            // ending at 16, so a neighbour to its right must have x of at least 8 + 0 + 16 = 24.
            const bool apart = p.x + p.width + 16 <= q.x || q.x + q.width + 16 <= p.x || p.y + p.height + 16 <= q.y ||
                               q.y + q.height + 16 <= p.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
    // Section i is glyph i's rectangle in texture coordinates.
    const TextureAtlas::SubTexture& s = font->GetAtlas()->GetSection(33);
    EXPECT_FLOAT_EQ(s.u0, float(a.x) / 1024.0f);
    EXPECT_FLOAT_EQ(s.v0, float(a.y) / 1024.0f);
    EXPECT_FLOAT_EQ(s.width, float(a.width) / 1024.0f);
    EXPECT_FLOAT_EQ(s.height, float(a.height) / 1024.0f);
}

TEST_F(FontSystemTest, FirstUseWritesTheGreyBmpBesideTheFontWithFreeTypesPixels) {
    Font* font = Fonts().LoadFont(mFontPath.string());
    ASSERT_EQ(font->GetGlyphs().size(), 95u);
    // A BMP header of 14 + 40 bytes plus 1024 * 1024 * 3 bytes of pixels. A row is 3072 bytes,
    // already a multiple of four, so no padding is added.
    EXPECT_EQ(std::filesystem::file_size(Stored(".bmp")), 3145782u);
    const std::string bmp = ReadAll(Stored(".bmp"));
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(uint8_t(bmp[28]), 24u) << "bits per pixel";
    // The loader hands over four bytes per pixel, hence the factor 4 in the offsets below,
    // although the file stores three. The image belongs to the test and is released by
    // DestroyImage.
    Image* picture = LoadBMP(Stored(".bmp"), nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->mnWidth, 1024u);
    ASSERT_EQ(picture->mnHeight, 1024u);

    // "A" rendered by FreeType alone is the atlas's "A", row for row.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, mFontPath.c_str(), 0, &face), 0);
    // A width of 0 takes the height for both. The size has to be the one the font system renders
    // at, or the dimension checks below fail before any pixel is compared.
    FT_Set_Pixel_Sizes(face, 0, 140);
    ASSERT_EQ(FT_Load_Char(face, 'A', FT_LOAD_RENDER), 0);
    // A reference into the face's glyph slot: it is valid only until another glyph is loaded or
    // the face is released, so FT_Done_Face has to come after the last use.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const CharSpace& a = font->GetGlyphs()['A' - 32];
    ASSERT_EQ(a.width, bitmap.width);
    ASSERT_EQ(a.height, bitmap.rows);
    uint32_t nDifferent = 0;
    uint32_t nLit = 0;
    for (uint32_t r = 0; r < bitmap.rows; ++r) {
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            // Steps through FreeType's rows by their pitch, which may be larger than the width.
            const uint8_t expected = bitmap.buffer[r * uint32_t(bitmap.pitch) + x];
            const uint8_t* pixel = picture->mpPixels + (size_t(a.y + r) * 1024 + a.x + x) * 4;
            // A pixel counts once, however many of its three channels are wrong. Counting gives
            // one failure line at the end instead of one for each of thousands of pixels.
            nDifferent += pixel[0] != expected || pixel[1] != expected || pixel[2] != expected;
            nLit += expected > 128;
        }
    }
    EXPECT_EQ(nDifferent, 0u);
    // Guards against a comparison of two blank pictures, which would also show no difference.
    EXPECT_GT(nLit, 500u);
    // The margin around it stays dark.
    for (uint32_t x = 0; x < a.width; ++x) EXPECT_EQ(picture->mpPixels[(size_t(a.y - 1) * 1024 + a.x + x) * 4], 0);
    // The face goes before the library: FT_Done_FreeType releases the faces it still holds, and a
    // later FT_Done_Face would work on freed memory.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    DestroyImage(picture);
    // The picture reloads in linear colour.
    EXPECT_EQ(ReadAll(Stored(".bmp.qmeta")),
              "[START_TEXTURE]\n\"NotoSansMono-Regular.ttf.bmp\",0,1,32856,6408,\n[END_TEXTURE]\n");
}

TEST_F(FontSystemTest, MetricsFileHoldsTheCountTheGlyphLinesAndTheAtlasBlock) {
    Font* font = Fonts().LoadFont(mFontPath.string());
    ASSERT_EQ(font->GetGlyphs().size(), 95u);
    const std::vector<std::string> lines = Lines(ReadAll(Stored(".qmap")));
    // One line for the count, one for each glyph, and three for the atlas block: its opening tag,
    // the sections all on one line, and its closing tag.
    ASSERT_EQ(lines.size(), 1u + 95u + 3u);
    EXPECT_EQ(lines[0], "95,[START_FONT_DATA]");
    for (uint32_t i = 0; i < 95; ++i) {
        const CharSpace& g = font->GetGlyphs()[i];
        std::ostringstream expected;
        expected << g.x << "," << g.y << "," << g.width << "," << g.height << "," << g.bearingX << "," << g.bearingY
                 << "," << g.advance << ",[START_PARTITION]";
        EXPECT_EQ(lines[1 + i], expected.str());
    }
    EXPECT_EQ(lines[96], "[START_ATLAS]");
    EXPECT_EQ(lines[97].substr(0, 3), "95,");
    // One comma after the count and six for each section: 1 + 570 = 571.
    EXPECT_EQ(std::count(lines[97].begin(), lines[97].end(), ','), 1 + 95 * 6);
    EXPECT_EQ(lines[98], "[END_ATLAS]");
}

TEST_F(FontSystemTest, LaterRunReadsTheStoredFilesAndRendersNothing) {
    Font* first = Fonts().LoadFont(mFontPath.string());
    // Glyphs and sections are copied out because Start destroys the engine the font came from, and
    // the pointer with it.
    std::vector<CharSpace> glyphs(first->GetGlyphs().begin(), first->GetGlyphs().end());
    std::vector<TextureAtlas::SubTexture> sections(first->GetAtlas()->GetSections().begin(),
                                                   first->GetAtlas()->GetSections().end());
    // Mark the stored metrics: the next run must take them as they are.
    std::string metrics = ReadAll(Stored(".qmap"));
    std::ostringstream line;
    const CharSpace& a = glyphs[33];
    // The leading newline ties the match to the start of a line, so it cannot begin in the middle
    // of a longer number.
    line << "\n" << a.x << "," << a.y << "," << a.width << "," << a.height << "," << a.bearingX << "," << a.bearingY
         << "," << a.advance << ",";
    const size_t at = metrics.find(line.str());
    ASSERT_NE(at, std::string::npos);
    // Cuts the advance and its comma off the end and puts 999 there. With an advance of 84 the
    // last three characters "84," become "999,".
    const std::string marked = line.str().substr(0, line.str().size() - std::to_string(a.advance).size() - 1) + "999,";
    metrics.replace(at, line.str().size(), marked);
    { std::ofstream(Stored(".qmap"), std::ios::binary) << metrics; }
    const auto bmpTime = std::filesystem::last_write_time(Stored(".bmp"));

    Start();
    Font* later = Fonts().LoadFont(mFontPath.string());
    ASSERT_EQ(later->GetGlyphs().size(), 95u);
    // Rendering the font would give the true advance again, so 999 proves that the number came
    // from the stored file.
    EXPECT_EQ(later->GetGlyphs()[33].advance, 999u);
    for (uint32_t i = 0; i < 95; ++i) {
        if (i == 33) continue;
        EXPECT_EQ(std::memcmp(&later->GetGlyphs()[i], &glyphs[i], sizeof(CharSpace)), 0) << "glyph " << i;
    }
    ASSERT_EQ(later->GetAtlas()->GetSectionCount(), 95u);
    for (uint32_t i = 0; i < 95; ++i) {
        const TextureAtlas::SubTexture& s = later->GetAtlas()->GetSection(i);
        // Compared with a tolerance, because the sections have been through decimal text and back.
        EXPECT_NEAR(s.u0, sections[i].u0, 1e-6f);
        EXPECT_NEAR(s.v1, sections[i].v1, 1e-6f);
    }
    EXPECT_EQ(std::filesystem::last_write_time(Stored(".bmp")), bmpTime);
    EXPECT_EQ(ReadAll(Stored(".qmap")), metrics);
}

TEST_F(FontSystemTest, SameFileNameThroughTwoPathsIsOneFont) {
    Font* first = Fonts().LoadFont(mFontPath.string());
    // The test puts no file at this path. Only the name after the last separator can lead to the
    // font that is already loaded.
    Font* second = Fonts().LoadFont("Elsewhere\\Fonts\\NotoSansMono-Regular.ttf");
    EXPECT_EQ(first, second);
    EXPECT_EQ(Fonts().FindFont(OString("NotoSansMono-Regular.ttf")), first);
}

TEST_F(FontSystemTest, DamagedOrShortMetricsFileIsLoggedAndTheFontRenderedAgain) {
    Font* font = Fonts().LoadFont(mFontPath.string());
    const std::string good = ReadAll(Stored(".qmap"));
    const std::vector<CharSpace> glyphs(font->GetGlyphs().begin(), font->GetGlyphs().end());
    // Cutting here keeps every glyph line and drops the atlas block. Cutting 200 characters later
    // ends inside the sections line, which is longer than that, having 571 commas alone.
    const size_t atlasAt = good.find("[START_ATLAS]");
    struct Case {
        const char* name;
        std::string text;
    };
    // Joined with append: "text" + string trips GCC's Release -Wrestrict (a false report).
    const auto joined = [](const char* head, const std::string& tail) { return std::string(head).append(tail); };
    // Starts at the comma after the count, so another count can be put in front of otherwise good
    // text. 18446744073709551615 is the largest 64-bit value: a list sized by it before any check
    // could not be allocated.
    const std::string afterCount = good.substr(good.find(','));
    // Starts at the third line, the second glyph, so a case can supply its own header and first
    // glyph. The glyph at x = 1020 with width 50 would end at 1070, past the 1024 of the atlas.
    const std::string afterTwoLines = good.substr(good.find('\n', good.find('\n') + 1) + 1);
    const std::vector<Case> cases = {
        {"empty", ""},
        {"a huge count", joined("18446744073709551615", afterCount)},
        {"one glyph too many", joined("96", afterCount)},
        {"a count of five", joined("5", afterCount)},
        {"cut in the glyph lines", good.substr(0, good.size() / 3)},
        {"no atlas block", good.substr(0, atlasAt)},
        {"atlas cut short", good.substr(0, atlasAt + 200)},
        {"a glyph outside the atlas",
         joined("95,[START_FONT_DATA]\n1020,0,50,50,0,0,1,[START_PARTITION]\n", afterTwoLines)},
        {"text where a number belongs", joined("95,[START_FONT_DATA]\nx,y,[START_PARTITION]\n", afterTwoLines)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(Stored(".qmap"), std::ios::binary | std::ios::trunc) << c.text; }
        // A font already loaded is found by its name without its files being read, so each damaged
        // file needs a new engine. The file is also damaged afresh each round, since the round
        // before left a good one.
        Start();
        // Cleared after the start, so that a line from the engine's own start-up cannot stand in
        // for the one about the metrics file.
        gLog.clear();
        Font* again = Fonts().LoadFont(mFontPath.string());
        ASSERT_EQ(again->GetGlyphs().size(), 95u);
        EXPECT_EQ(std::memcmp(&again->GetGlyphs()[33], &glyphs[33], sizeof(CharSpace)), 0);
        EXPECT_EQ(again->GetAtlas()->GetSectionCount(), 95u);
        EXPECT_EQ(ReadAll(Stored(".qmap")), good) << "written anew";
        EXPECT_FALSE(gLog.empty());
    }
}

TEST_F(FontSystemTest, MissingPictureBesideTheMetricsRendersTheFontAgain) {
    Fonts().LoadFont(mFontPath.string());
    // The metrics stay intact. They describe places in a picture that is gone, so good metrics
    // alone must not be enough to skip rendering.
    std::filesystem::remove(Stored(".bmp"));
    Start();
    Font* again = Fonts().LoadFont(mFontPath.string());
    EXPECT_EQ(again->GetGlyphs().size(), 95u);
    EXPECT_TRUE(std::filesystem::exists(Stored(".bmp")));
}

TEST_F(FontSystemTest, FontThatCannotBeFoundOrOpenedHasNoGlyphsAndWritesNothing) {
    mDir.Write("Resource/Fonts/Broken.ttf", "this is no font");
    // Taken after Broken.ttf is written, so the list at the end may differ only by what loading
    // added.
    const std::vector<std::string> before = FolderEntries();
    for (const char* name : {"Missing.ttf", "Broken.ttf"}) {
        SCOPED_TRACE(name);
        gLog.clear();
        Font* font = Fonts().LoadFont(name);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->GetGlyphs().IsEmpty());
        EXPECT_EQ(font->GetAtlas(), nullptr);
        EXPECT_EQ(gLog.size(), 1u);
        // The failure is remembered under the name: the second call gives back the same empty font
        // without trying the file again, which is why the log still holds one line.
        EXPECT_EQ(Fonts().LoadFont(name), font) << "asked again: the same font, no new line";
        EXPECT_EQ(gLog.size(), 1u);
    }
    EXPECT_EQ(FolderEntries(), before);
}

TEST_F(FontSystemTest, FontCutShortIsOneLineNoGlyphsAndWritesNothing) {
    // The game font cut at 70 000 bytes: FreeType opens it, yet every glyph is blank.
    const std::filesystem::path cut = mDir.Path() / "Resource" / "Fonts" / "Cut.ttf";
    // copy_file makes no folders, so Resource/Fonts must already exist in the temporary folder.
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Tests/graphics/data/font-cut-at-70k.ttf",
                               cut);
    const std::vector<std::string> before = FolderEntries();
    gLog.clear();
    Font* font = Fonts().LoadFont("Cut.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetGlyphs().IsEmpty());
    EXPECT_EQ(font->GetAtlas(), nullptr);
    // An assertion rather than an expectation, because the next two checks read gLog[0].
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_NE(gLog[0].find("Cut.ttf"), std::string::npos) << gLog[0];
    EXPECT_NE(gLog[0].find("cut short"), std::string::npos) << gLog[0];
    // Nothing stored: a mended file is rendered again next time.
    EXPECT_EQ(FolderEntries(), before);
}

TEST_F(FontSystemTest, ReaderAcceptsWhatTheWriterWrites) {
    Font* font = Fonts().LoadFont(mFontPath.string());
    AutoArray<CharSpace> glyphs;
    TextureAtlas atlas;
    // Reads into a list and an atlas of the test's own, apart from any loaded font. The 1024 is
    // the side of the atlas the glyphs have to fit into.
    ASSERT_TRUE(FontSystem::ReadFontData(Stored(".qmap"), 1024, glyphs, atlas));
    ASSERT_EQ(glyphs.size(), 95u);
    EXPECT_EQ(std::memcmp(glyphs.begin(), font->GetGlyphs().begin(), 95 * sizeof(CharSpace)), 0);
}

} // namespace
