// The text renderer without GL (the engine runs headless, so no mesh is made):
// colours, alpha percentage and the "vColor" product, the text states, the font
// and size, and its record in scene files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextFixtures.h"
#include "graphics/TextRenderer.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "support/ComponentText.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Drives the text renderer through its setters and through its text record, with no mesh behind
// it. Renderers come from the component donor, so the fixture's engine has to exist first. Write
// turns a renderer into a comma-separated record, and Read fills a new renderer from one,
// replacing its ID and defaults. The current colour depends on the text state: entering a state
// with a colour in the table overwrites it, and so does reading a record.
void ExpectColor(const Math::Vector4& actual, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(actual[0], r);
    EXPECT_FLOAT_EQ(actual[1], g);
    EXPECT_FLOAT_EQ(actual[2], b);
    EXPECT_FLOAT_EQ(actual[3], a);
}

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The font has to be in the folder before a test sets it by name; the engine then works on
        // that same folder.
        QuorvaneTest::CopyGameFont(mDir.Path());
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }
    TextRenderer& Make() { return *ComponentDonor<TextRenderer>::GetDonor()->CreateComponent(); }
    std::string Write(const TextRenderer& text) { return QuorvaneTest::WriteComponentText(mDir, text); }
    // The record is applied to a newly made renderer, so what a test finds afterwards comes from
    // the record or from how missing fields are read, not from an earlier use of the object.
    TextRenderer& Read(const std::string& record) {
        TextRenderer& text = Make();
        QuorvaneTest::ReadComponentText(mDir, text, record);
        return text;
    }

    // Declared before the engine so that the folder is destroyed after it.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

TEST_F(TextRendererTest, NewRendererHasTheDefaultsAndNoMeshHeadless) {
    TextRenderer& text = Make();
    EXPECT_EQ(text.GetComponentType(), 2u);
    EXPECT_EQ(text.GetRealComponentType(), 8u);
    EXPECT_EQ(text.GetEditorName(), "Text Renderer");
    EXPECT_EQ(text.GetMesh(), nullptr) << "no context: no mesh, and not the quad";
    EXPECT_EQ(text.GetFont(), nullptr);
    ExpectColor(text.GetColor(), 1, 1, 1, 1);
    EXPECT_EQ(text.GetAlphaPerc(), 1.0f);
    // State colours 1, 2 and 3 belong to the highlighted, pressed and disabled states; state 0 is
    // the normal one.
    ExpectColor(text.GetStateColor(1), 0.5f, 0.1f, 0.1f, 1);
    ExpectColor(text.GetStateColor(2), 0.7f, 0.2f, 0.2f, 1);
    ExpectColor(text.GetStateColor(3), 0.5f, 0.5f, 0.5f, 1);
}

TEST_F(TextRendererTest, AlphaPercentageIsClampedAndMultipliesTheWholeColour) {
    TextRenderer& text = Make();
    // NaN compares false with everything, so a clamp gives 0 for it only if its comparisons are
    // arranged for that. An unclamped NaN would spread into all four parts of the draw colour.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<float, float>> cases = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.0f, 0.0f},
                                                        {0.25f, 0.25f}, {1.0f, 1.0f}, {nan, 0.0f}};
    for (const auto& [given, stored] : cases) {
        text.SetAlphaPerc(given);
        EXPECT_EQ(text.GetAlphaPerc(), stored) << "given " << given;
    }
    text.SetColor(1.0f, 0.5f, 0.0f, 1.0f);
    text.SetAlphaPerc(0.5f);
    // Red, green and blue are scaled along with alpha: 1, 0.5, 0, 1 times 0.5 gives 0.5, 0.25, 0,
    // 0.5. The stored colour and the percentage stay separate values.
    ExpectColor(text.GetDrawColor(), 0.5f, 0.25f, 0.0f, 0.5f);
}

TEST_F(TextRendererTest, ColourSettersKeepOrReplaceTheAlpha) {
    TextRenderer& text = Make();
    text.SetAlpha(0.3f);
    // The vector's own alpha of 0.9 is ignored and the 0.3 set before stays. Only SetColorA,
    // below, takes the fourth part.
    text.SetColor(Math::Vector4(0.1f, 0.2f, 0.3f, 0.9f));
    ExpectColor(text.GetColor(), 0.1f, 0.2f, 0.3f, 0.3f);
    text.SetColor(0.4f, 0.5f, 0.6f);
    ExpectColor(text.GetColor(), 0.4f, 0.5f, 0.6f, 0.3f);
    text.SetColorA(Math::Vector4(0.7f, 0.8f, 0.9f, 0.6f));
    ExpectColor(text.GetColor(), 0.7f, 0.8f, 0.9f, 0.6f);
}

TEST_F(TextRendererTest, ChangeStateTakesTheStateColourAndRevertStateSwapsBack) {
    TextRenderer& text = Make();
    text.ChangeState(TextEditor::eTextState_Highlighted);
    ExpectColor(text.GetColor(), 0.5f, 0.1f, 0.1f, 1);
    EXPECT_EQ(text.GetPreviousTextState(), TextEditor::eTextState_Normal);
    // Reverting swaps the current and previous states, so the highlighted state becomes the
    // previous one, and the colour is taken from the state returned to.
    text.RevertState();
    EXPECT_EQ(text.GetTextState(), TextEditor::eTextState_Normal);
    EXPECT_EQ(text.GetPreviousTextState(), TextEditor::eTextState_Highlighted);
    ExpectColor(text.GetColor(), 1, 1, 1, 1);
    // A state without a colour of its own keeps the colour; ApplyChanges restores it.
    text.SetColor(0.2f, 0.2f, 0.2f, 1.0f);
    // The colour table covers states 0 to 3, so 7 has no entry and must not be used to index it.
    text.ChangeState(static_cast<TextEditor::eTextState>(7));
    ExpectColor(text.GetColor(), 0.2f, 0.2f, 0.2f, 1);
    text.ChangeState(TextEditor::eTextState_Disabled);
    // A colour set by hand holds only until the state's colour is applied again; the state itself
    // does not change here.
    text.SetColor(0.0f, 1.0f, 0.0f);
    text.ApplyChanges();
    ExpectColor(text.GetColor(), 0.5f, 0.5f, 0.5f, 1);
}

TEST_F(TextRendererTest, TextSetBeforeAFontIsKeptAndLaidOutOnceTheFontComes) {
    TextRenderer& text = Make();
    text.SetText("Score");
    EXPECT_STREQ(text.GetText().c_str(), "Score");
    // The cast picks the const char* overload, as a bare nullptr could also convert to
    // std::string. A null pointer leaves an empty text.
    text.SetText(static_cast<const char*>(nullptr));
    EXPECT_EQ(text.GetText().length(), 0u);
    text.SetText(std::string("Lives"));
    text.SetFont(QuorvaneTest::kGameFontName);
    ASSERT_NE(text.GetFont(), nullptr);
    // One glyph for each printable ASCII character, 32 to 126.
    EXPECT_EQ(text.GetFont()->GetGlyphs().size(), 95u);
    EXPECT_STREQ(text.GetText().c_str(), "Lives");
    // The font was made once; a second renderer finds it.
    TextRenderer& other = Make();
    other.SetFont(std::string("Fonts/") + QuorvaneTest::kGameFontName);
    // Comparing pointers shows that both spellings of the name, with and without the folder, lead
    // to the same Font object.
    EXPECT_EQ(other.GetFont(), text.GetFont());
    text.SetFont("");
    EXPECT_EQ(text.GetFont(), nullptr);
}

TEST_F(TextRendererTest, FontSizeIsTheOwnersScaleKeepingItsDepth) {
    GameObject* owner = mpEngine->Scenes().GetCurrentScene().CreateGameObject();
    // Three different values, so that a mixed-up axis would show: x and y both become 0.25 while z
    // stays 5.
    owner->GetTransform().SetGlobalScale(3.0f, 4.0f, 5.0f);
    TextRenderer& text = Make();
    // The size is written to the owner's transform, so the renderer must be attached before
    // SetFontSize is called.
    owner->AddComponent(&text);
    text.SetFontSize(0.25f);
    const Math::Vector4 scale = owner->GetTransform().GetGlobalScale();
    EXPECT_FLOAT_EQ(scale[0], 0.25f);
    EXPECT_FLOAT_EQ(scale[1], 0.25f);
    EXPECT_FLOAT_EQ(scale[2], 5.0f);
}

TEST_F(TextRendererTest, RecordHoldsEveryValueInOrderWithoutBlockMarkers) {
    TextRenderer& text = Make();
    text.SetFont(QuorvaneTest::kGameFontName);
    text.SetText("Score\\n12");
    text.SetHorizontalAlignment(1);
    text.SetVerticalAlignment(2);
    text.ChangeState(TextEditor::eTextState_Highlighted);
    text.SetAlphaPerc(0.25f);
    // The ID is assigned when the renderer is made, so the expected record takes it from the
    // object.
    const std::string id = std::to_string(text.GetID());
    // After the text come the current colour, then 1,2,1,0 for horizontal alignment, vertical
    // alignment, state and previous state, then four state colours and the alpha percentage. The
    // line break stays in the record as a backslash and an n.
    EXPECT_EQ(Write(text), id + ",0,18446744073709551615,\"NotoSansMono-Regular.ttf\",\"Score\\n12\","
                                "0.5,0.1,0.1,1,1,2,1,0,1,1,1,1,0.5,0.1,0.1,1,0.7,0.2,0.2,1,0.5,0.5,0.5,1,0.25,");
}

TEST_F(TextRendererTest, RecordReadsBackWithTheStateColourAndWritesTheSameBytes) {
    // The stored colour of 0.9s matches no state colour on purpose, so the test can tell which of
    // the two the reader keeps. The fields 2,1,2,3 are the alignments, the state and the previous
    // state.
    const std::string record = "41,1,18446744073709551615,\"NotoSansMono-Regular.ttf\",\"Hi\",0.9,0.9,0.9,0.9,"
                               "2,1,2,3,1,1,1,1,0.5,0.1,0.1,1,0.7,0.2,0.2,1,0.5,0.5,0.5,1,0.5,";
    TextRenderer& text = Read(record);
    EXPECT_EQ(text.GetID(), 41u);
    EXPECT_STREQ(text.GetText().c_str(), "Hi");
    ASSERT_NE(text.GetFont(), nullptr);
    EXPECT_EQ(text.GetHorizontalAlignment(), 2);
    EXPECT_EQ(text.GetVerticalAlignment(), 1);
    EXPECT_EQ(text.GetTextState(), TextEditor::eTextState_Pressed);
    EXPECT_EQ(text.GetPreviousTextState(), TextEditor::eTextState_Disabled);
    // State 2's colour, whatever the record stores.
    ExpectColor(text.GetColor(), 0.7f, 0.2f, 0.2f, 1);
    EXPECT_EQ(text.GetAlphaPerc(), 0.5f);
    // Differs from the first record only in the current colour, now that of state 2. Reading and
    // writing this one again changes nothing more.
    const std::string again = "41,1,18446744073709551615,\"NotoSansMono-Regular.ttf\",\"Hi\",0.7,0.2,0.2,1,"
                              "2,1,2,3,1,1,1,1,0.5,0.1,0.1,1,0.7,0.2,0.2,1,0.5,0.5,0.5,1,0.5,";
    EXPECT_EQ(Write(text), again);
    EXPECT_EQ(Write(Read(again)), again);
}

TEST_F(TextRendererTest, RecordWithAStateOutsideTheTableKeepsItsStoredColour) {
    // The record ends after the fields 0,0,9,0, which give state 9. The table has no colour for
    // it, so the four stored colour values survive.
    TextRenderer& text = Read("1,1,18446744073709551615,\"\",\"x\",0.1,0.2,0.3,0.4,0,0,9,0,");
    ExpectColor(text.GetColor(), 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(text.GetFont(), nullptr);
    // Missing state colours and alpha read as 0.
    ExpectColor(text.GetStateColor(1), 0, 0, 0, 0);
    // A new renderer starts with 1 here, so the 0 shows that a missing field overwrites the
    // default instead of leaving it.
    EXPECT_EQ(text.GetAlphaPerc(), 0.0f);
}

TEST_F(TextRendererTest, RecordCutShortReadsZerosAndNoFont) {
    // Only the first three fields are present; everything from the font name on is missing.
    TextRenderer& text = Read("7,1,18446744073709551615,");
    EXPECT_EQ(text.GetID(), 7u);
    EXPECT_EQ(text.GetFont(), nullptr);
    EXPECT_EQ(text.GetText().length(), 0u);
    // State 0 takes state colour 0, which was missing too.
    ExpectColor(text.GetColor(), 0, 0, 0, 0);
}

TEST_F(TextRendererTest, FontNameThatFindsNoFileIsWrittenBackUnchanged) {
    TextRenderer& text = Read("3,1,18446744073709551615,\"Gone.ttf\",\"x\",1,1,1,1,0,0,0,0,");
    // The Font object exists even though no file was found, and it carries the name, which is how
    // writing the record can give it back.
    ASSERT_NE(text.GetFont(), nullptr) << "a font without glyphs";
    EXPECT_TRUE(text.GetFont()->GetGlyphs().IsEmpty());
    EXPECT_NE(Write(text).find("\"Gone.ttf\",\"x\","), std::string::npos);
    // A font without glyphs must not leave a stored file beside it, or a later run could load that
    // empty result.
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "Gone.ttf.qmap"));
}

TEST_F(TextRendererTest, DuplicateCopiesEveryValueIntoThePool) {
    TextRenderer& text = Make();
    text.SetFont(QuorvaneTest::kGameFontName);
    text.SetText("Copy me");
    text.SetHorizontalAlignment(2);
    text.ChangeState(TextEditor::eTextState_Disabled);
    text.SetAlphaPerc(0.75f);
    // Taken after the source is made, so the duplicate alone accounts for the one extra component.
    const uint64_t before = ComponentDonor<TextRenderer>::GetDonor()->GetComponentPool().size();
    TextRenderer* copy = static_cast<TextRenderer*>(text.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ComponentDonor<TextRenderer>::GetDonor()->GetComponentPool().size(), before + 1);
    EXPECT_NE(copy->GetID(), text.GetID());
    const std::string source = Write(text);
    const std::string copied = Write(*copy);
    // The IDs differ by design, so both records are compared from their first comma on, which
    // covers every other written value.
    EXPECT_EQ(copied.substr(copied.find(',')), source.substr(source.find(',')));
}

} // namespace
