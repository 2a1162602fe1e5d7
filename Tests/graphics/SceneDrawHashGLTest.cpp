// The frame's drawing pinned by hashes: the window's pixels, the camera surfaces and
// the GL state that the next draw inherits (bound pipeline, textures, vertex array,
// viewport, framebuffer, and every active uniform's value in every stage program),
// read after the opaque pass and again before the buffer swap, over a few frames of
// three scenes. The hashes were taken from the drawing as it was before any work on
// its speed; a faster drawing must give the very same frames and state.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Framebuffer.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Shader.h"
#include "graphics/ShaderProgram.h"
#include "graphics/ShaderSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/DrawScenes.h"
#include "support/DrawingEngine.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) mnHash = (mnHash ^ bytes[i]) * 0x100000001B3ull;
    }
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof(T));
    }
    uint64_t Get() const { return mnHash; }

private:
    uint64_t mnHash = 0xCBF29CE484222325ull;
};

// GL object names are numbered by the driver: they enter the hash as the order in
// which the capture first met them, so that only the pattern of bindings counts.
class Names {
public:
    int32_t Of(GLint name) {
        if (name == 0) return 0;
        auto [it, inserted] = mNames.emplace(name, int32_t(mNames.size()) + 1);
        return it->second;
    }

private:
    std::map<GLint, int32_t> mNames;
};

class SceneDrawHashGL : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA);
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
        LoggerSystem::GetInstance()->SetOutput(nullptr);
    }
    void TearDown() override { mpEngine.reset(); }

    Scene& CurrentScene() { return mpEngine->Scenes().GetCurrentScene(); }

    // What the next draw would inherit.
    void CaptureState(Fnv& hash) {
        GLint value = 0;
        glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &value);
        hash.Value(mPipelines.Of(value));
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        hash.Value(mPrograms.Of(value));
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        hash.Value(active);
        for (GLint unit = 0; unit < 4; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
            hash.Value(mTextures.Of(value));
        }
        glActiveTexture(GLenum(active));
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
        hash.Value(mArrays.Of(value));
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
        hash.Value(mFramebuffers.Of(value));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        hash.Value(viewport);
        // Every active uniform of every stage program, in pool order.
        for (const Shader& shader : mpEngine->Engine().GetSubSystem<ShaderSystem>()->GetShaders()) {
            for (const ShaderProgram* program : shader.GetStagePrograms()) {
                const GLuint id = program->GetProgramID();
                GLint count = 0;
                glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
                for (GLint i = 0; i < count; ++i) {
                    char name[256] = {};
                    GLint size = 0;
                    GLenum type = 0;
                    glGetActiveUniform(id, GLuint(i), sizeof(name), nullptr, &size, &type, name);
                    const GLint location = glGetUniformLocation(id, name);
                    hash.Bytes(name, std::char_traits<char>::length(name));
                    hash.Value(type);
                    hash.Value(location);
                    if (location < 0) continue;
                    const bool integer = type == GL_INT || type == GL_BOOL || type == GL_UNSIGNED_INT ||
                                         type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_ARRAY;
                    if (integer) {
                        GLint values[16] = {};
                        glGetUniformiv(id, location, values);
                        hash.Value(values);
                    } else {
                        GLfloat values[16] = {};
                        glGetUniformfv(id, location, values);
                        hash.Value(values);
                    }
                }
            }
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    static void HashTarget(Fnv& hash, const Framebuffer* target) {
        if (!target) return;
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        const std::vector<uint8_t> pixels = DrawingEngine::ReadTarget(*target);
        hash.Bytes(pixels.data(), pixels.size());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    }

    static void BeforeSwap(void* user) {
        auto* self = static_cast<SceneDrawHashGL*>(user);
        self->CaptureState(self->mState);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::vector<uint8_t> pixels(size_t(viewport[2]) * size_t(viewport[3]) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        self->mWindow.Bytes(pixels.data(), pixels.size());
    }

    // Draws the frames; the hashes of the window, the camera surfaces and the state.
    void Draw(int frames) {
        GraphicsSystem& graphics = mpEngine->Graphics();
        for (int frame = 0; frame < frames; ++frame) {
            graphics.Update(0.15f);
            CaptureState(mState);
            graphics.SetPreSwapCallback(&BeforeSwap, this);
            graphics.PostUpdate();
            graphics.SetPreSwapCallback(nullptr, nullptr);
            CaptureState(mState);
            for (int id : {0, 1, 2}) HashTarget(mSurfaces, graphics.GetFramebuffer(id));
        }
    }

    void Report(const char* scene) {
        std::printf("%s: window %016llx surfaces %016llx state %016llx\n", scene,
                    static_cast<unsigned long long>(mWindow.Get()), static_cast<unsigned long long>(mSurfaces.Get()),
                    static_cast<unsigned long long>(mState.Get()));
    }

    std::unique_ptr<DrawingEngine> mpEngine;
    Fnv mWindow, mSurfaces, mState;
    Names mPipelines, mPrograms, mTextures, mArrays, mFramebuffers;
};

// The benchmark's field: 1000 white sprites at seven depths, one camera.
TEST_F(SceneDrawHashGL, ThousandSpritesOneCamera) {
    BuildSpriteField(CurrentScene(), mpEngine->Folder(), 1000, 1, "White.png");
    Draw(3);
    Report("field");
    EXPECT_EQ(mWindow.Get(), 0x80164e936f0713a5ull);
    EXPECT_EQ(mSurfaces.Get(), 0x5e70f3a82b778625ull);
    EXPECT_EQ(mState.Get(), 0x4b29129041541a74ull);
}

// Two cameras drawing the same objects into two surfaces, sprites of three textures
// with their own tints at many depths, some of them overlapping, some transparent,
// one with a missing texture (the error shader) and animated sheets.
TEST_F(SceneDrawHashGL, TwoCamerasTintsTexturesAndATransparentPass) {
    Scene& scene = CurrentScene();
    AddCamera(scene, 100, "Game Camera", 0x20, 0);
    AddCamera(scene, 101, "Second Camera", 0x20, 2, 150.0f, -90.0f);
    AddCamera(scene, 102, "UI Camera", 0x40, 1);
    const char* textures[] = {"White.png", "Quadrants.png", "White.png", "Strip.png", "Broken.png"};
    uint32_t seed = 12345u;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (uint32_t i = 0; i < 600; ++i) {
        const uint32_t kind = next(5);
        SpriteDesc d{"Sprite", next(9) == 0 ? 0x40u : 0x20u, float(next(1800)) - 900.0f, float(next(1000)) - 500.0f,
                     float(next(9)) - 4.0f, 20.0f + float(next(80)), 20.0f + float(next(80)), textures[kind],
                     {float(next(5)) / 4.0f, float(next(5)) / 4.0f, float(next(5)) / 4.0f, 1.0f}};
        d.mbTransparent = next(6) == 0;
        if (d.mbTransparent) d.mTint[3] = 0.5f;
        if (kind == 3) {
            d.mpSheets = "0,\"Cycle\",4,1,1,0,0,";
            d.mnSheets = 1;
        }
        AddSprite(scene, mpEngine->Folder(), 1000 + i, d);
    }
    Draw(4);
    Report("mixed");
    EXPECT_EQ(mWindow.Get(), 0xae852592f39f6bb6ull);
    EXPECT_EQ(mSurfaces.Get(), 0xa8d01eacc3b3b33eull);
    EXPECT_EQ(mState.Get(), 0xb461470b98e289b8ull);
}

// The screenshot scene of the drawing tests, saved and read back as a scene file.
TEST_F(SceneDrawHashGL, ScreenshotScene) {
    BuildScreenshotScene(CurrentScene(), mpEngine->Folder());
    const std::string path = (mpEngine->Folder().Path() / "Resource" / "Screenshot.qscene").string();
    ASSERT_TRUE(mpEngine->Scenes().SaveScene(path, "Screenshot"));
    mpEngine->LoadScene(path);
    Draw(3);
    Report("screenshot");
    EXPECT_EQ(mWindow.Get(), 0xfb40bf6983d97a36ull);
    EXPECT_EQ(mSurfaces.Get(), 0x81509fc3a62e56adull);
    EXPECT_EQ(mState.Get(), 0xbd8e1b5a70e130d5ull);
}

} // namespace
