// One frame of the game's engine on the SDL back end, read back before the swap: a
// scene file with a game camera on surface 0 and an interface camera on surface 1,
// an asymmetric sprite, an animated sheet, a tinted, a transparent and a broken
// sprite, and objects on both layers at two depths. Each probe is placed where the
// camera maths puts the world point, and the frame is kept as a PNG in the test's
// output folder.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/Framebuffer.h"
#include "graphics/GraphicsSystem.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/DrawScenes.h"
#include "support/DrawingEngine.h"

using namespace QuorvaneTest;

namespace {

struct Rgb {
    int r, g, b;
};

std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

class SceneDrawingGL : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA);
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        // Built, saved through the engine's writer and read back as a scene file.
        BuildScreenshotScene(mpEngine->Scenes().GetCurrentScene(), mpEngine->Folder());
        const std::string path = (mpEngine->Folder().Path() / "Resource" / "Screenshot.qscene").string();
        ASSERT_TRUE(mpEngine->Scenes().SaveScene(path, "Screenshot"));
        mpEngine->LoadScene(path);
    }

    Quorvane::Camera& GameCamera() {
        for (Quorvane::Camera& camera : mpEngine->Engine().GetSystem<Quorvane::CameraSystem>()->GetComponentPool())
            if (camera.GetSurfaceID() == 0) return camera;
        return *mpEngine->Engine().GetSystem<Quorvane::CameraSystem>()->GetComponentPool().begin();
    }
    // The pixel (column, row from the top of the window) the game camera puts a world
    // point on: its projection turns y round into its surface and the final composite
    // turns it back, so world y grows upwards on screen.
    void ToPixel(float x, float y, int& column, int& row) {
        Quorvane::Camera& camera = GameCamera();
        const Math::Vector4 clip =
            camera.GetProjectionMatrix() * (camera.GetViewMatrix() * Math::Vector4(x, y, 0.0f, 1.0f));
        const float w = float(mpEngine->GetWidth()), h = float(mpEngine->GetHeight());
        column = int(std::floor((clip[0] * 0.5f + 0.5f) * w));
        row = int(std::floor((clip[1] * 0.5f + 0.5f) * h));
    }
    // The byte offset of a world point in a camera surface read bottom row first: the
    // surface holds the camera's clip space as it is.
    size_t SurfaceOffset(float x, float y) {
        int column = 0, row = 0;
        ToPixel(x, y, column, row);
        return (size_t(row) * 320 + size_t(column)) * 4;
    }
    Rgb At(float x, float y) {
        int column = 0, row = 0;
        ToPixel(x, y, column, row);
        const int w = mpEngine->GetWidth(), h = mpEngine->GetHeight();
        if (column < 0 || column >= w || row < 0 || row >= h) return {-1, -1, -1};
        const uint8_t* p = &mFrame[(size_t(h - 1 - row) * size_t(w) + size_t(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    void Save(const char* name) {
        const int w = mpEngine->GetWidth(), h = mpEngine->GetHeight();
        std::vector<uint8_t> topDown(mFrame.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&mFrame[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4, &topDown[size_t(y) * size_t(w) * 4]);
        std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
        lodepng_encode32_file((std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png").c_str(), topDown.data(),
                              unsigned(w), unsigned(h));
    }

public:
    std::unique_ptr<DrawingEngine> mpEngine;
    std::vector<uint8_t> mFrame;
};

void ExpectColour(const Rgb& got, const Rgb& want, const char* what) {
    constexpr int kLevels = 3;
    EXPECT_LE(std::abs(got.r - want.r), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(std::abs(got.g - want.g), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(std::abs(got.b - want.b), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
}

} // namespace

TEST_F(SceneDrawingGL, FrameShowsEverySpriteWhereTheCameraPutsIt) {
    mpEngine->DrawFrame(0.15f, &mFrame);
    Save("SceneDrawing");
    ASSERT_EQ(mpEngine->GetWidth(), 320);
    ASSERT_EQ(mpEngine->GetHeight(), 180);
    // Upright and unmirrored, world y up: the picture's top left is red, top right green.
    ExpectColour(At(-660, -180), {255, 0, 0}, "quadrants top left");
    ExpectColour(At(-540, -180), {0, 255, 0}, "quadrants top right");
    ExpectColour(At(-660, -300), {0, 0, 255}, "quadrants bottom left");
    ExpectColour(At(-540, -300), {255, 255, 255}, "quadrants bottom right");
    int topColumn = 0, topRow = 0, bottomColumn = 0, bottomRow = 0;
    ToPixel(-660, -180, topColumn, topRow);
    ToPixel(-660, -300, bottomColumn, bottomRow);
    EXPECT_LT(topRow, bottomRow) << "higher world y is nearer the top of the window";
    // The sheet moved one cell in the frame's 0.15 s (0.1 s a cell): green.
    ExpectColour(At(-120, -240), {0, 255, 0}, "sheet");
    // Tint (1, 0.25, 0) through gamma 2.
    ExpectColour(At(360, -240), {255, 128, 0}, "tinted");
    // Near over far where they overlap.
    ExpectColour(At(-555, 240), {0, 255, 0}, "near over far");
    ExpectColour(At(-780, 240), {255, 0, 0}, "far alone");
    ExpectColour(At(-330, 240), {0, 255, 0}, "near alone");
    // Half-transparent blue over red: (0.5, 0, 0.5), through gamma.
    ExpectColour(At(120, 240), {180, 0, 180}, "transparent");
    // A texture that cannot be read shows the error shader.
    ExpectColour(At(600, 240), {255, 0, 255}, "broken texture");
    // The interface over the game, without gamma; the game's backing shows around it.
    ExpectColour(At(660, -240), {255, 64, 0}, "interface");
    ExpectColour(At(500, -240), {0, 0, 255}, "game around the interface");
    ExpectColour(At(0, 0), {0, 0, 0}, "background");
    // The broken file was named in the log.
    bool named = false;
    for (const std::string& line : gLog) named = named || line.find("Broken.png") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(SceneDrawingGL, EachCameraDrawsOnlyItsLayerIntoItsSurface) {
    mpEngine->DrawFrame(0.15f, &mFrame);
    Quorvane::GraphicsSystem& graphics = mpEngine->Graphics();
    const std::vector<uint8_t> scene = DrawingEngine::ReadTarget(*graphics.GetFramebuffer(0));
    const std::vector<uint8_t> ui = DrawingEngine::ReadTarget(*graphics.GetFramebuffer(1));
    const size_t badge = SurfaceOffset(660, -240);
    // The scene target holds the game's blue backing there, the interface the badge.
    EXPECT_EQ(scene[badge + 2], 255);
    EXPECT_EQ(scene[badge + 0], 0);
    EXPECT_EQ(ui[badge + 0], 255);
    EXPECT_EQ(ui[badge + 3], 255);
    // Where the interface has nothing it is fully transparent; the scene is opaque.
    const size_t empty = SurfaceOffset(0, 0);
    EXPECT_EQ(ui[empty + 3], 0);
    EXPECT_EQ(scene[empty + 3], 255);
}

TEST_F(SceneDrawingGL, GammaSetBeforeAFrameChangesThatFrame) {
    mpEngine->Graphics().SetGamma(1.0f);
    mpEngine->DrawFrame(0.15f, &mFrame);
    ExpectColour(At(360, -240), {255, 64, 0}, "tinted at gamma 1");
    mpEngine->Graphics().SetGamma(2.0f);
    mpEngine->DrawFrame(0.15f, &mFrame);
    ExpectColour(At(360, -240), {255, 128, 0}, "tinted at gamma 2");
}

TEST_F(SceneDrawingGL, SpriteMarkedAfterTheOpaquePassIsDrawnThatFrameAndThenFreed) {
    Quorvane::GraphicsSystem& graphics = mpEngine->Graphics();
    Quorvane::SpriteRenderer* tinted = nullptr;
    for (Quorvane::SpriteRenderer& sprite : Quorvane::ComponentDonor<Quorvane::SpriteRenderer>::GetDonor()->GetComponentPool())
        if (sprite.GetOwner() && std::string(sprite.GetOwner()->GetNamePtr()) == "Tinted") tinted = &sprite;
    ASSERT_NE(tinted, nullptr);
    const uint64_t before = Quorvane::ComponentDonor<Quorvane::SpriteRenderer>::GetDonor()->GetComponentPool().size();
    // As a behaviour's Update does between the two graphics phases.
    graphics.SetPreSwapCallback(
        [](void* user) {
            auto* self = static_cast<SceneDrawingGL*>(user);
            self->mFrame.assign(320 * 180 * 4, 0);
            glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, self->mFrame.data());
        },
        this);
    graphics.Update(0.15f);
    tinted->DestroyComponent();
    graphics.PostUpdate();
    graphics.SetPreSwapCallback(nullptr, nullptr);
    ExpectColour(At(360, -240), {255, 128, 0}, "marked sprite still drawn");
    EXPECT_EQ(Quorvane::ComponentDonor<Quorvane::SpriteRenderer>::GetDonor()->GetComponentPool().size(), before - 1);
    mpEngine->DrawFrame(0.15f, &mFrame);
    ExpectColour(At(360, -240), {0, 0, 0}, "gone the next frame");
}
