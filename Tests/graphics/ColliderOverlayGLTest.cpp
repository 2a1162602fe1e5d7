// The collider overlay in a frame of the game's engine under Xvfb, read back
// before the swap: a game camera with its debug-draw flag shows every collider's
// outline over the picture, coloured by state (sleeping yellow, colliding red,
// trigger grey, else the settings' colour), blended at the shapes' inside alpha of
// 0.1 and through the composite's gamma; a camera without the flag shows none,
// even beside one that has it; depth test and writes are back on before the
// composite; a polygon read from its block shows its own outline. The frames are
// kept as PNG files in the test's output folder.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/RawMesh.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/DrawScenes.h"
#include "support/DrawingEngine.h"
#include "support/PhysicsScenes.h"

using namespace QuorvaneTest;

namespace {

struct Rgb {
    int r, g, b;
};

// What the composite shows for a linear colour: gamma 2.
int Shown(float linear) { return int(std::lround(255.0f * std::sqrt(std::fmax(linear, 0.0f)))); }
// An outline's inside (alpha 0.1) over a background of linear value bg.
Rgb Blend(float r, float g, float b, float bg = 0.0f) {
    return {Shown(0.1f * r + 0.9f * bg), Shown(0.1f * g + 0.9f * bg), Shown(0.1f * b + 0.9f * bg)};
}

class ColliderOverlayGL : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA);
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    }
    Quorvane::Scene& Scene() { return mpEngine->Scenes().GetCurrentScene(); }

    // A bodiless square (or circle) collider of the given size at (x, y), or one
    // with a body (mass 0: static).
    Quorvane::Collider& Shape(uint64_t id, float x, float y, float w, float h, bool circle = false,
                              bool box = false) {
        BodySpec spec;
        spec.mfX = x;
        spec.mfY = y;
        spec.mfWidth = w;
        spec.mfHeight = h;
        spec.mbCircleCollider = circle;
        spec.mbBoxCollider = box;
        spec.mbHasBody = false;
        return *MakeBody(Scene(), id, spec).GetComponent<Quorvane::Collider>();
    }
    Quorvane::Collider& WithBody(uint64_t id, float x, float y, float mass) {
        BodySpec spec;
        spec.mfX = x;
        spec.mfY = y;
        spec.mfWidth = 240.0f;
        spec.mfHeight = 240.0f;
        spec.mfMass = mass;
        return *MakeBody(Scene(), id, spec).GetComponent<Quorvane::Collider>();
    }

    // One frame; the back buffer and the depth state are read before the swap.
    void DrawFrame() {
        mpEngine->Graphics().SetPreSwapCallback(&BeforeSwap, this);
        mpEngine->Graphics().Update(0.15f);
        mpEngine->Graphics().PostUpdate();
        mpEngine->Graphics().SetPreSwapCallback(nullptr, nullptr);
    }
    static void BeforeSwap(void* user) {
        auto* self = static_cast<ColliderOverlayGL*>(user);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        self->mbDepthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        self->mbDepthWrites = depthWrites == GL_TRUE;
        const int w = self->mpEngine->GetWidth(), h = self->mpEngine->GetHeight();
        self->mFrame.assign(size_t(w) * size_t(h) * 4, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, self->mFrame.data());
    }

    // The colour the camera puts the world point on, in its viewport.
    Rgb At(const Quorvane::Camera& camera, float x, float y) const {
        const Math::Vector4 clip =
            camera.GetProjectionMatrix() * (camera.GetViewMatrix() * Math::Vector4(x, y, 0.0f, 1.0f));
        const int w = mpEngine->GetWidth(), h = mpEngine->GetHeight();
        const Math::Vector4 v = camera.GetNormalisedViewport();
        // Rows counted from the bottom, as GL stores them. The camera's surface holds
        // its view turned round in y and the final composite turns it back, so the
        // window's row is the surface's counted from the other end.
        const int column = int(std::floor(float(w) * (v[0] + v[2] * (clip[0] * 0.5f + 0.5f))));
        const int row = h - 1 - int(std::floor(float(h) * (v[1] + v[3] * (clip[1] * 0.5f + 0.5f))));
        if (column < 0 || column >= w || row < 0 || row >= h) return {-1, -1, -1};
        const uint8_t* p = &mFrame[(size_t(row) * size_t(w) + size_t(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    void Save(const char* name) const {
        const int w = mpEngine->GetWidth(), h = mpEngine->GetHeight();
        std::vector<uint8_t> topDown(mFrame.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&mFrame[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4, &topDown[size_t(y) * size_t(w) * 4]);
        std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
        lodepng_encode32_file((std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png").c_str(), topDown.data(),
                              unsigned(w), unsigned(h));
    }

    std::unique_ptr<DrawingEngine> mpEngine;
    std::vector<uint8_t> mFrame;
    bool mbDepthTest = false;
    bool mbDepthWrites = false;
};

void ExpectColour(const Rgb& got, const Rgb& want, const char* what) {
    constexpr int kLevels = 3;
    EXPECT_LE(std::abs(got.r - want.r), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(std::abs(got.g - want.g), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(std::abs(got.b - want.b), kLevels) << what << ": " << got.r << "," << got.g << "," << got.b;
}

} // namespace

TEST_F(ColliderOverlayGL, GameCameraShowsEveryColliderColouredByItsState) {
    Quorvane::Camera& camera = AddCamera(Scene(), 100, "Game Camera", 0x20, 0);
    camera.SetDebugDraw(true);
    // A white picture under one of them.
    AddSprite(Scene(), mpEngine->Folder(), 90, {"Backing", 0x20, -240, 270, 0, 360, 360, "White.png", {1, 1, 1, 1}});
    WithBody(1, -720, -270, 100.0f).SetSleeping(true);
    Shape(2, -240, -270, 240, 240).SetColliding(true);
    Shape(3, 240, -270, 240, 240).SetTrigger(true);
    Shape(4, 720, -270, 240, 240);
    Quorvane::Collider& still = WithBody(5, -720, 270, 0.0f);
    still.SetSleeping(true); // a static body's collider never shows as sleeping
    Shape(6, -240, 270, 240, 240).SetColliding(true);
    Quorvane::Collider& round = Shape(7, 240, 270, 240, 240, true);
    Quorvane::Collider& box = Shape(8, 720, 270, 360, 120, false, true);

    ASSERT_NE(round.GetMesh(), nullptr) << "the first circle makes the shared mesh";
    EXPECT_EQ(round.GetMesh(), Quorvane::Circle::GetSharedMesh());
    EXPECT_EQ(round.GetMesh()->GetIndexCount(), 3u * Quorvane::Circle::kOutlinePoints);
    Quorvane::Collider& second = Shape(9, 0, 0, 60, 60, true);
    Scene().FindGameObject(9)->SetActive(false); // kept off the picture
    EXPECT_EQ(second.GetMesh(), round.GetMesh()) << "the second circle reuses it";
    EXPECT_TRUE(second.GetVertexBuffer().IsEmpty());
    EXPECT_TRUE(second.GetIndexBuffer().IsEmpty());
    ASSERT_NE(box.GetMesh(), nullptr);

    DrawFrame();
    Save("ColliderOverlay");
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ExpectColour(At(camera, -720, -270), Blend(1, 1, 0), "sleeping: yellow");
    ExpectColour(At(camera, -240, -270), Blend(1, 0, 0), "colliding: red");
    ExpectColour(At(camera, 240, -270), Blend(0.8f, 0.8f, 0.8f), "trigger: grey");
    ExpectColour(At(camera, 720, -270), Blend(0, 1, 0), "plain: the settings' colour");
    ExpectColour(At(camera, -720, 270), Blend(0, 1, 0), "static and sleeping: not yellow");
    ExpectColour(At(camera, -240, 270), Blend(1, 0, 0, 1.0f), "red over the white picture");
    ExpectColour(At(camera, -240 + 150, 270), {255, 255, 255}, "the picture beside it");
    ExpectColour(At(camera, 240, 270), Blend(0, 1, 0), "circle");
    ExpectColour(At(camera, 240 + 100, 270 + 100), {0, 0, 0}, "beyond the circle, inside its square");
    ExpectColour(At(camera, 720 + 150, 270), Blend(0, 1, 0), "the box takes its owner's scale");
    ExpectColour(At(camera, 720, 270 + 100), {0, 0, 0}, "above the flat box");
    ExpectColour(At(camera, 0, 0), {0, 0, 0}, "nothing between them");
    EXPECT_TRUE(mbDepthTest) << "depth test restored before the composite";
    EXPECT_TRUE(mbDepthWrites) << "depth writes restored before the composite";
}

TEST_F(ColliderOverlayGL, OnlyTheCameraWithTheFlagShowsColliders) {
    // Two game cameras on the same surface: the bottom half of the window with
    // the flag, the top half without. Both see the same collider.
    Quorvane::Camera& flagged = AddCamera(Scene(), 100, "Bottom Camera", 0x20, 0);
    flagged.SetViewport(0.0f, 0.0f, 1.0f, 0.5f);
    Quorvane::Camera& plain = AddCamera(Scene(), 101, "Top Camera", 0x20, 0);
    plain.SetViewport(0.0f, 0.5f, 1.0f, 0.5f);
    Shape(1, 0, 0, 480, 480).SetColliding(true);
    Shape(2, -600, 0, 240, 240);

    DrawFrame();
    ExpectColour(At(flagged, 0, 0), {0, 0, 0}, "no camera has the flag yet");
    ExpectColour(At(plain, 0, 0), {0, 0, 0}, "no camera has the flag yet");

    flagged.SetDebugDraw(true);
    DrawFrame();
    Save("ColliderOverlayTwoCameras");
    ExpectColour(At(flagged, 0, 0), Blend(1, 0, 0), "the flagged camera's half");
    ExpectColour(At(flagged, -600, 0), Blend(0, 1, 0), "the flagged camera's half");
    ExpectColour(At(plain, 0, 0), {0, 0, 0}, "the other camera's half");
    ExpectColour(At(plain, -600, 0), {0, 0, 0}, "the other camera's half");
    EXPECT_TRUE(mbDepthTest && mbDepthWrites);

    // An inactive owner keeps its collider off the overlay.
    Scene().FindGameObject(2)->SetActive(false);
    DrawFrame();
    ExpectColour(At(flagged, -600, 0), {0, 0, 0}, "inactive owner");
}

TEST_F(ColliderOverlayGL, PolygonReadFromABlockShowsItsOwnOutline) {
    Quorvane::Camera& camera = AddCamera(Scene(), 100, "Game Camera", 0x20, 0);
    camera.SetDebugDraw(true);
    // A polygon on its object wakes first as the default square, as the prefab
    // reader's collider does before its block is read.
    auto& polygon = static_cast<Quorvane::Convex&>(Shape(1, 0, 0, 480, 480));
    ASSERT_NE(polygon.GetMesh(), nullptr);
    EXPECT_EQ(polygon.GetMesh()->GetIndexCount(), 12u) << "the square's fan";

    // The block of a triangle, the upper-left half of the square; then the
    // reader's second wake.
    const std::filesystem::path path = std::filesystem::path(QUORVANE_TEST_OUTPUT) / "Triangle.txt";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "[START_Convex_Collider]\n"
                        << polygon.GetID() << "," << polygon.GetFlags() << ",1,0,0,0,3,0.5,0.5,0,-0.5,0.5,0,"
                        << "-0.5,-0.5,0,1,1,1,0,0,0,1,0,1,\n[END_Convex_Collider]\n";
    Quorvane::TextSerialiser serial(path.string().c_str(), Quorvane::TextSerialiser::eMode_Read);
    polygon.Unserialise(serial);
    polygon.Awake();
    ASSERT_EQ(polygon.GetOwner(), Scene().FindGameObject(1));
    ASSERT_EQ(polygon.GetVertices().size(), 3u);

    Quorvane::Mesh* mesh = polygon.GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetIndexCount(), 9u) << "three triangles of the fan";
    const Quorvane::RawMesh* raw =
        mpEngine->Engine().GetSubSystem<Quorvane::MeshSystem>()->FindRawMesh(mesh->GetVertexArray());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->mnVertexCount, 4u) << "the centre and three corners";

    DrawFrame();
    Save("ColliderOverlayTriangle");
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ExpectColour(At(camera, -120, 120), Blend(0, 1, 0), "inside the triangle");
    ExpectColour(At(camera, 120, -120), {0, 0, 0}, "the square's other half is not drawn");
}
