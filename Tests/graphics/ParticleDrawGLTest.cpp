// Particles on screen: a burst emitter, a continuous emitter with colour fade and
// size over time, and a trail emitter, drawn by the particle system through two
// cameras (the left and right half of one surface) between an opaque quad and a
// transparent one (the graphics system's two passes, drawn here directly), read
// back at probe points. An emitter whose owner shares no layer bit with a camera is
// not drawn by it. The frame is saved as a PNG file in the test's output folder.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Matrix4.h"
#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/particles/ColourFade.h"
#include "graphics/particles/Emission.h"
#include "graphics/particles/Emitter.h"
#include "graphics/Framebuffer.h"
#include "graphics/MeshSystem.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/ShaderSystem.h"
#include "graphics/particles/SizeOverTime.h"
#include "graphics/particles/SpawnColour.h"
#include "graphics/particles/SpawnLifetime.h"
#include "graphics/particles/SpawnSize.h"
#include "graphics/TextureSystem.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "graphics/ParticleTestWorld.h"
#include "support/GLTestContext.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

constexpr int kSize = 64; // surface pixels
// Each camera sees 32 x 64 world units into its half: one unit a pixel.
constexpr float kViewWidth = 32.0f;

std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

using Pixel = std::vector<int>;

class ParticleDrawGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        gLog.clear();
        mpEngine = std::make_unique<ParticleGLEngine>(QUORVANE_SOURCE_DIR);
        LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        ASSERT_TRUE(mpEngine->IsLoaded());
        const std::string png = (mDir.Path() / "White.png").string();
        ASSERT_TRUE(WritePng(png, 2, 2, Bytes(16, 255)));
        mpWhite = mpEngine->Sub<TextureSystem>().LoadTexture(png.c_str());
        ASSERT_NE(mpWhite, nullptr);
        mpSurface = std::make_unique<Framebuffer>(kSize, kSize, true);
        mpSurface->AddTexture(true, 0, GL_UNSIGNED_BYTE, GL_RGBA);
        mpSurface->AttachDepthStencil();
    }
    void TearDown() override {
        if (!mGL.IsReady()) return;
        mpSurface.reset();
        mpEngine.reset();
    }

    Scene& CurrentScene() { return mpEngine->CurrentScene(); }

    GameObject& MakeObject(float x, float y, float z, uint32_t layers) {
        GameObject& object = *CurrentScene().CreateGameObject(mnNextID++);
        object.SetFlag(eObjFlag_Active | layers);
        object.GetTransform().SetPosition(x, y, z);
        return object;
    }
    // A camera at the origin seeing 32 x 64 world units into one half of the surface.
    Camera& MakeCamera(uint32_t layers, float viewportX) {
        GameObject& object = MakeObject(0.0f, 0.0f, 0.0f, layers);
        Camera* camera = ComponentDonor<Camera>::GetDonor()->CreateComponent();
        camera->SetFlags(eObjFlag_Active);
        object.AddComponent(camera);
        camera->SetOrthographic(kViewWidth, float(kSize), -500.0f, 500.0f);
        camera->SetViewport(viewportX, 0.0f, 0.5f, 1.0f);
        camera->SetSurface(mpSurface.get());
        camera->SetCamera();
        return *camera;
    }
    // An emitter on a new object, textured white, with squares of the given colour
    // (0-255) and size.
    Emitter& MakeEmitter(float x, float y, uint32_t layers, const uint16_t (&rgba)[4], float size, int stride = 1) {
        GameObject& object = MakeObject(x, y, 10.0f, layers);
        ParticleEmitter* component = mpEngine->System<ParticleSystem>().CreateComponent();
        component->SetFlags(eObjFlag_Active);
        object.AddComponent(component);
        Emitter& emitter = stride > 1 ? component->GetEmitters().EmplaceBack(component, Emitter::kModeLineStripAdjacency,
                                                                             stride, Emitter::kTrailShader)
                                      : component->GetEmitters().EmplaceBack(component);
        emitter.Awake();
        emitter.SetTexture(mpWhite);
        emitter.SetMaxParticles(100);
        emitter.Init();
        ParticleAffector& colour = *ParticleAffector::AddToEmitter(emitter, SpawnColour::kID);
        for (int i = 0; i < 4; ++i) colour.Write<uint16_t>(size_t(i) * 2, rgba[i]);
        ParticleAffector& sizes = *ParticleAffector::AddToEmitter(emitter, SpawnSize::kID);
        sizes.Write<float>(SpawnSize::kWidth, size);
        sizes.Write<float>(SpawnSize::kHeight, size);
        return emitter;
    }

    // The opaque and transparent passes' stand-ins: the unit quad at (x, y, z),
    // scaled, white texture tinted.
    void DrawQuad(Camera& camera, float x, float y, float z, float size, const Math::Vector4& tint) {
        Shader* shader = mpEngine->Sub<ShaderSystem>().GetShader("Default Shader");
        ASSERT_NE(shader, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, camera.GetSurface()->GetFramebufferID());
        const Math::Vector4 v = camera.GetNormalisedViewport();
        glViewport(GLint(kSize * v[0]), GLint(kSize * v[1]), GLsizei(kSize * v[2]), GLsizei(kSize * v[3]));
        shader->Bind();
        shader->UploadUniform("ModelMat", Math::Matrix4(size, 0.0f, 0.0f, x, 0.0f, size, 0.0f, y, //
                                                        0.0f, 0.0f, 1.0f, z, 0.0f, 0.0f, 0.0f, 1.0f));
        shader->UploadUniform("ViewMat", camera.GetViewMatrix());
        shader->UploadUniform("ProjectMat", camera.GetProjectionMatrix());
        shader->UploadUniform("vColor", tint);
        shader->UploadUniform("vUVBounds", 0.0f, 0.0f, 1.0f, 1.0f);
        mpWhite->Bind(0);
        Mesh* quad = mpEngine->Sub<MeshSystem>().GetMesh("Quad");
        ASSERT_NE(quad, nullptr);
        glBindVertexArray(quad->GetVertexArray());
        glDrawElements(GL_TRIANGLES, GLsizei(quad->GetIndexCount()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(quad->GetIndexOffset()));
        glBindVertexArray(0);
    }
    static void Clear(Framebuffer& surface) {
        glBindFramebuffer(GL_FRAMEBUFFER, surface.GetFramebufferID());
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The surface, rows from the top, saved as <name>.png in the output folder.
    static std::vector<uint8_t> ReadSurface(Framebuffer& surface, const char* name) {
        std::vector<uint8_t> bottomUp(size_t(kSize) * kSize * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.GetFramebufferID());
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        std::vector<uint8_t> topDown(bottomUp.size());
        for (int y = 0; y < kSize; ++y)
            std::copy_n(&bottomUp[size_t(kSize - 1 - y) * kSize * 4], kSize * 4, &topDown[size_t(y) * kSize * 4]);
        std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
        lodepng_encode32_file((std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png").c_str(), topDown.data(), kSize,
                              kSize);
        return topDown;
    }
    // The pixel showing world point (x, y) in the half from column `left` on: the
    // projection turns +y downwards.
    static Pixel At(const std::vector<uint8_t>& frame, int left, float x, float y) {
        const int column = left + int(x + kViewWidth / 2.0f);
        const int row = int(y + kSize / 2.0f);
        const uint8_t* p = &frame[(size_t(row) * kSize + size_t(column)) * 4];
        return Pixel{p[0], p[1], p[2]};
    }

    GLTestContext mGL{kSize, kSize};
    TempDir mDir;
    std::unique_ptr<ParticleGLEngine> mpEngine;
    std::unique_ptr<Framebuffer> mpSurface;
    Texture* mpWhite = nullptr;
    uint64_t mnNextID = 500;
};

void ExpectNear(const Pixel& actual, const Pixel& expected, int tolerance, const char* what) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}

} // namespace

TEST_F(ParticleDrawGL, ParticlesLandBetweenTheOpaqueAndTheTransparentPassInTheCamerasThatShareTheirLayer) {
    Camera& cameraA = MakeCamera(eObjFlag_Layer1, 0.0f);
    MakeCamera(eObjFlag_Layer2, 0.5f);
    constexpr int kLeftA = 0, kLeftB = kSize / 2;

    // A burst of one red square, seen by both cameras.
    Emitter& burst = MakeEmitter(-8.0f, -16.0f, eObjFlag_Layer1 | eObjFlag_Layer2, {255, 0, 0, 255}, 8.0f);
    ParticleAffector& bang = *ParticleAffector::AddToEmitter(burst, Emission::kID);
    bang.Write<uint16_t>(Emission::kBurstCount, 1);
    bang.SetFlags(Emission::eFlag_Burst);

    // Green squares four a second living 0.6 s, easing toward red and snapping to it
    // once less than 0.7 of their life is left, growing 16 units a second: after four
    // quarter-second frames an older red square of 16 lies under a newer green one
    // of 12.
    Emitter& stream = MakeEmitter(8.0f, -16.0f, eObjFlag_Layer1, {0, 255, 0, 255}, 8.0f);
    ParticleAffector& lifetime = *ParticleAffector::AddToEmitter(stream, SpawnLifetime::kID);
    lifetime.Write<float>(SpawnLifetime::kMinimum, 0.6f);
    lifetime.Write<float>(SpawnLifetime::kMaximum, 0.6f);
    ParticleAffector& emission = *ParticleAffector::AddToEmitter(stream, Emission::kID);
    emission.Write<uint16_t>(Emission::kRate, 4);
    emission.SetFlags(Emission::eFlag_Continuous);
    ParticleAffector& fade = *ParticleAffector::AddToEmitter(stream, ColourFade::kID);
    const uint16_t red[4] = {255, 0, 0, 255};
    for (int i = 0; i < 4; ++i) fade.Write<uint16_t>(size_t(i) * 2, red[i]);
    fade.Write<float>(ColourFade::kThreshold, 0.7f);
    ParticleAffector& grow = *ParticleAffector::AddToEmitter(stream, SizeOverTime::kID);
    grow.Write<float>(SizeOverTime::kWidthChange, 16.0f);
    grow.Write<float>(SizeOverTime::kHeightChange, 16.0f);

    // One yellow trail, 8 wide, running right along y = 16 from x = -14.
    Emitter& trail = MakeEmitter(-14.0f, 16.0f, eObjFlag_Layer1, {255, 255, 0, 255}, 8.0f, 8);
    trail.GetSpawnDefaults().mVelocity = Math::Vector3(150.0f, 0.0f, 0.0f);
    trail.SpawnParticle();

    // A magenta square on layer 2 only: camera A must not draw it.
    Emitter& hidden = MakeEmitter(-8.0f, 2.0f, eObjFlag_Layer2, {255, 0, 255, 255}, 8.0f);
    hidden.SpawnParticle();

    ParticleSystem& particles = mpEngine->System<ParticleSystem>();
    for (int frame = 0; frame < 4; ++frame) {
        particles.FixedUpdate(0.02f);
        particles.FixedUpdate(0.02f);
        particles.UpdateEmitters(0.25f);
    }
    ASSERT_EQ(burst.GetSpawnCount(), 1u);
    ASSERT_EQ(stream.GetSpawnCount(), 2u);
    const float head = trail.GetPosition()[0].x;
    ASSERT_NEAR(head, 10.0f, 1e-3f);

    // The frame: opaque blue ground at z 0 (camera A only), the particles at z 10,
    // then a white half-transparent square at z 20 over the burst.
    Clear(*mpSurface);
    DrawQuad(cameraA, 0.0f, 0.0f, 0.0f, float(kSize), Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    particles.Draw();
    DrawQuad(cameraA, -8.0f, -16.0f, 20.0f, 14.0f, Math::Vector4(1.0f, 1.0f, 1.0f, 0.5f));
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const std::vector<uint8_t> frame = ReadSurface(*mpSurface, "ParticlesTwoCameras");
    const Pixel blue{0, 0, 255}, black{0, 0, 0};
    ExpectNear(At(frame, kLeftA, 12.0f, 28.0f), blue, 1, "ground");
    // The burst under the transparent square: red halfway to white; the ground
    // beside it under the square: blue halfway to white.
    ExpectNear(At(frame, kLeftA, -8.0f, -16.0f), Pixel{255, 128, 128}, 3, "burst under the square");
    ExpectNear(At(frame, kLeftA, -14.0f, -22.0f), Pixel{128, 128, 255}, 3, "ground under the square");
    // The stream: the newer green square on top, the older one, grown and faded to
    // red, around it.
    const Pixel centre = At(frame, kLeftA, 8.0f, -16.0f);
    EXPECT_GT(centre[1], 200) << "newest particle";
    EXPECT_LT(centre[0], 60);
    ExpectNear(At(frame, kLeftA, 8.0f, -16.0f - 7.0f), Pixel{255, 0, 0}, 3, "older particle, grown and faded");
    ExpectNear(At(frame, kLeftA, 8.0f, -16.0f - 10.0f), blue, 1, "beyond the older particle");
    // The trail: yellow just behind the head, ground ahead of it.
    const Pixel behind = At(frame, kLeftA, head - 3.0f, 16.0f);
    EXPECT_GT(behind[0], 150) << "trail behind its head";
    EXPECT_GT(behind[1], 150);
    EXPECT_LT(behind[2], 120);
    ExpectNear(At(frame, kLeftA, head + 4.0f, 16.0f), blue, 1, "ahead of the trail");
    // Layer 2 only: not in camera A.
    ExpectNear(At(frame, kLeftA, -8.0f, 2.0f), blue, 1, "hidden emitter in camera A");

    // Camera B (layer 2) sees the burst and the magenta square, nothing else.
    ExpectNear(At(frame, kLeftB, -8.0f, -16.0f), Pixel{255, 0, 0}, 1, "burst in camera B");
    ExpectNear(At(frame, kLeftB, -8.0f, 2.0f), Pixel{255, 0, 255}, 1, "layer-2 emitter in camera B");
    ExpectNear(At(frame, kLeftB, 8.0f, -16.0f), black, 1, "stream not in camera B");
    ExpectNear(At(frame, kLeftB, head - 3.0f, 16.0f), black, 1, "trail not in camera B");
}

TEST_F(ParticleDrawGL, APendingGLErrorIsLoggedOnceAndCleared) {
    ParticleSystem& particles = mpEngine->System<ParticleSystem>();
    for (int frame = 0; frame < 3; ++frame) {
        glBindBuffer(GLenum(0x1234), 0); // not a buffer target: GL_INVALID_ENUM
        particles.Update(0.1f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    glDrawArrays(GL_TRIANGLES, 0, -1); // GL_INVALID_VALUE
    particles.Update(0.1f);
    size_t enums = 0, values = 0;
    for (const std::string& line : gLog) {
        if (line.find("GL_INVALID_ENUM") != std::string::npos) ++enums;
        if (line.find("GL_INVALID_VALUE") != std::string::npos) ++values;
    }
    EXPECT_EQ(enums, 1u);
    EXPECT_EQ(values, 1u);
}

TEST_F(ParticleDrawGL, EmittersWithAContextMakeTheirObjectsAndEmptyOnesDrawNothing) {
    Emitter& emitter = MakeEmitter(0.0f, 0.0f, eObjFlag_Layer1, {255, 255, 255, 255}, 4.0f);
    EXPECT_TRUE(emitter.HasGLObjects());
    EXPECT_NE(emitter.GetShader(), nullptr);
    const Emitter copy(emitter);
    EXPECT_TRUE(copy.HasGLObjects());
    // Nothing alive: nothing uploaded, no draw, no error.
    MakeCamera(eObjFlag_Layer1, 0.0f);
    mpEngine->System<ParticleSystem>().Update(0.1f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(gLog.empty());
}
