// The blur's output pinned bit for bit: a fixed picture written into the scene
// target's colour and glow attachments at 320x180, the blur and its merge run,
// and the blurred half-size target and the merged game image read back as floats
// and hashed. Any change to how the blur is computed (not to what it computes)
// must keep both hashes.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <memory>
#include <vector>

#include "graphics/Framebuffer.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PostProcessSystem.h"
#include "graphics/Texture.h"
#include "runtime/LoggerSystem.h"
#include "support/DrawingEngine.h"

using Quorvane::Framebuffer;
using QuorvaneTest::DrawingEngine;

namespace {

// FNV-1a, 64 bits.
uint64_t Hash(const std::vector<float>& values) {
    uint64_t hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
    for (size_t i = 0; i < values.size() * sizeof(float); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<float> ReadFloats(const Framebuffer& target) {
    std::vector<float> pixels(size_t(target.GetWidth()) * target.GetHeight() * 4);
    target.Bind();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(target.GetWidth()), GLsizei(target.GetHeight()), GL_RGBA, GL_FLOAT, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

// A picture with hard edges, thin lines, single bright texels and a gradient:
// what a blur's sampling would show a difference on.
void WritePictures(const Framebuffer& scene) {
    const uint32_t w = scene.GetWidth(), h = scene.GetHeight();
    std::vector<uint8_t> colour(size_t(w) * h * 4);
    std::vector<float> glow(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            colour[i * 4 + 0] = uint8_t(x * 255 / (w - 1));
            colour[i * 4 + 1] = uint8_t(y * 255 / (h - 1));
            colour[i * 4 + 2] = uint8_t(((x / 8) + (y / 8)) % 2 ? 200 : 40);
            colour[i * 4 + 3] = 255;
            const bool bBox = x >= 40 && x < 90 && y >= 30 && y < 70;
            const bool bLine = x == 150 || y == 120;
            const bool bSpark = (x % 37 == 5) && (y % 29 == 3);
            glow[i * 3 + 0] = bBox ? 1.0f : bSpark ? 4.0f : 0.0f;
            glow[i * 3 + 1] = bLine ? 0.75f : float(x) / float(w);
            glow[i * 3 + 2] = bSpark ? 2.5f : (bBox ? 0.5f : 0.0f);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.GetColourTexture(0)->GetTextureID());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    glBindTexture(GL_TEXTURE_2D, scene.GetColourTexture(2)->GetTextureID());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(w), GLsizei(h), GL_RGB, GL_FLOAT, glow.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

TEST(PostProcessGL, TheBlurOfAFixedPictureKeepsItsHashes) {
    DrawingEngine engine(QUORVANE_SOURCE_DIR, QUORVANE_TEST_DATA, 320, 180);
    if (!engine.IsDrawing()) GTEST_SKIP() << "no GL context";
    Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    Quorvane::PostProcessSystem* post = engine.Engine().GetSystem<Quorvane::PostProcessSystem>();
    ASSERT_NE(post, nullptr);
    // The frame's clears first, as the graphics system's Update makes them.
    engine.Graphics().Update(0.0f);
    const Framebuffer& scene = *engine.Graphics().GetFramebuffer(0);
    WritePictures(scene);
    post->ApplyBlur();
    glFinish();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const uint64_t nBlur = Hash(ReadFloats(*engine.Graphics().GetFramebuffer(4)));
    const uint64_t nMerged = Hash(ReadFloats(*engine.Graphics().GetFramebuffer(5)));
    EXPECT_EQ(nBlur, 0x378e506df5516aecull) << std::hex << nBlur;
    EXPECT_EQ(nMerged, 0x623127e4d470a18eull) << std::hex << nMerged;
}
