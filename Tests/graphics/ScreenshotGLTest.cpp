// One frame drawn with the game's own data and read back: the unit quad with an
// asymmetric 4 x 4 picture through "Default Shader" must come out upright, and an
// untextured quad through "Error Shader" magenta. The frames are saved as PNG files
// in the test's output folder for a person to look at.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <filesystem>
#include <vector>

#include "foundation/Matrix4.h"
#include "graphics/MeshSystem.h"
#include "graphics/ShaderSystem.h"
#include "graphics/TextureSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

constexpr int kSize = 16;

class ScreenshotGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        mpEngine = std::make_unique<GraphicsTestEngine>(QUORVANE_SOURCE_DIR);
        ASSERT_TRUE(mpEngine->Shaders().LoadShaderList(ShaderSystem::kDefaultShaderList, false));
        ASSERT_EQ(mpEngine->Meshes().LoadMeshList(), 1u);
        // A small colour target of our own.
        glGenTextures(1, &mnColour);
        glBindTexture(GL_TEXTURE_2D, mnColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &mnFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mnFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mnColour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kSize, kSize);
    }
    void TearDown() override {
        if (!mGL.IsReady()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &mnFramebuffer);
        glDeleteTextures(1, &mnColour);
        mpEngine.reset();
    }

    // Draws the quad over the whole target with the shader (a camera that turns y
    // round, as the engine's projections do).
    void DrawQuad(Shader& shader, Texture* texture) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Math::Matrix4 model;
        model[0] = 2.0f;
        model[5] = 2.0f;
        shader.Bind();
        shader.UploadUniform("ModelMat", model);
        shader.UploadUniform("ViewMat", Math::Matrix4());
        Math::Matrix4 flipY;
        flipY[5] = -1.0f;
        shader.UploadUniform("ProjectMat", flipY);
        shader.UploadUniform("vColor", 1.0f, 1.0f, 1.0f, 1.0f);
        shader.UploadUniform("vUVBounds", 0.0f, 0.0f, 1.0f, 1.0f);
        if (texture) texture->Bind(0);
        Mesh* quad = mpEngine->Meshes().GetMesh("Quad");
        ASSERT_NE(quad, nullptr);
        glBindVertexArray(quad->GetVertexArray());
        glDrawElements(GL_TRIANGLES, GLsizei(quad->GetIndexCount()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(quad->GetIndexOffset()));
        glBindVertexArray(0);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // The frame, rows from the top, saved as <name>.png in the output folder.
    std::vector<uint8_t> ReadFrame(const char* name) {
        std::vector<uint8_t> bottomUp(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> topDown(bottomUp.size());
        for (int y = 0; y < kSize; ++y)
            std::copy_n(&bottomUp[size_t(kSize - 1 - y) * kSize * 4], kSize * 4, &topDown[size_t(y) * kSize * 4]);
        std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
        lodepng_encode32_file((std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png").c_str(), topDown.data(), kSize,
                              kSize);
        return topDown;
    }
    static Bytes At(const std::vector<uint8_t>& frame, int x, int y) {
        const uint8_t* p = &frame[(size_t(y) * kSize + size_t(x)) * 4];
        return Bytes(p, p + 4);
    }

    GLTestContext mGL{kSize, kSize};
    TempDir mDir;
    std::unique_ptr<GraphicsTestEngine> mpEngine;
    GLuint mnColour = 0;
    GLuint mnFramebuffer = 0;
};

} // namespace

TEST_F(ScreenshotGL, TexturedQuadThroughDefaultShaderLandsTurnedRoundInTheCameraSurface) {
    const std::string png = (mDir.Path() / "Quadrants.png").string();
    ASSERT_TRUE(WritePng(png, 4, 4, QuadrantPixels()));
    Texture* texture = mpEngine->Textures().LoadTexture(png.c_str());
    ASSERT_NE(texture, nullptr);
    Shader* shader = mpEngine->Shaders().GetShader("Default Shader");
    ASSERT_NE(shader, nullptr);
    DrawQuad(*shader, texture);
    const std::vector<uint8_t> frame = ReadFrame("DefaultShaderQuadrants");
    // The picture stands upright in the world (red top left, green top right); the
    // camera's projection turns y round into its surface, which the final composite
    // turns back. Read top row first, the surface holds the bottom of the picture
    // at its top, unmirrored.
    EXPECT_EQ(At(frame, 4, 4), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(At(frame, 12, 4), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(At(frame, 4, 12), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(At(frame, 12, 12), (Bytes{0, 255, 0, 255}));
    // The quad covers the whole target.
    EXPECT_EQ(At(frame, 0, 15), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(At(frame, 15, 0), (Bytes{255, 255, 255, 255}));
}

TEST_F(ScreenshotGL, UntexturedQuadThroughErrorShaderIsMagenta) {
    Shader* shader = mpEngine->Shaders().GetShader("Error Shader");
    ASSERT_NE(shader, nullptr);
    DrawQuad(*shader, nullptr);
    const std::vector<uint8_t> frame = ReadFrame("ErrorShaderMagenta");
    for (int y : {0, 7, 15})
        for (int x : {0, 8, 15}) EXPECT_EQ(At(frame, x, y), (Bytes{255, 0, 255, 255})) << x << "," << y;
}
