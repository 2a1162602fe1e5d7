// A frame of the game's engine with a two-line, centred text on the interface layer,
// read back before the swap: glyph cells lit in the text's colour where the font's
// metrics and the camera put them, the gaps between them dark. The first run renders
// the font's atlas; a second run in a fresh engine reads the stored files and must
// give the same frame. Both frames are kept as PNG files in the test's output folder.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextFixtures.h"
#include "graphics/TextRenderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "objects/ComponentDonor.h"
#include "objects/SceneSystem.h"
#include "support/ComponentText.h"
#include "support/DrawScenes.h"
#include "support/DrawingEngine.h"
#include "support/TempDir.h"

using namespace QuorvaneTest;
namespace fs = std::filesystem;

namespace {

// World units per mesh unit (70 font pixels): 35 pixels of a 320 x 180 frame.
constexpr float kFontSize = 210.0f;
// Bars in the first and third column, then one in the second; orange (state 0's
// colour in the record), centred both ways.
constexpr const char* kRecord =
    "1,1,18446744073709551615,\"NotoSansMono-Regular.ttf\",\"| |\\n |\",1,1,1,1,1,1,0,0,"
    "1,0.5,0,1,0.5,0.1,0.1,1,0.7,0.2,0.2,1,0.5,0.5,0.5,1,1,";

struct Rgb {
    int r, g, b;
};

class TextScreenshotGL : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA);
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
        CopyGameFont(mpEngine->Folder().Path());
    }

    Quorvane::Scene& Scene() { return mpEngine->Scenes().GetCurrentScene(); }
    std::string ScenePath() { return (mpEngine->Folder().Path() / "Resource" / "Text.qscene").string(); }
    fs::path FontFolder() { return mpEngine->Folder().Path() / "Resource" / "Fonts"; }

    // The interface camera and the text object, saved through the engine's writer
    // and read back as a scene file (the text renderer's record included).
    void BuildAndLoad(bool withSheetSprite = false) {
        AddCamera(Scene(), 101, "UI Camera", Quorvane::eObjFlag_Layer2, 1);
        // A sprite drawn before the text (sprites go first), showing one cell of
        // four, away from the glyphs.
        if (withSheetSprite)
            AddSprite(Scene(), mpEngine->Folder(), 200,
                      {"Sheet", 0x40, -780, -420, 0, 120, 120, "Strip.png", {1, 1, 1, 1}, false,
                       "0,\"Cycle\",4,1,1,0,0,", "0.1", 1});
        Quorvane::GameObject& object =
            AddObject(Scene(), 300, "Title", Quorvane::eObjFlag_Layer2, 0, 0, 0, kFontSize, kFontSize);
        Quorvane::TextRenderer& text = *Quorvane::ComponentDonor<Quorvane::TextRenderer>::GetDonor()->CreateComponent();
        ReadComponentText(mpEngine->Folder(), text, kRecord);
        object.AddComponent(&text);
        ASSERT_TRUE(mpEngine->Scenes().SaveScene(ScenePath(), "Text"));
        mpEngine->LoadScene(ScenePath());
    }

    Quorvane::Camera& UICamera() {
        return *mpEngine->Engine().GetSystem<Quorvane::CameraSystem>()->GetComponentPool().begin();
    }
    Quorvane::Font* GameFont() {
        return mpEngine->Engine().GetSubSystem<Quorvane::FontSystem>()->FindFont(OString(kGameFontName));
    }
    // The pixel under a point of the text's layout (mesh units, y up, as the layout
    // and the world have it). The camera turns y round into its surface and the final
    // composite turns it back: row 0 of the window is clip y -1.
    Rgb At(float x, float y) {
        Quorvane::Camera& camera = UICamera();
        const Math::Vector4 clip = camera.GetProjectionMatrix() *
                                   (camera.GetViewMatrix() * Math::Vector4(x * kFontSize, y * kFontSize, 0.0f, 1.0f));
        const int w = mpEngine->GetWidth(), h = mpEngine->GetHeight();
        const int column = int(std::floor((clip[0] * 0.5f + 0.5f) * float(w)));
        const int row = int(std::floor((clip[1] * 0.5f + 0.5f) * float(h)));
        if (column < 0 || column >= w || row < 0 || row >= h) return {-1, -1, -1};
        const uint8_t* p = &mFrame[(size_t(h - 1 - row) * size_t(w) + size_t(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    void Save(const char* name) {
        const int w = mpEngine->GetWidth(), h = mpEngine->GetHeight();
        std::vector<uint8_t> topDown(mFrame.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&mFrame[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4, &topDown[size_t(y) * size_t(w) * 4]);
        fs::create_directories(QUORVANE_TEST_OUTPUT);
        lodepng_encode32_file((std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png").c_str(), topDown.data(),
                              unsigned(w), unsigned(h));
    }

    // Probes from the font's metrics: the bar's centre column in each cell, a height
    // inside each line's bar and clear of the other line's.
    void ExpectGlyphsLitAndGapsDark() {
        Quorvane::Font* font = GameFont();
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->GetGlyphs().size(), 95u);
        const Quorvane::CharSpace& bar = font->GetGlyphs()['|' - 32];
        const float unit = 1.0f / 70.0f;
        const float advance = float(bar.advance) * unit;
        const float dx = 1.5f * advance;           // the widest line (three cells) centred
        const float first = -1.0f + 1.05f;         // baselines moved up by half of 2.1
        const float second = first - 1.1f;
        const float barTop = float(bar.bearingY) * unit;
        const float barBottom = barTop - float(bar.height) * unit;
        ASSERT_LT(second + barTop + 0.2f, first + barTop - 0.4f) << "the probe heights must not overlap";
        const float barMiddle = (float(bar.bearingX) + float(bar.width) * 0.5f) * unit;
        auto column = [&](int c) { return float(c) * advance + barMiddle - dx; };
        const float high = first + barTop - 0.4f;  // inside the first line's bars only
        const float low = second + barBottom + 0.2f; // inside the second line's bar only
        const Rgb orange{255, 128, 0};
        struct Probe {
            const char* what;
            float x, y;
            bool lit;
        };
        const Probe probes[] = {
            {"first line, first bar", column(0), high, true},
            {"first line, the space between", column(1), high, false},
            {"first line, second bar", column(2), high, true},
            // Every line takes the widest line's shift: the lone bar stands in the
            // second column, not centred on its own.
            {"second line, its bar", column(1), low, true},
            {"second line, first column", column(0), low, false},
            {"second line, third column", column(2), low, false},
            {"second line, where a line centred alone would put its bar", column(1) + 0.5f * advance, low, false},
            {"left of the text", column(0) - advance, high, false},
            {"above the text", column(0), first + barTop + 0.3f, false},
            {"below the text", column(1), second + barBottom - 0.3f, false},
        };
        for (const Probe& p : probes) {
            const Rgb got = At(p.x, p.y);
            const Rgb want = p.lit ? orange : Rgb{0, 0, 0};
            EXPECT_LE(std::abs(got.r - want.r), 3) << p.what << ": " << got.r << "," << got.g << "," << got.b;
            EXPECT_LE(std::abs(got.g - want.g), 3) << p.what << ": " << got.r << "," << got.g << "," << got.b;
            EXPECT_LE(std::abs(got.b - want.b), 3) << p.what << ": " << got.r << "," << got.g << "," << got.b;
        }
    }

    std::unique_ptr<DrawingEngine> mpEngine;
    std::vector<uint8_t> mFrame;
};

} // namespace

TEST_F(TextScreenshotGL, CentredTwoLineTextLightsItsGlyphCellsOnTheFirstAndALaterRun) {
    // First run: no stored files; the atlas is rendered and written beside the font.
    BuildAndLoad();
    const fs::path stored = FontFolder() / (std::string(kGameFontName) + ".qmap");
    ASSERT_TRUE(fs::exists(stored));
    ASSERT_TRUE(fs::exists(FontFolder() / (std::string(kGameFontName) + ".bmp")));
    ASSERT_NE(GameFont()->GetAtlas()->GetTexture(), nullptr);
    EXPECT_EQ(GameFont()->GetAtlas()->GetTexture()->GetPixelFormat(), uint32_t(GL_RED)) << "generated in this run";
    mpEngine->DrawFrame(0.15f, &mFrame);
    Save("TextFirstRun");
    ASSERT_EQ(mpEngine->GetWidth(), 320);
    ExpectGlyphsLitAndGapsDark();
    const std::vector<uint8_t> firstFrame = mFrame;

    // A later run: a fresh engine whose font folder holds the stored files.
    TempDir keep;
    for (const auto& entry : fs::directory_iterator(FontFolder())) fs::copy(entry.path(), keep.Path());
    fs::copy(ScenePath(), keep.Path() / "Text.qscene");
    mpEngine.reset();
    mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA);
    ASSERT_TRUE(mpEngine->IsDrawing());
    fs::create_directories(FontFolder());
    for (const auto& entry : fs::directory_iterator(keep.Path())) {
        if (entry.path().filename() == "Text.qscene") continue;
        fs::copy(entry.path(), FontFolder() / entry.path().filename());
    }
    fs::copy(keep.Path() / "Text.qscene", ScenePath());
    const auto storedTime = fs::last_write_time(FontFolder() / (std::string(kGameFontName) + ".qmap"));
    mpEngine->LoadScene(ScenePath());
    ASSERT_NE(GameFont(), nullptr);
    ASSERT_NE(GameFont()->GetAtlas()->GetTexture(), nullptr);
    EXPECT_EQ(GameFont()->GetAtlas()->GetTexture()->GetPixelFormat(), uint32_t(GL_RGBA)) << "read from the .bmp";
    EXPECT_EQ(fs::last_write_time(FontFolder() / (std::string(kGameFontName) + ".qmap")), storedTime);
    mpEngine->DrawFrame(0.15f, &mFrame);
    Save("TextSecondRun");
    ExpectGlyphsLitAndGapsDark();
    ASSERT_EQ(mFrame.size(), firstFrame.size());
    int worst = 0;
    for (size_t i = 0; i < mFrame.size(); ++i) worst = std::max(worst, std::abs(int(mFrame[i]) - int(firstFrame[i])));
    EXPECT_LE(worst, 2) << "the same frame from the stored files";
}

TEST_F(TextScreenshotGL, TextDrawnAfterASpriteOfASheetTakesItsGlyphsFromTheWholeAtlas) {
    BuildAndLoad(true);
    mpEngine->DrawFrame(0.15f, &mFrame);
    Save("TextAfterSheetSprite");
    ExpectGlyphsLitAndGapsDark();
}
