// Texture loading against the obvious alternative, in one run under Xvfb (llvmpipe):
//   - LoadTexture of a 1024 x 1024 PNG against lodepng_decode32_file and one
//     glTexImage2D of the same file;
//   - LoadTexture of a 1024 x 1024 DXT5 DDS with its 11 mip levels against reading
//     the file and one glCompressedTexImage2D per level.
// Each engine load is of a file not yet loaded (the texture is removed after it), so
// both sides decode and upload every time; glFinish ends every iteration. Read the
// ratio engine / baseline of each pair.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <lodepng.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "graphics/TextureSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/ImageFixtures.h"

namespace {

// A 1024 side halves down to 1 in 11 levels, the figure given to mnMipCount below, so the two must
// change together.
constexpr uint32_t kSide = 1024;

// Holds the GL context, the engine and the two image files for all four benchmarks. Without a
// context the constructor returns early, leaving mpEngine null and the paths empty, so callers
// check mGL.IsReady() before touching anything else.
struct World {
    World() {
        if (!mGL.IsReady()) return;
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/quorvane-bench-XXXXXX";
        mStrFolder = mkdtemp(pattern);
        std::filesystem::create_directories(mStrFolder + "/Resource");
        mpEngine = std::make_unique<QuorvaneTest::GraphicsTestEngine>(mStrFolder);
        Quorvane::LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
        // A picture that compresses like art does: smooth gradients with some noise.
        QuorvaneTest::Bytes rgba(size_t(kSide) * kSide * 4);
        uint32_t noise = 12345;
        for (uint32_t y = 0; y < kSide; ++y) {
            for (uint32_t x = 0; x < kSide; ++x) {
                // Unsigned overflow wraps by definition, so the sequence, and with it the picture,
                // is the same on every run.
                noise = noise * 1664525u + 1013904223u;
                uint8_t* p = &rgba[(size_t(y) * kSide + x) * 4];
                p[0] = uint8_t(x / 4);
                p[1] = uint8_t(y / 4);
                // The top three noise bits add 0 to 7. The cast wraps sums over 255: in the far
                // corner 2046 / 8 + 7 = 262 becomes 6.
                p[2] = uint8_t((x + y) / 8 + (noise >> 29));
                p[3] = 255;
            }
        }
        mStrPng = mStrFolder + "/Resource/Big.png";
        QuorvaneTest::WritePng(mStrPng, kSide, kSide, rgba);
        QuorvaneTest::DdsSpec spec;
        spec.mpFourCC = "DXT5";
        spec.mnWidth = spec.mnHeight = kSide;
        spec.mnMipCount = 11;
        spec.mnDataBytes = 0;
        // Each 4 x 4 block takes 16 bytes and partial blocks round up: side 1024 gives 256 * 256 *
        // 16 = 1048576 bytes, sides 2 and 1 still 16 each. All 11 levels sum to 1398128.
        for (uint32_t s = kSide; s; s /= 2) spec.mnDataBytes += uint64_t((s + 3) / 4) * ((s + 3) / 4) * 16;
        const QuorvaneTest::Bytes dds = QuorvaneTest::DdsBytes(spec);
        mStrDds = mStrFolder + "/Resource/Big.dds";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a benchmark opens it.
        std::ofstream(mStrDds, std::ios::binary).write(reinterpret_cast<const char*>(dds.data()), std::streamsize(dds.size()));
    }
    ~World() {
        // The engine goes while mGL still exists, since members are destroyed only after this
        // body.
        mpEngine.reset();
        if (!mStrFolder.empty()) std::filesystem::remove_all(mStrFolder);
    }

    QuorvaneTest::GLTestContext mGL{64, 64};
    std::unique_ptr<QuorvaneTest::GraphicsTestEngine> mpEngine;
    std::string mStrFolder;
    std::string mStrPng;
    std::string mStrDds;
};

// Built on the first call and shared from then on, so writing the images falls outside the timed
// loops.
World& TheWorld() {
    static World sWorld;
    return sWorld;
}

void EngineLoad(benchmark::State& state, const std::string& path) {
    World& world = TheWorld();
    if (!world.mGL.IsReady()) {
        state.SkipWithError(world.mGL.GetProblem().c_str());
        return;
    }
    Quorvane::TextureSystem& textures = world.mpEngine->Textures();
    for (auto _ : state) {
        Quorvane::Texture* texture = textures.LoadTexture(path.c_str());
        if (!texture) {
            state.SkipWithError("the texture did not load");
            // SkipWithError does not leave the loop by itself, so the return is needed, and it
            // keeps the null texture from RemoveTexture.
            return;
        }
        glFinish();
        // Removal is timed too, as glDeleteTextures is in the baselines.
        textures.RemoveTexture(texture);
    }
}

void BM_LoadTexturePng(benchmark::State& state) { EngineLoad(state, TheWorld().mStrPng); }
BENCHMARK(BM_LoadTexturePng)->Unit(benchmark::kMillisecond);

void BM_BaselinePngDecodeAndTexImage(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.mGL.IsReady()) {
        state.SkipWithError(world.mGL.GetProblem().c_str());
        return;
    }
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        unsigned w = 0, h = 0;
        lodepng_decode32_file(&pixels, &w, &h, world.mStrPng.c_str());
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glFinish();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &id);
        // lodepng's C interface allocates the pixels with malloc by default, hence free and not
        // delete.
        std::free(pixels);
    }
}
BENCHMARK(BM_BaselinePngDecodeAndTexImage)->Unit(benchmark::kMillisecond);

void BM_LoadTextureDdsDxt5Mips(benchmark::State& state) { EngineLoad(state, TheWorld().mStrDds); }
BENCHMARK(BM_LoadTextureDdsDxt5Mips)->Unit(benchmark::kMillisecond);

void BM_BaselineDdsReadAndCompressedTexImage(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.mGL.IsReady()) {
        state.SkipWithError(world.mGL.GetProblem().c_str());
        return;
    }
    for (auto _ : state) {
        // Opening at the end makes tellg return the file size; the seek to 0 must then come before
        // the read.
        std::ifstream in(world.mStrDds, std::ios::binary | std::ios::ate);
        std::vector<char> file(size_t(in.tellg()));
        in.seekg(0);
        in.read(file.data(), std::streamsize(file.size()));
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // The pixel data starts after the 4-byte DDS magic and the 124-byte header.
        const char* data = file.data() + 128;
        // Levels lie largest first without gaps, so data advances by each level's size, computed
        // as in World. The loop ends when side 1 halves to 0.
        for (GLint level = 0, s = kSide; s; ++level, s /= 2) {
            const GLsizei size = GLsizei(((s + 3) / 4) * ((s + 3) / 4) * 16);
            glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, s, s, 0, size, data);
            data += size;
        }
        glFinish();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &id);
    }
}
BENCHMARK(BM_BaselineDdsReadAndCompressedTexImage)->Unit(benchmark::kMillisecond);

} // namespace
