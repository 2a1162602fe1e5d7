// The game's shader list against the GL context: every shader the game and its
// scenes name links, with the uniforms its users set, and the health bar draws
// its three zones (read back from a small framebuffer, the frame kept as a PNG).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "graphics/Shader.h"
#include "graphics/ShaderProgram.h"
#include "graphics/ShaderSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/ImageFixtures.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

std::vector<std::string> gLog;
void Record(const std::string& text) { gLog.push_back(text); }

std::map<std::string, Gfx::eUniform_t> UniformTable(const Shader& shader) {
    std::map<std::string, Gfx::eUniform_t> table;
    for (const auto& [name, type] : shader.GetUniforms()) table[name.c_str()] = type;
    return table;
}

class GameShadersGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        gLog.clear();
        mpEngine = std::make_unique<GraphicsTestEngine>(QUORVANE_SOURCE_DIR);
        LoggerSystem::GetInstance()->SetOutput(&Record);
        ASSERT_TRUE(Shaders().LoadShaderList(ShaderSystem::kDefaultShaderList, false));
        ASSERT_TRUE(Shaders().LoadShaderList(ShaderSystem::kShaderList, true));
    }
    ShaderSystem& Shaders() { return mpEngine->Shaders(); }

    GLTestContext mGL{64, 64};
    std::unique_ptr<GraphicsTestEngine> mpEngine;
};

// A texture for DrawQuad: RGBA8 texels, rows from the top, and the cell of it the
// sprite shows (vUVBounds: u0, v0, u1, v1). mbBlendOverBackground: drawn as the
// scene draws, blended into a float target (which, unlike RGBA8, keeps an alpha
// above 1) cleared to maBackground.
struct QuadTexture {
    std::vector<uint8_t> maTexels;
    int mnWidth = 1;
    int mnHeight = 1;
    float maCell[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool mbBlendOverBackground = false;
    float maBackground[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Draws a full-viewport quad with the shader into a fresh RGBA8 framebuffer of
// width x height and gives its pixels, rows from the bottom. The unit-0 texture is
// by default one opaque white texel, so the shader's own colours show unchanged.
std::vector<uint8_t> DrawQuad(Shader& shader, int width, int height, const QuadTexture* pTexture = nullptr) {
    static const QuadTexture kWhite = [] {
        QuadTexture white;
        white.maTexels.assign(4, 255);
        return white;
    }();
    const QuadTexture& texture = pTexture ? *pTexture : kWhite;
    GLuint target = 0, white = 0, framebuffer = 0, vao = 0, buffers[2] = {0, 0};
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, texture.mbBlendOverBackground ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    glGenTextures(1, &white);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.mnWidth, texture.mnHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.maTexels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Two triangles over clip space; uv (0, 0) at the top left, as the engine's quad.
    const float positions[] = {-1, 1, 0, -1, -1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    const float uvs[] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(positions), positions, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(uvs), uvs, GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttrib3f(1, 0.0f, 0.0f, 1.0f);

    Math::Matrix4 identity;
    shader.UploadUniform("ModelMat", identity);
    shader.UploadUniform("ViewMat", identity);
    shader.UploadUniform("ProjectMat", identity);
    shader.UploadUniform("vUVBounds", texture.maCell[0], texture.maCell[1], texture.maCell[2], texture.maCell[3]);

    glUseProgram(0);
    glBindProgramPipeline(shader.GetPipelineID());
    if (texture.mbBlendOverBackground) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    glClearColor(texture.maBackground[0], texture.maBackground[1], texture.maBackground[2], texture.maBackground[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_BLEND);

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    glBindProgramPipeline(0);
    glBindVertexArray(0);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &target);
    return pixels;
}

// The pixel at (x, y) counted from the top left, as r, g, b, a.
std::vector<int> PixelAt(const std::vector<uint8_t>& pixels, int width, int height, int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void SaveFrame(const std::vector<uint8_t>& pixels, int width, int height, const std::string& name) {
    std::vector<uint8_t> topDown(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * width * 4], width * 4,
                    &topDown[static_cast<size_t>(y) * width * 4]);
    std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
    WritePng(std::string(QUORVANE_TEST_OUTPUT) + "/" + name, width, height, topDown);
}

} // namespace

TEST_F(GameShadersGL, EveryGameShaderLinksWithTheUniformsItsUsersSet) {
    using U = Gfx::eUniform_t;
    const U F = Gfx::eUniform_Float, V4 = Gfx::eUniform_Vec4, B = Gfx::eUniform_Bool;
    const struct {
        const char* mpName;
        std::map<std::string, U> mUniforms;
    } expected[] = {
        {"Health Bar", {{"fHealth", F}, {"fRedZone", F}, {"fWave", F}, {"vColor", V4}, {"vDmgCol", V4}}},
        {"Loading", {{"fRatio", F}, {"vColor", V4}}},
        {"Salamander Death", {{"SalamanderBloom", F}, {"vColor", V4}}},
        {"Environment Shear", {{"Intensity", F}, {"Time", F}, {"vColor", V4}}},
        {"Enemy Flash", {{"mbFlash", B}, {"mfWidth", F}, {"mfHeight", F}, {"vColor", V4}}},
        {"Prop Shake", {{"Intensity", F}, {"Time", F}, {"ShakeQuadBloom", F}, {"VineShearBloom", F}, {"vColor", V4}}},
        {"Checkpoint Ring", {{"fRatio", F}, {"vColor", V4}}},
        {"Radial Fade", {{"vOverrideUVBounds", V4}, {"fRatio", F}, {"RadialFadeBloom", F}, {"mbFlash", B}, {"vColor", V4}}},
    };
    for (const auto& e : expected) {
        Shader* shader = Shaders().GetShader(e.mpName);
        ASSERT_NE(shader, nullptr) << e.mpName;
        EXPECT_EQ(shader->GetStageMask(), 3u) << e.mpName;
        for (const ShaderProgram* program : shader->GetStagePrograms()) {
            EXPECT_TRUE(program->IsLinked()) << e.mpName << " " << program->GetName().c_str();
            EXPECT_TRUE(program->IsFromList()) << e.mpName;
        }
        shader->CompileUniforms();
        std::map<std::string, U> uniforms = UniformTable(*shader);
        // Every sprite material takes the engine's placement and cell uniforms too.
        for (const char* engineUniform : {"vUVBounds"}) EXPECT_EQ(uniforms.erase(engineUniform), 1u) << e.mpName;
        EXPECT_EQ(uniforms, e.mUniforms) << e.mpName;
        ASSERT_EQ(shader->GetSamplers().size(), 1u) << e.mpName;
        EXPECT_STREQ(shader->GetSamplers()[0].first.c_str(), "texDiffuse") << e.mpName;
        EXPECT_EQ(shader->GetSamplers()[0].second, 0u) << e.mpName;
        glValidateProgramPipeline(shader->GetPipelineID());
        GLint valid = 0;
        glGetProgramPipelineiv(shader->GetPipelineID(), GL_VALIDATE_STATUS, &valid);
        EXPECT_EQ(valid, GL_TRUE) << e.mpName;
    }
    // The game's list adds shaders and leaves the engine's as they were.
    EXPECT_EQ(Shaders().GetShaders().size(), 9u + std::size(expected));
    ASSERT_NE(Shaders().GetShader("Default Shader"), nullptr);
    EXPECT_FALSE(Shaders().GetShader("Default Shader")->GetStagePrograms()[0]->IsFromList());
    EXPECT_TRUE(gLog.empty()) << gLog.front();
}

TEST_F(GameShadersGL, HealthBarDrawsHealthThenDamageThenNothingAndKeepsTheAlpha) {
    Shader* bar = Shaders().GetShader("Health Bar");
    ASSERT_NE(bar, nullptr);
    constexpr int kWidth = 40, kHeight = 4;
    struct Case {
        float mfHealth, mfRedZone;
        // Expected colour at x = 5, 25 and 35 (pixel centres at 0.1375, 0.6375, 0.8875).
        std::vector<int> mLeft, mMiddle, mRight;
    };
    const std::vector<int> health = {255, 0, 0, 255}, damage = {0, 0, 255, 128}, clear = {0, 0, 0, 0};
    const Case cases[] = {
        {0.5f, 0.75f, health, damage, clear},
        {1.1f, 1.1f, health, health, health}, // a full bar
        {0.0f, 0.7f, damage, damage, clear},
        {0.5f, 0.5f, health, clear, clear}, // nothing draining
        {0.0f, 1.1f, damage, damage, damage},
    };
    bar->UploadUniform("vColor", 1.0f, 0.0f, 0.0f, 1.0f);
    bar->UploadUniform("vDmgCol", 0.0f, 0.0f, 1.0f, 0.5f);
    bar->UploadUniform("fWave", 1.0f); // the shimmer's zero at the bar's start
    for (const Case& c : cases) {
        bar->UploadUniform("fHealth", c.mfHealth);
        bar->UploadUniform("fRedZone", c.mfRedZone);
        const std::vector<uint8_t> pixels = DrawQuad(*bar, kWidth, kHeight);
        auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
            for (size_t i = 0; i < 4; ++i)
                if (std::abs(got[i] - want[i]) > 30) return false;
            return true;
        };
        const std::string label = std::to_string(c.mfHealth) + " / " + std::to_string(c.mfRedZone);
        EXPECT_TRUE(near(PixelAt(pixels, kWidth, kHeight, 5, 2), c.mLeft)) << label;
        EXPECT_TRUE(near(PixelAt(pixels, kWidth, kHeight, 25, 2), c.mMiddle)) << label;
        EXPECT_TRUE(near(PixelAt(pixels, kWidth, kHeight, 35, 2), c.mRight)) << label;
        if (c.mfHealth == 0.5f && c.mfRedZone == 0.75f) SaveFrame(pixels, kWidth, kHeight, "HealthBar.png");
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameShadersGL, RadialFadeKeepsTheMiddleLongestAndClearsEverythingAtTheEnd) {
    Shader* fade = Shaders().GetShader("Radial Fade");
    ASSERT_NE(fade, nullptr);
    fade->UploadUniform("vColor", 0.5f, 0.5f, 0.5f, 1.0f);
    fade->UploadUniform("vOverrideUVBounds", 0.0f, 0.0f, 0.0f, 0.0f);
    fade->UploadUniform("RadialFadeBloom", 1.0f);
    fade->UploadUniform("mbFlash", 0.0f);
    constexpr int kSize = 16;
    fade->UploadUniform("fRatio", 0.0f);
    std::vector<uint8_t> pixels = DrawQuad(*fade, kSize, kSize);
    EXPECT_GT(PixelAt(pixels, kSize, kSize, 8, 8)[3], 250);
    EXPECT_GT(PixelAt(pixels, kSize, kSize, 1, 1)[3], 200);
    fade->UploadUniform("fRatio", 0.5f);
    pixels = DrawQuad(*fade, kSize, kSize);
    EXPECT_GT(PixelAt(pixels, kSize, kSize, 8, 8)[3], 250);
    EXPECT_EQ(PixelAt(pixels, kSize, kSize, 0, 0)[3], 0);
    fade->UploadUniform("mbFlash", 1.0f);
    pixels = DrawQuad(*fade, kSize, kSize);
    EXPECT_GT(PixelAt(pixels, kSize, kSize, 8, 8)[0], 250); // white while flashing
    fade->UploadUniform("fRatio", 1.0f);
    pixels = DrawQuad(*fade, kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(PixelAt(pixels, kSize, kSize, x, y)[3], 0) << x << " " << y;
}

// At rest the worm's fight sets the whole texture (0, 0, 1, 1) as the fade's frame:
// the sprite still shows its own cell, not every cell of its sheet squeezed in.
TEST_F(GameShadersGL, RadialFadeAtRestShowsTheSpritesOwnCell) {
    Shader* fade = Shaders().GetShader("Radial Fade");
    ASSERT_NE(fade, nullptr);
    fade->UploadUniform("vColor", 1.0f, 1.0f, 1.0f, 1.0f);
    fade->UploadUniform("fRatio", 0.0f);
    fade->UploadUniform("RadialFadeBloom", 1.0f);
    fade->UploadUniform("mbFlash", 0.0f);
    // Two cells side by side: red on the left, green on the right; the sprite shows the right one.
    QuadTexture sheet;
    sheet.maTexels = {255, 0, 0, 255, 0, 255, 0, 255};
    sheet.mnWidth = 2;
    sheet.maCell[0] = 0.5f;
    constexpr int kSize = 16;
    for (const float bounds : {0.0f, 1.0f}) {
        fade->UploadUniform("vOverrideUVBounds", 0.0f, 0.0f, bounds, bounds);
        const std::vector<uint8_t> pixels = DrawQuad(*fade, kSize, kSize, &sheet);
        for (const int x : {2, 8, 13}) {
            const std::vector<int> p = PixelAt(pixels, kSize, kSize, x, 8);
            EXPECT_LT(p[0], 10) << "override " << bounds << " at x " << x;
            EXPECT_GT(p[1], 245) << "override " << bounds << " at x " << x;
        }
    }
    // A frame rectangle of its own still holds the picture: the left cell here.
    fade->UploadUniform("vOverrideUVBounds", 0.0f, 0.0f, 0.5f, 1.0f);
    const std::vector<uint8_t> held = DrawQuad(*fade, kSize, kSize, &sheet);
    EXPECT_GT(PixelAt(held, kSize, kSize, 8, 8)[0], 245);
    EXPECT_LT(PixelAt(held, kSize, kSize, 8, 8)[1], 10);
}

// The falling pillar stores its tint's alpha as 255: the prop shader takes it as
// opaque, not as a blend weight that would blow the prop out to white.
TEST_F(GameShadersGL, PropShakeTakesAnAlphaAboveOneAsOpaque) {
    Shader* shake = Shaders().GetShader("Prop Shake");
    ASSERT_NE(shake, nullptr);
    for (const char* name : {"Intensity", "Time", "ShakeQuadBloom", "VineShearBloom"}) shake->UploadUniform(name, 0.0f);
    shake->UploadUniform("vColor", 1.0f, 1.0f, 1.0f, 255.0f);
    // A grey prop over a darker ground: weighted by 255 it would come out white.
    QuadTexture grey;
    grey.maTexels = {128, 120, 112, 255};
    grey.mbBlendOverBackground = true;
    for (float& c : grey.maBackground) c = 0.25f;
    constexpr int kSize = 8;
    const std::vector<uint8_t> pixels = DrawQuad(*shake, kSize, kSize, &grey);
    const std::vector<int> p = PixelAt(pixels, kSize, kSize, 4, 4);
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_NEAR(p[1], 120, 3);
    EXPECT_NEAR(p[2], 112, 3);
}
