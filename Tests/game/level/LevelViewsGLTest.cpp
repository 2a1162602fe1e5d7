// Every playable level drawn by the game's own engine on the SDL back end under Xvfb,
// at 640x360 (window and render targets): the committed Resource/ tree loaded as a
// level change loads it, with the spawn the level table writes, a second of fixed
// 60 Hz frames, then the frame read back before the swap and kept as
// "<Scene>.png" in the test's output folder. A level whose far end (its exit
// farthest from the spawn, else the far end of its ground) lies more than a view's
// width from the spawn gets a second picture, "<Scene>_Far.png": the hero put down
// short of that end, the camera with it, and another second of frames.
// Each picture must not be one colour, and must show no void: at most 0.5% of
// its pixels black (each channel under 8), where nothing covers the view.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/Behaviour.h"
#include "game/GameStartup.h"
#include "game/level/ChangeLevel.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "game/GameLayers.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "support/GLTestContext.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace QuorvaneTest;
using Quorvane::GameObject;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;
constexpr int kFramesPerSecond = 60;
// World units between the far end of a level and where the hero is put down.
constexpr float kShortOf = 200.0f;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceBlock(std::string& text, const std::string& name, const std::string& values) {
    const std::string start = "[START_" + name + "]\n";
    const size_t at = text.find(start);
    const size_t end = text.find("\n[END_" + name + "]", at);
    if (at == std::string::npos || end == std::string::npos) return;
    text.replace(at + start.size(), end - at - start.size(), values);
}

// The game's engine in a folder of its own: the committed settings with a 640x360
// window and targets and fixed 60 Hz frames, and the repository's Resource/ tree
// (linked, only read). The process works in that folder while the engine lives.
class LevelEngine {
public:
    LevelEngine() {
        namespace fs = std::filesystem;
        const fs::path root = mDir.Path();
        mDir.LinkTree(fs::path(QUORVANE_SOURCE_DIR) / "Resource", "Resource");
        std::string settings = ReadText(fs::path(QUORVANE_SOURCE_DIR) / "Settings.quor");
        const std::string size = std::to_string(kWidth) + "," + std::to_string(kHeight) + ",";
        ReplaceBlock(settings, "TimeSystem", "1,1,20000000,16666667,0.0166667,");
        ReplaceBlock(settings, "WindowManager", "0,113967104,262400," + size);
        ReplaceBlock(settings, "GraphicsSystem", "4,-1,0,0.958,0,1,0,0.1,0,0,0,0,0," + size);
        mDir.Write("Settings.quor", settings);

        mPrevious = fs::current_path();
        fs::current_path(root);
        mpEngine = std::make_unique<Quorvane::EngineCore>(nullptr);
        mpEngine->SetStartup(Quorvane::GetGameStartup());
        mpEngine->PreInit();
        KeepLoadedLibraries();
        mpEngine->LoadSettings();
        mpEngine->Init();
        mpEngine->PostInit();
    }
    ~LevelEngine() {
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
        std::error_code error;
        std::filesystem::current_path(mPrevious, error);
    }
    LevelEngine(const LevelEngine&) = delete;
    LevelEngine& operator=(const LevelEngine&) = delete;

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::SceneSystem& Scenes() { return *mpEngine->GetSystem<Quorvane::SceneSystem>(); }
    bool IsDrawing() const { return Quorvane::GraphicsSystem::HasContext(); }

    // One frame of the whole engine; with a picture, the window's pixels (bottom
    // row first) read back after the composite, before the swap.
    void Frame(std::vector<uint8_t>* picture = nullptr) {
        Quorvane::GraphicsSystem& graphics = *mpEngine->GetSystem<Quorvane::GraphicsSystem>();
        mpPicture = picture;
        graphics.SetPreSwapCallback(picture ? &ReadBack : nullptr, this);
        mpEngine->RunFrame();
        graphics.SetPreSwapCallback(nullptr, nullptr);
    }
    int32_t PictureWidth() const { return mnPictureWidth; }
    int32_t PictureHeight() const { return mnPictureHeight; }

private:
    static void ReadBack(void* user) {
        auto* self = static_cast<LevelEngine*>(user);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        self->mnPictureWidth = viewport[2];
        self->mnPictureHeight = viewport[3];
        self->mpPicture->assign(size_t(viewport[2]) * size_t(viewport[3]) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, self->mpPicture->data());
    }

    // The back end keeps the user's data folder: inside the test's own.
    TempDir mUserData;
    ScopedEnv mDataHome{"XDG_DATA_HOME", mUserData.Path().string()};
    TempDir mDir;
    std::filesystem::path mPrevious;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
    std::vector<uint8_t>* mpPicture = nullptr;
    int32_t mnPictureWidth = 0;
    int32_t mnPictureHeight = 0;
};

// The number of distinct colours (RGB), counted up to two.
int ColourCount(const std::vector<uint8_t>& rgba) {
    for (size_t i = 4; i + 3 < rgba.size(); i += 4)
        if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2]) return 2;
    return rgba.empty() ? 0 : 1;
}

// The share of pixels whose three channels are all under 8: where nothing is drawn.
double BlackShare(const std::vector<uint8_t>& rgba) {
    size_t nBlack = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        nBlack += (rgba[i] < 8 && rgba[i + 1] < 8 && rgba[i + 2] < 8) ? 1 : 0;
    return rgba.empty() ? 1.0 : double(nBlack) / double(rgba.size() / 4);
}

// Kept top row first, as pictures are read.
void SavePicture(const std::vector<uint8_t>& rgba, int32_t width, int32_t height, const std::string& name) {
    std::vector<uint8_t> topDown(rgba.size());
    const size_t row = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(&rgba[size_t(height - 1 - y) * row], row, &topDown[size_t(y) * row]);
    std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
    const std::string path = std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png";
    EXPECT_EQ(lodepng_encode32_file(path.c_str(), topDown.data(), unsigned(width), unsigned(height)), 0u) << path;
}

bool HasBehaviour(const GameObject& object, const char* name) {
    for (const Quorvane::Behaviour* behaviour : object.GetAllBehaviours())
        if (behaviour && std::string(behaviour->GetBehaviourName()) == name) return true;
    return false;
}

class LevelViewsGL : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<LevelEngine>();
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
    }
    void TearDown() override { mpEngine.reset(); }

    // The spawn the level table writes for the scene before a change to it (none:
    // the hero stays where the file puts it).
    void WriteSpawn(const std::string& scene) {
        Quorvane::DataSheet* sheet = mpEngine->Engine().GetSystem<Quorvane::DatabaseSystem>()->GetAppDataSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->OpenSheet());
        sheet->RemoveElement(OString("SpawnPositionX"));
        sheet->RemoveElement(OString("SpawnPositionY"));
        for (int id = 0; id < Quorvane::ChangeLevel::kLevelCount; ++id) {
            const Quorvane::ChangeLevel::Level* level = Quorvane::ChangeLevel::GetLevel(id);
            if (level && level->mbWritesSpawn && scene + ".qscene" == level->mpScene) {
                sheet->SetElement<float>(OString("SpawnPositionX"), level->mfSpawnX);
                sheet->SetElement<float>(OString("SpawnPositionY"), level->mfSpawnY);
            }
        }
        ASSERT_TRUE(sheet->CloseSheet(true));
    }
    // A second of frames, the last one read back; checked and kept under name.
    void Picture(const std::string& name) {
        std::vector<uint8_t> picture;
        for (int frame = 1; frame < kFramesPerSecond; ++frame) mpEngine->Frame();
        mpEngine->Frame(&picture);
        ASSERT_EQ(mpEngine->PictureWidth(), kWidth);
        ASSERT_EQ(mpEngine->PictureHeight(), kHeight);
        SavePicture(picture, kWidth, kHeight, name);
        EXPECT_EQ(ColourCount(picture), 2) << name << " is one colour";
        EXPECT_LE(BlackShare(picture), 0.005) << name << ": black where the backdrop ends";
    }
    GameObject* Find(const char* name) { return mpEngine->Scenes().FindGameObject(OString(name)); }

    // A place for the hero short of the active exit farthest from the spawn (on the
    // spawn's side of its trigger, so the level does not change); false for none.
    bool FarExit(const Math::Vector4& spawn, Math::Vector4& place) {
        const GameObject* exit = nullptr;
        for (GameObject& object : mpEngine->Scenes().GetCurrentScene().GetAllObjects()) {
            if (!object.IsActive() || !HasBehaviour(object, Quorvane::ChangeLevel::kBehaviourName)) continue;
            if (!exit || std::fabs(object.GetTransform().GetGlobalPosition()[0] - spawn[0]) >
                             std::fabs(exit->GetTransform().GetGlobalPosition()[0] - spawn[0]))
                exit = &object;
        }
        if (!exit) return false;
        const Math::Vector4 at = exit->GetTransform().GetGlobalPosition();
        const float inward = at[0] > spawn[0] ? -1.0f : 1.0f;
        const float halfWidth = 0.5f * std::fabs(exit->GetTransform().GetGlobalScale()[0]);
        place = Math::Vector4(at[0] + inward * (halfWidth + kShortOf), at[1], spawn[2], 1.0f);
        return true;
    }
    // A place above the end of the solid ground farthest from the spawn (each
    // collider's box of its object's scale).
    void FarGround(const Math::Vector4& spawn, Math::Vector4& place) {
        float farthest = 0.0f;
        for (GameObject& object : mpEngine->Scenes().GetCurrentScene().GetAllObjects()) {
            if (!object.IsActive()) continue;
            bool bGround = false;
            for (Quorvane::Component* component : object.GetComponents<Quorvane::Collider>()) {
                const auto* collider = static_cast<const Quorvane::Collider*>(component);
                bGround = bGround || ((collider->GetColLayer() & Quorvane::kGroundLayer) && !collider->IsTrigger());
            }
            if (!bGround) continue;
            const Math::Vector4 at = object.GetTransform().GetGlobalPosition();
            const Math::Vector4 scale = object.GetTransform().GetGlobalScale();
            for (const float side : {-1.0f, 1.0f}) {
                const float edge = at[0] + side * 0.5f * std::fabs(scale[0]);
                if (std::fabs(edge - spawn[0]) <= farthest) continue;
                farthest = std::fabs(edge - spawn[0]);
                place = Math::Vector4(edge - side * kShortOf, at[1] + 0.5f * std::fabs(scale[1]) + kShortOf,
                                      spawn[2], 1.0f);
            }
        }
    }

    std::unique_ptr<LevelEngine> mpEngine;
};

TEST_P(LevelViewsGL, TheLevelIsDrawnFromItsSpawnAndFromItsFarEnd) {
    const std::string scene = GetParam();
    WriteSpawn(scene);
    mpEngine->Scenes().LoadScene((scene + ".qscene").c_str());
    mpEngine->Frame();
    const OString running = mpEngine->Scenes().GetCurrentSceneName();
    ASSERT_EQ(std::string(running.length() ? running.c_str() : ""), scene);
    GameObject* hero = Find("CharacterController");
    ASSERT_NE(hero, nullptr);
    const Math::Vector4 spawn = hero->GetTransform().GetGlobalPosition();
    Picture(scene);
    if (HasFatalFailure()) return;

    // Where the level ends, seen from the spawn: its exit farthest away or, in a
    // level without one, the far end of its ground.
    Math::Vector4 far = spawn;
    if (!FarExit(spawn, far)) FarGround(spawn, far);
    GameObject* cameraObject = Find("Main Camera");
    const Quorvane::Camera* camera = cameraObject ? cameraObject->GetComponent<Quorvane::Camera>() : nullptr;
    // An orthographic projection maps the view's width onto 2.
    const float viewWidth = camera ? 2.0f / std::fabs(camera->GetProjectionMatrix()[0]) : 1920.0f;
    if (std::fabs(far[0] - spawn[0]) <= viewWidth) return;

    hero->GetTransform().SetGlobalPosition(far[0], far[1], spawn[2]);
    if (Quorvane::RigidBody* body = hero->GetComponent<Quorvane::RigidBody>())
        body->SetLinearVel(Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    // The camera starts there too, rather than chasing the hero across the level.
    if (cameraObject) {
        const Math::Vector4 eye = cameraObject->GetTransform().GetGlobalPosition();
        cameraObject->GetTransform().SetGlobalPosition(far[0], far[1], eye[2]);
    }
    Picture(scene + "_Far");
}

INSTANTIATE_TEST_SUITE_P(PlayableLevels, LevelViewsGL,
                         ::testing::Values("Tutorial", "ForestFinal", "Town", "Cave", "ChargingArea",
                                           "ChargingAreaTwo", "BossFinal", "CastleFinal", "BossBattle"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
