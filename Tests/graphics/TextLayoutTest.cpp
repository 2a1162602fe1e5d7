// Text layout on the CPU with a font whose glyphs are 70 pixel squares (one mesh
// unit): positions, texture coordinates and indices under the alignments, escapes,
// bytes without a glyph, and the 16-bit index limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/TextFixtures.h"
#include "graphics/TextLayout.h"

using namespace Quorvane;

namespace {

// Lays out short strings with the square font and checks the vertices, texture coordinates and
// indices that come back. A test calls the fixture's Build first and then reads the one shared
// layout, so the checks see the result of the latest Build. Each glyph gives four vertices in the
// order top left, bottom left, bottom right, top right, and six indices. Because a glyph is one
// unit wide and high, expected positions can be worked out by hand.
struct Point {
    float x, y;
};

class TextLayoutTest : public ::testing::Test {
protected:
    // The defaults put the left edge of the text at x 0 and the top of its first line at y 0, with
    // later lines at negative y.
    void Build(const std::string& text, int32_t horizontal = 0, int32_t vertical = 0) {
        mLayout.Build(&mFont.Get(), text.data(), text.size(), horizontal, vertical);
    }
    // The size check comes first so that the loop can't read past the end. A failed ASSERT leaves
    // only this helper; the calling test goes on with its next statement.
    void ExpectPositions(const std::vector<Point>& expected) {
        ASSERT_EQ(mLayout.GetPositions().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            EXPECT_NEAR(mLayout.GetPositions()[i].x, expected[i].x, 1e-5f);
            EXPECT_NEAR(mLayout.GetPositions()[i].y, expected[i].y, 1e-5f);
            EXPECT_EQ(mLayout.GetPositions()[i].z, 0.0f);
        }
    }
    std::vector<uint16_t> Indices() const { return {mLayout.GetIndices().begin(), mLayout.GetIndices().end()}; }
    // Four vertices make a quad, so 24 positions count as 6.
    size_t Quads() const { return mLayout.GetPositions().size() / 4; }

    QuorvaneTest::SquareFont mFont;
    TextLayout mLayout;
};

// Alignment 1 shifts the text by half its size and 2 by its whole size, to the left for the
// horizontal value and upwards for the vertical one. With 1, 1 the one-unit square therefore runs
// from -0.5 to 0.5 on both axes.
TEST_F(TextLayoutTest, OneGlyphUnderEachAlignmentPair) {
    struct Case {
        int32_t horizontal, vertical;
        std::vector<Point> positions;
    };
    const std::vector<Case> cases = {
        {0, 0, {{0, 0}, {0, -1}, {1, -1}, {1, 0}}},
        {1, 1, {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}},
        {2, 2, {{-1, 1}, {-1, 0}, {0, 0}, {0, 1}}},
        {0, 2, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        // Values outside 0..2 act as 0.
        {3, -1, {{0, 0}, {0, -1}, {1, -1}, {1, 0}}},
        {-7, 1000, {{0, 0}, {0, -1}, {1, -1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.horizontal) + ", " + std::to_string(c.vertical));
        Build("A", c.horizontal, c.vertical);
        ExpectPositions(c.positions);
        EXPECT_EQ(Indices(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    }
}

TEST_F(TextLayoutTest, TextureCoordinatesComeFromTheCharactersSection) {
    Build("A");
    // "A" is 65: section 33, u from 33/128 to 34/128, v from 0.5 to 0.75.
    const float u0 = 33.0f / 128.0f, u1 = 34.0f / 128.0f;
    // v grows downwards: the top vertices take 0.5 and the bottom ones 0.75.
    const std::vector<std::pair<float, float>> expected = {{u0, 0.5f}, {u0, 0.75f}, {u1, 0.75f}, {u1, 0.5f}};
    ASSERT_EQ(mLayout.GetUVs().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mLayout.GetUVs()[i].u, expected[i].first);
        EXPECT_FLOAT_EQ(mLayout.GetUVs()[i].v, expected[i].second);
    }
}

// Two glyphs are 2 units wide, so the line starts at -2. The quads touch at x = -1 but share no
// vertices: the second one's indices start at 4.
TEST_F(TextLayoutTest, RightAlignedLineEndsAtZero) {
    Build("AA", 2, 0);
    ExpectPositions({{-2, 0}, {-2, -1}, {-1, -1}, {-1, 0}, {-1, 0}, {-1, -1}, {0, -1}, {0, 0}});
    EXPECT_EQ(Indices(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(TextLayoutTest, LineBreakEscapeStartsTheNextLineOneAndATenthLower) {
    // The C++ literal holds a backslash and the letter n, not a newline byte. The text is 1 + 1.1
    // = 2.1 units high, which is where the first line's top lies under vertical alignment 2.
    Build("A\\nA", 0, 2);
    // The last baseline at 0, the first 1.1 above it.
    ExpectPositions({{0, 2.1f}, {0, 1.1f}, {1, 1.1f}, {1, 2.1f}, {0, 1}, {0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(Indices(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(TextLayoutTest, CentredLinesShareTheWidestLinesShift) {
    Build("AAAA\\nAA", 1, 0);
    ASSERT_EQ(Quads(), 6u);
    // The widest line is 4 units: every line moves left by 2.
    EXPECT_NEAR(mLayout.GetPositions()[0].x, -2.0f, 1e-5f);
    // The first line's four quads use vertices 0 to 15, so vertex 16 opens the second line.
    // Centred by its own width of 2, that line would start at -1 instead.
    EXPECT_NEAR(mLayout.GetPositions()[16].x, -2.0f, 1e-5f);
    EXPECT_NEAR(mLayout.GetPositions()[16].y, -1.1f, 1e-5f);
}

TEST_F(TextLayoutTest, EscapesDrawNothingOrOneBackslash) {
    struct Case {
        const char* name;
        std::string text;
        size_t quads;
        float endX; // right edge of the last quad
    };
    const std::vector<Case> cases = {
        {"a backslash and t draw nothing", "A\\tA", 2, 2.0f},
        {"a trailing backslash ends the text", "AA\\", 2, 2.0f},
        {"two backslashes draw one", "A\\\\A", 3, 2.5f},
        {"an escaped backslash is not the start of another escape", "\\\\n", 2, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.text);
        ASSERT_EQ(Quads(), c.quads);
        // The last vertex is the top right corner of the last quad. For the two-backslash case it
        // lies at 1 + 0.5 + 1 = 2.5, as the backslash is half a unit wide.
        EXPECT_NEAR(mLayout.GetPositions().back().x, c.endX, 1e-5f);
        EXPECT_NEAR(mLayout.GetPositions().back().y, 0.0f, 1e-5f) << "all on the first line";
    }
    // The backslash quad uses the backslash's section (92 - 32 = 60).
    Build("\\\\");
    EXPECT_FLOAT_EQ(mLayout.GetUVs()[0].u, 60.0f / 128.0f);
}

TEST_F(TextLayoutTest, BytesWithoutAGlyphAreSkipped) {
    // The literal is split because a hex escape takes in every hex digit after it: joined up, \x01
    // and A would become the single byte 0x1A. The newline byte is skipped too; the second A
    // follows the first on the same line.
    const std::string text = std::string("\x01") + "A\x7f" + "\xc3\xa9" + "\n" + "A";
    Build(text);
    ExpectPositions({{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 0}, {1, -1}, {2, -1}, {2, 0}});
}

TEST_F(TextLayoutTest, NoFontOrAFontWithoutGlyphsGivesNoQuads) {
    mLayout.Build(nullptr, "AB", 2, 0, 0);
    EXPECT_TRUE(mLayout.GetPositions().IsEmpty());
    Font empty("Missing.ttf");
    mLayout.Build(&empty, "AB", 2, 1, 1);
    EXPECT_TRUE(mLayout.GetPositions().IsEmpty());
    EXPECT_TRUE(mLayout.GetIndices().IsEmpty());
    Build("");
    EXPECT_TRUE(mLayout.GetIndices().IsEmpty());
}

TEST_F(TextLayoutTest, TextStopsAtSixteenThousandGlyphsForSixteenBitIndices) {
    Build(std::string(TextLayout::kMaxGlyphs, 'A'));
    EXPECT_FALSE(mLayout.IsTruncated());
    // The last vertex number is kMaxGlyphs * 4 - 1 = 65535, the largest value a uint16_t holds. A
    // text of exactly the limit is complete, not truncated.
    EXPECT_EQ(mLayout.GetIndices().back(), 65535u);
    Build(std::string(TextLayout::kMaxGlyphs + 100, 'A') + "\\nA");
    EXPECT_TRUE(mLayout.IsTruncated());
    EXPECT_EQ(Quads(), TextLayout::kMaxGlyphs);
    EXPECT_EQ(mLayout.GetIndices().size(), TextLayout::kMaxGlyphs * 6);
    EXPECT_EQ(mLayout.GetIndices().back(), 65535u);
    // Escapes and skipped bytes do not count.
    Build(std::string(TextLayout::kMaxGlyphs, 'A') + "\\t\x01");
    // The Build before the last one set the flag, so this also shows that a new Build clears it.
    EXPECT_FALSE(mLayout.IsTruncated());
}

} // namespace
