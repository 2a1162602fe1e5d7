// The hero drawn by the game's engine on the SDL back end under Xvfb: the test
// level with a camera on the hero, a move to the left with the key held, then a
// frame read back before the swap. The hero's sheet is asymmetric (each cell red
// on its left half, blue on its right), so facing left shows it mirrored. Probes
// sit where the camera maths puts world points beside the hero's origin; the frame
// is kept as a PNG in the test's output folder.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformEvents.h"
#include "platform/PlatformKeyMap.h"
#include "platform/PlatformVirtualKey.h"
#include "support/DrawingEngine.h"
#include "game/GameStartup.h"
#include "game/support/HeroLevel.h"
#include "support/ImageFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace QuorvaneTest;
using Quorvane::GameObject;

namespace {

struct Rgb {
    int r, g, b;
};

// A 4 x 1 strip of 8 x 16 cells, each red on its left half and blue on its right.
void WriteHeroSheet(const TempDir& pictures) {
    constexpr uint32_t kWidth = 32, kHeight = 16;
    Bytes rgba(kWidth * kHeight * 4);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgba[(y * kWidth + x) * 4];
            const bool bLeftHalf = (x % 8) < 4;
            p[0] = bLeftHalf ? 255 : 0;
            p[1] = 0;
            p[2] = bLeftHalf ? 0 : 255;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(WritePng((pictures.Path() / "Hero.png").string(), kWidth, kHeight, rgba));
    // One section: the strip's first cell, a quarter of the width.
    pictures.Write("Hero.png.qmap", "[START_ATLAS]\n1,0,0,0.25,1,1,0.25,\n[END_ATLAS]\n");
}

void SendKey(uint16_t virtualKey, bool down) {
    Quorvane::PlatformEvent event;
    event.meKind = down ? Quorvane::PlatformEvent::eKind_KeyDown : Quorvane::PlatformEvent::eKind_KeyUp;
    event.mnKey = Quorvane::PlatformKeyMap::ToSided(virtualKey);
    Quorvane::Platform::Get().GetEvents().Process(event, nullptr);
}

class HeroScreenshotGL : public ::testing::Test {
protected:
    void SetUp() override {
        WriteHeroSheet(mPictures);
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, mPictures.Path().string(), 320, 180,
                                                   std::string(), Quorvane::GetGameStartup());
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
        RegisterHeroTestBehaviours(*mpEngine->Engine().GetSystem<Quorvane::BehaviourSystem>());
        HeroLevelOptions options;
        options.mbCamera = true;
        mLevel = BuildHeroLevel(mpEngine->Engine(), mpEngine->Folder(),
                                (mpEngine->Folder().Path() / "Resource").string(), options);
        ASSERT_NE(mLevel.mpController, nullptr);
    }
    void TearDown() override { mpEngine.reset(); }

    // One frame of the whole engine; with a picture, read back before the swap.
    void Frame(std::vector<uint8_t>* picture = nullptr) {
        Quorvane::GraphicsSystem& graphics = mpEngine->Graphics();
        mpPicture = picture;
        graphics.SetPreSwapCallback(picture ? &ReadBack : nullptr, this);
        mpEngine->Engine().RunFrame();
        graphics.SetPreSwapCallback(nullptr, nullptr);
    }
    static void ReadBack(void* user) {
        auto* self = static_cast<HeroScreenshotGL*>(user);
        self->mpPicture->assign(320u * 180u * 4u, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, self->mpPicture->data());
    }
    // The level's one camera, on "Main Camera".
    Quorvane::Camera& MainCamera() {
        return *mpEngine->Engine().GetSystem<Quorvane::CameraSystem>()->GetComponentPool().begin();
    }
    Rgb At(const Math::Vector4& world) {
        Quorvane::Camera& camera = MainCamera();
        const Math::Vector4 clip = camera.GetProjectionMatrix() * (camera.GetViewMatrix() * world);
        const int column = int(std::floor((clip[0] * 0.5f + 0.5f) * 320.0f));
        const int row = int(std::floor((1.0f - (clip[1] * 0.5f + 0.5f)) * 180.0f));
        if (column < 0 || column >= 320 || row < 0 || row >= 180) return {-1, -1, -1};
        const uint8_t* p = &mFrame[(size_t(179 - row) * 320u + size_t(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    void Save(const char* name) {
        std::vector<uint8_t> topDown(mFrame.size());
        for (int y = 0; y < 180; ++y)
            std::copy_n(&mFrame[size_t(179 - y) * 320u * 4u], 320u * 4u, &topDown[size_t(y) * 320u * 4u]);
        std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
        lodepng_encode32_file((std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png").c_str(), topDown.data(), 320,
                              180);
    }

    // The real back end keeps the user's data folder: keep it inside the test.
    TempDir mUserData;
    ScopedEnv mDataHome{"XDG_DATA_HOME", mUserData.Path().string()};
    TempDir mPictures;
    std::unique_ptr<DrawingEngine> mpEngine;
    HeroLevel mLevel;
    std::vector<uint8_t>* mpPicture = nullptr;
    std::vector<uint8_t> mFrame;
};

void ExpectColour(const Rgb& got, const Rgb& want, const char* what) {
    constexpr int kLevels = 3;
    EXPECT_LE(std::abs(got.r - want.r), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(std::abs(got.g - want.g), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(std::abs(got.b - want.b), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
}

} // namespace

TEST_F(HeroScreenshotGL, AfterAMoveLeftTheHeroFacesLeftWithItsSheetMirrored) {
    // Settle on the floor, then hold left for five frames (0.15 s each) and let go.
    for (int i = 0; i < 4; ++i) Frame();
    const float x0 = mLevel.mpHero->GetTransform().GetGlobalPosition()[0];
    SendKey(Quorvane::eVirtualKey_Left, true);
    for (int i = 0; i < 5; ++i) Frame();
    SendKey(Quorvane::eVirtualKey_Left, false);
    for (int i = 0; i < 6; ++i) Frame();
    // The camera looks at the hero (it is drawn where the frame's fixed steps left it).
    GameObject* camera = mpEngine->Scenes().FindGameObject(OString("Main Camera"));
    ASSERT_NE(camera, nullptr);
    camera->GetTransform().SetGlobalPosition(mLevel.mpHero->GetTransform().GetGlobalPosition());
    Frame(&mFrame);
    Save("HeroFacingLeft");

    ASSERT_FALSE(mLevel.mpController->mbFaceRight);
    const Math::Vector4 at = mLevel.mpHero->GetTransform().GetGlobalPosition();
    EXPECT_LT(at[0], x0 - 5.0f) << "moved left";
    EXPECT_LT(mLevel.mpHero->GetTransform().GetGlobalScale()[0], 0.0f);
    // The hero is 100 x 200 about its origin; mirrored, its right half shows the
    // cells' red and its left half their blue.
    ExpectColour(At(Math::Vector4(at[0] - 25.0f, at[1], 0.0f, 1.0f)), {0, 0, 255}, "left half");
    ExpectColour(At(Math::Vector4(at[0] + 25.0f, at[1], 0.0f, 1.0f)), {255, 0, 0}, "right half");
    ExpectColour(At(Math::Vector4(at[0] - 25.0f, at[1] + 60.0f, 0.0f, 1.0f)), {0, 0, 255}, "left half, higher");
    ExpectColour(At(Math::Vector4(at[0] + 100.0f, at[1], 0.0f, 1.0f)), {0, 0, 0}, "beside the hero");
    ExpectColour(At(Math::Vector4(at[0], at[1] + 140.0f, 0.0f, 1.0f)), {0, 0, 0}, "beyond its height");
}
