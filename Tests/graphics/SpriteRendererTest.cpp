// Sprite animation without GL (the graphics system runs headless here, so the
// cells advance on the sheets alone): the timelines as a table, Play, SetAnimation,
// frame counts, tints and the "Sprite Renderer" block.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/ComponentDonor.h"
#include "runtime/LoggerSystem.h"
#include "support/ComponentText.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using Quorvane::SpriteRenderer;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Drives sprite components through their saved text form and checks which cell they show as time
// passes. Rows of sheet numbers are turned into a component block, which is read into a new
// component and followed by Init; Play and Update then move the cell, and the getters are compared
// with expected values. Timer, current cell and playing state live in the component, so the order
// of calls within a test is part of what it checks. Later tests read damaged records and very
// large grids the same way.
struct Sheet {
    int mnColumns, mnRows, mnStart, mnEnd;
    bool mbLoop;
};

// The loop flag comes before start and end in the text, although the struct holds it last. A sheet
// of {4, 2, 2, 5, false} named Run gives 0,"Run",4,2,0,2,5, with the trailing comma the format
// uses.
std::string SheetValues(const Sheet& s, const char* name) {
    return "0,\"" + std::string(name) + "\"," + std::to_string(s.mnColumns) + "," + std::to_string(s.mnRows) + "," +
           (s.mbLoop ? "1," : "0,") + std::to_string(s.mnStart) + "," + std::to_string(s.mnEnd) + ",";
}

// A sprite block with the given sheets (sheet 0 current), 0.1 s a cell.
std::string SpriteText(const std::vector<Sheet>& sheets, const char* period = "0.1") {
    // The period is passed as text so that values such as 0.0001 or -0.1 reach the reader exactly
    // as written.
    std::string values = std::string(period) + "," + std::to_string(sheets.size()) + ",";
    // The first sheet is called Run and any later one Jump, so a lookup by name is unambiguous for
    // up to two sheets.
    for (size_t i = 0; i < sheets.size(); ++i) values += SheetValues(sheets[i], i == 0 ? "Run" : "Jump");
    // The last four values are the tint and its alpha, here opaque white.
    values += "0,0,1,1,1,1,";
    return "[START_Renderer]\n1,1,18446744073709551615,\"SENTRY\",\"Default Shader\",\n[END_RENDERER_BASE]\n"
           "[START_OVERRIDE]\n0,\n[END_Renderer]\n[START_Sprite Renderer]\n" +
           values + "\n[END_Sprite Renderer]\n";
}

class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing a file gives the engine a Resource folder to start on.
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }
    // Init runs after the text is read, so it works on the sheets from the block and not on an
    // empty component. The tests use the reference without deleting the component.
    SpriteRenderer& Sprite(const std::vector<Sheet>& sheets, const char* period = "0.1") {
        SpriteRenderer* sprite = Quorvane::ComponentDonor<SpriteRenderer>::GetDonor()->CreateComponent();
        QuorvaneTest::ReadComponentText(mDir, *sprite, SpriteText(sheets, period));
        sprite->Init();
        return *sprite;
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

TEST_F(SpriteRendererTest, TimelinesStepThroughTheirCells) {
    struct Case {
        const char* mpName;
        Sheet mSheet;
        std::vector<int> mFrames;      // after the first Update of 0.15 s, then one 0.1 s Update each
        std::vector<bool> mPlaying;    // the same moments; empty means always playing
    };
    // An end of 0 means the end of the grid. A looping sheet wraps before its end cell, so 2 to 5
    // shows 2, 3, 4 and then 2 again; a sheet played once does show cell 5 and stops in the same
    // Update that reaches it. With start equal to end, looping holds the cell and playing once
    // stops at the first step.
    const Case cases[] = {
        {"4x2 looping through the grid", {4, 2, 0, 0, true}, {1, 2, 3, 4, 5, 6, 7, 0, 1}, {}},
        {"2 to 5 looping", {4, 2, 2, 5, true}, {3, 4, 2, 3, 4, 2}, {}},
        {"2 to 5 once", {4, 2, 2, 5, false}, {3, 4, 5, 5, 5}, {true, true, false, false, false}},
        {"grid once stops on its last cell", {4, 2, 0, 0, false}, {1, 2, 3, 4, 5, 6, 7, 7},
         {true, true, true, true, true, true, false, false}},
        {"end equal to start looping holds it", {4, 2, 3, 3, true}, {3, 3, 3}, {}},
        {"end equal to start once stops there", {4, 2, 3, 3, false}, {3, 3}, {false, false}},
        {"no columns never moves", {0, 2, 0, 0, true}, {0, 0, 0}, {}},
        {"no rows never moves", {4, 0, 1, 0, false}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SpriteRenderer& sprite = Sprite({c.mSheet});
        sprite.Play();
        for (size_t i = 0; i < c.mFrames.size(); ++i) {
            // The first step of 0.15 s leaves 0.05 s on the timer, and each later 0.1 s brings it
            // back to about 0.15. Every Update therefore crosses one period with half a period to
            // spare, and float rounding cannot shift a step.
            sprite.Update(i == 0 ? 0.15f : 0.1f);
            EXPECT_EQ(static_cast<int>(sprite.GetCurrentIndex()), c.mFrames[i]) << c.mpName << ", update " << i;
            // An empty list leaves the playing state unchecked for that case.
            if (!c.mPlaying.empty()) {
                EXPECT_EQ(sprite.IsPlaying(), c.mPlaying[i]) << c.mpName << ", update " << i;
            }
        }
        const Math::Vector4 uv = sprite.GetUVBounds();
        // Without columns or rows there is no cell size to divide by, so the bounds must run to 1.
        if (c.mSheet.mnColumns == 0 || c.mSheet.mnRows == 0) {
            EXPECT_EQ(uv[2], 1.0f) << c.mpName;
            EXPECT_EQ(uv[3], 1.0f) << c.mpName;
        }
    }
}

// 0.35 s at 0.1 s a cell is three cells, and the 0.05 s left over stays on the timer for the next
// Update.
TEST_F(SpriteRendererTest, OneLongUpdatePassesSeveralCellsAndKeepsTheRest) {
    SpriteRenderer& sprite = Sprite({{4, 2, 0, 0, true}});
    sprite.Play();
    sprite.Update(0.35f);
    EXPECT_EQ(sprite.GetCurrentIndex(), 3u);
    EXPECT_NEAR(sprite.GetFrameTimer(), 0.05f, 1e-6f);
}

// 1e9 s at 0.0001 s a cell is about 1e13 steps, far too many to take one by one; the exact cell is
// left open as long as it lies in the grid of 8. With a negative period, subtracting it would
// raise the timer and the stepping would not end, so the cell must stay put.
TEST_F(SpriteRendererTest, HugeStepOrNegativePeriodNeitherHangsNorRuns) {
    SpriteRenderer& sprite = Sprite({{4, 2, 0, 0, true}}, "0.0001");
    sprite.Play();
    sprite.Update(1e9f);
    EXPECT_LT(sprite.GetCurrentIndex(), 8u);
    SpriteRenderer& backwards = Sprite({{4, 2, 0, 0, true}}, "-0.1");
    backwards.Play();
    backwards.Update(1.0f);
    EXPECT_EQ(backwards.GetCurrentIndex(), 0u);
}

TEST_F(SpriteRendererTest, PlayAfterAStopRestartsAtTheStartForOneFullPeriod) {
    SpriteRenderer& sprite = Sprite({{4, 2, 2, 5, false}});
    sprite.Play();
    // Going from cell 2 to cell 5 takes three periods, 0.3 s, so 0.75 s is well past the stop.
    for (int i = 0; i < 5; ++i) sprite.Update(0.15f);
    ASSERT_FALSE(sprite.IsPlaying());
    EXPECT_EQ(sprite.GetCurrentIndex(), 5u);
    sprite.Play();
    EXPECT_TRUE(sprite.IsPlaying());
    EXPECT_EQ(sprite.GetCurrentIndex(), 2u);
    // 0.09 s must not be enough and 0.11 s must be: time left on the timer from the earlier run
    // could bring the step forward.
    sprite.Update(0.09f);
    EXPECT_EQ(sprite.GetCurrentIndex(), 2u);
    sprite.Update(0.02f);
    EXPECT_EQ(sprite.GetCurrentIndex(), 3u);
}

TEST_F(SpriteRendererTest, SetAnimationByNameOrIndexRestartsTheCellAndKeepsThePlayingState) {
    SpriteRenderer& sprite = Sprite({{4, 2, 0, 0, true}, {4, 2, 6, 7, true}});
    sprite.Play();
    sprite.Update(0.15f);
    ASSERT_EQ(sprite.GetCurrentIndex(), 1u);
    // Unknown names and indices change nothing, the timer included.
    sprite.SetAnimation("Swim");
    // With two sheets the valid indices are 0 and 1, so 2 is the first one out of range.
    sprite.SetAnimation(2u);
    EXPECT_EQ(sprite.GetCurrentSheet(), 0);
    EXPECT_EQ(sprite.GetCurrentIndex(), 1u);
    EXPECT_NEAR(sprite.GetFrameTimer(), 0.05f, 1e-6f);
    sprite.SetAnimation("Jump");
    EXPECT_EQ(sprite.GetCurrentSheet(), 1);
    EXPECT_EQ(sprite.GetCurrentIndex(), 6u);
    EXPECT_EQ(sprite.GetFrameTimer(), 0.0f);
    EXPECT_TRUE(sprite.IsPlaying());
    EXPECT_STREQ(sprite.GetCurrentAnimation().c_str(), "Jump");
    // Changing the sheet does not start a stopped sprite; that takes a call to Play.
    sprite.Stop();
    sprite.SetAnimation(0u);
    EXPECT_FALSE(sprite.IsPlaying());
}

// Both ends count for a sheet played once: 2 to 5 is four frames. Start 3 with end 0 runs over
// cells 3 to 7 of the eight, five frames, and an index past the last sheet gives 0.
TEST_F(SpriteRendererTest, FrameSizeCountsTheFramesOfOneRun) {
    SpriteRenderer& sprite = Sprite({{4, 2, 2, 5, false}, {4, 2, 3, 0, false}});
    EXPECT_EQ(sprite.GetFrameSize(0), 4u);
    EXPECT_EQ(sprite.GetFrameSize(1), 5u); // end 0: the grid from the start
    EXPECT_EQ(sprite.GetFrameSize(2), 0u);
}

// The component gets neither text nor Init, so this is the state straight from creation: Play has
// no effect and the bounds cover the whole picture.
TEST_F(SpriteRendererTest, WithoutSheetsNothingPlays) {
    SpriteRenderer& sprite = *Quorvane::ComponentDonor<SpriteRenderer>::GetDonor()->CreateComponent();
    sprite.Play();
    EXPECT_FALSE(sprite.IsPlaying());
    EXPECT_EQ(sprite.GetCurrentIndex(), 0u);
    EXPECT_EQ(sprite.GetCurrentAnimation().length(), 0u);
    const Math::Vector4 uv = sprite.GetUVBounds();
    EXPECT_EQ(uv[0], 0.0f);
    EXPECT_EQ(uv[3], 1.0f);
}

TEST_F(SpriteRendererTest, SetColorKeepsTheAlphaAndSetColorAReplacesIt) {
    SpriteRenderer& sprite = Sprite({{1, 1, 0, 0, true}});
    sprite.SetAlpha(0.25f);
    // The fourth component, 0.9, is ignored here; the alpha set just before has to remain.
    sprite.SetColor(Math::Vector4(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_EQ(sprite.GetTint()[0], 0.1f);
    EXPECT_EQ(sprite.GetTint()[2], 0.3f);
    EXPECT_EQ(sprite.GetTintPerc(), 0.25f);
    sprite.SetColorA(Math::Vector4(0.4f, 0.5f, 0.6f, 0.7f));
    EXPECT_EQ(sprite.GetTint()[1], 0.5f);
    EXPECT_EQ(sprite.GetTintPerc(), 0.7f);
}

TEST_F(SpriteRendererTest, BlockRoundTripsByteForByteAndBoundsItsSheetCount) {
    // 0.032 has no exact binary form, so the writer has to print it back in the short form and not
    // with extra digits.
    SpriteRenderer& sprite = Sprite({{4, 2, 2, 5, false}, {8, 1, 0, 0, true}}, "0.032");
    sprite.SetColorA(Math::Vector4(1.0f, 0.5f, 0.25f, 0.75f));
    const std::string text = QuorvaneTest::WriteComponentText(mDir, sprite);
    EXPECT_NE(text.find("[START_Sprite Renderer]\n0.032,2,0,\"Run\",4,2,0,2,5,0,\"Jump\",8,1,1,0,0,0,0,1,0.5,0.25,0.75,\n"
                        "[END_Sprite Renderer]\n"),
              std::string::npos)
        << text;
    SpriteRenderer& read = *Quorvane::ComponentDonor<SpriteRenderer>::GetDonor()->CreateComponent();
    QuorvaneTest::ReadComponentText(mDir, read, text);
    // Writing the second component again compares every field of the block at once, including
    // those without a getter in this test.
    EXPECT_EQ(QuorvaneTest::WriteComponentText(mDir, read), text);
    EXPECT_EQ(read.GetAnimationsSize(), 2u);

    // A count larger than the sheets present stops at the end of the line.
    std::string damagedText = SpriteText({{4, 2, 0, 0, true}});
    // The new count is also beyond the signed 32-bit range. The upper bound of 2 allows for one
    // sheet made from the values that follow the real one.
    damagedText.replace(damagedText.find("0.1,1,"), 6, "0.1,4000000000,");
    SpriteRenderer& damaged = *Quorvane::ComponentDonor<SpriteRenderer>::GetDonor()->CreateComponent();
    QuorvaneTest::ReadComponentText(mDir, damaged, damagedText);
    EXPECT_LE(damaged.GetAnimationsSize(), 2u);
}

// After 0.25 s the original is on cell 2, so a copy that started afresh at 0 would be noticed.
TEST_F(SpriteRendererTest, CopyTakesTheSheetsAndTheAnimationState) {
    SpriteRenderer& sprite = Sprite({{4, 2, 0, 0, true}});
    sprite.Play();
    sprite.Update(0.25f);
    auto* copy = static_cast<SpriteRenderer*>(sprite.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAnimationsSize(), 1u);
    EXPECT_EQ(copy->GetCurrentIndex(), sprite.GetCurrentIndex());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_NE(copy->GetID(), sprite.GetID());
}

namespace {

std::vector<std::string> gSpriteLog;
void CaptureSpriteLog(const std::string& line) { gSpriteLog.push_back(line); }

// Binary mode keeps the line endings of the data file. A file that cannot be opened gives an empty
// string.
std::string TestData(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Damaged sprite records: the current cell stays on the grid through a long run,
// and a clamped value is said once, naming the file.
TEST_F(SpriteRendererTest, DamagedSheetsKeepTheCurrentCellOnTheGrid) {
    struct Case {
        const char* mpFile;
        const char* mpLine; // "" when nothing is wrong with the values
        int mnStart;        // the start cell after reading
        int mnEnd;
    };
    // A 2 x 2 grid has cells 0 to 3, so a start of 7 is pulled back to 3. A negative end becomes
    // 0, the value for running to the end of the grid.
    const Case cases[] = {
        {"SpriteAtlas-sprite-start-past-grid.txt", "starts at cell 7 of a 2 x 2 grid; it starts at 3", 3, 0},
        {"SpriteAtlas-sprite-negative-end.txt", "ends at cell -3; it runs to the grid's end", 0, 0},
        {"SpriteAtlas-sprite-grid-cell-count-overflow.txt", "", 0, 0},
    };
    const Quorvane::LoggerSystem::OutputFunc previous =
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureSpriteLog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpFile);
        gSpriteLog.clear();
        SpriteRenderer* sprite = Quorvane::ComponentDonor<SpriteRenderer>::GetDonor()->CreateComponent();
        QuorvaneTest::ReadComponentText(mDir, *sprite, TestData(c.mpFile));
        size_t nLines = 0;
        // The log names Component.txt, not the data file, because the record is read through
        // ReadComponentText. Searching for an empty mpLine matches any text, so in that case every
        // line naming the file counts and there must be none.
        for (const std::string& line : gSpriteLog)
            nLines += line.find("Component.txt") != std::string::npos && line.find(c.mpLine) != std::string::npos;
        EXPECT_EQ(nLines, *c.mpLine ? 1u : 0u);
        ASSERT_EQ(sprite->GetSheets().size(), 1u);
        const SpriteRenderer::SpriteSheet& sheet = sprite->GetSheets()[0];
        // Checked before Init, so the clamping has to happen while the record is read.
        EXPECT_EQ(sheet.mnStart, c.mnStart);
        EXPECT_EQ(sheet.mnEnd, c.mnEnd);
        sprite->Init();
        sprite->Play();
        // Widened before the multiplication, since the product of two large counts would not fit
        // in 32 bits.
        const uint64_t nCells = uint64_t(sheet.mnColumns) * uint64_t(sheet.mnRows);
        for (int step = 0; step < 12; ++step) {
            sprite->Update(0.15f);
            EXPECT_GE(sprite->GetColumn(), 0);
            EXPECT_LT(sprite->GetColumn(), sheet.mnColumns);
            EXPECT_GE(sprite->GetRow(), 0);
            EXPECT_LT(sprite->GetRow(), sheet.mnRows);
            EXPECT_LT(uint64_t{sprite->GetCurrentIndex()}, nCells);
        }
    }
    // Puts the former output back, so that later messages do not go to this test's vector.
    Quorvane::LoggerSystem::GetInstance()->SetOutput(previous);
}

// 65 536 x 65 536 cells: 2^32, past a signed 32-bit count. The cells still step
// one by one and the index of a cell in the last row is exact.
TEST_F(SpriteRendererTest, GridOf65536By65536CellsCountsWithoutOverflow) {
    SpriteRenderer& sprite = Sprite({{65536, 65536, 0, 0, true}});
    sprite.Play();
    for (unsigned step = 1; step <= 3; ++step) {
        // Slightly more than one period, so rounding cannot hold a step back; the surplus after
        // three updates is about 0.0003 s, far from a second step.
        sprite.Update(0.1001f);
        EXPECT_EQ(sprite.GetCurrentIndex(), step);
    }
    // The start is cell 2147418117, row 32767 and column 5. The next row would begin at 2^31, one
    // more than a signed 32-bit start can hold. The cell count of 2^32 cut to 32 bits would be 0,
    // and a sheet played once could then stop at once, which the last check rules out.
    SpriteRenderer& late = Sprite({{65536, 65536, 65536 * 32767 + 5, 0, false}});
    late.Play();
    EXPECT_EQ(late.GetCurrentIndex(), 65536u * 32767u + 5u);
    late.Update(0.15f);
    EXPECT_EQ(late.GetCurrentIndex(), 65536u * 32767u + 6u);
    EXPECT_TRUE(late.IsPlaying());
}
