// Text against the obvious alternative, in one run under Xvfb (llvmpipe):
//   - TextRenderer::SetText (layout, then positions, texture coordinates and indices
//     uploaded into its own mesh) of 10, 100 and 1000 characters, against a bare loop
//     laying the same quads (position and texture coordinate per corner) into one
//     std::vector and one glBufferData;
//   - FontSystem::GenerateFont of the game font (render, pack, write the .bmp and
//     .qmap, upload the atlas) against FreeType rendering the same 95 glyphs alone.
// glFinish ends every iteration that touches GL. The engine / baseline ratio of each
// pair is printed after the run.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/TextFixtures.h"
#include "graphics/TextRenderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "graphics/TextureSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"

namespace {

// Setup shared by the benchmarks here. When the context is not ready the constructor returns early
// and leaves mpEngine and mpFont null, so only mGL may be used then. mGL is declared first and so
// outlives the engine.
struct World {
    World() {
        if (!mGL.IsReady()) return;
        char pattern[] = "/tmp/quorvane-bench-XXXXXX";
        mStrFolder = mkdtemp(pattern);
        mStrFont = QuorvaneTest::CopyGameFont(mStrFolder).string();
        mpEngine = std::make_unique<QuorvaneTest::GraphicsTestEngine>(mStrFolder);
        Quorvane::LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
        mpFont = Fonts().LoadFont(mStrFont);
    }
    ~World() {
        // Members are destroyed only after this body, so the engine is reset by hand to be gone
        // before its folder is deleted.
        mpEngine.reset();
        if (!mStrFolder.empty()) std::filesystem::remove_all(mStrFolder);
    }
    Quorvane::FontSystem& Fonts() { return *mpEngine->Engine().GetSubSystem<Quorvane::FontSystem>(); }

    QuorvaneTest::GLTestContext mGL{64, 64};
    std::unique_ptr<QuorvaneTest::GraphicsTestEngine> mpEngine;
    std::string mStrFolder;
    std::string mStrFont;
    Quorvane::Font* mpFont = nullptr;
};

// Built on the first call, which Ready makes outside the timed loops. The library may enter a
// benchmark function several times to settle the iteration count, and the setup is still paid for
// once.
World& TheWorld() {
    static World sWorld;
    return sWorld;
}

// Comes first in each benchmark. On false the state is already marked as failed, and the caller
// must return before it touches the engine or the font.
bool Ready(benchmark::State& state) {
    if (TheWorld().mGL.IsReady()) return true;
    state.SkipWithError(TheWorld().mGL.GetProblem().c_str());
    return false;
}

// n characters of a heads-up text, a line break every 40.
std::string Text(int64_t n) {
    const std::string words = "Score 12480 Lives 3 Time 02:41 Gold ~ 977 ";
    std::string text;
    for (int64_t i = 0; i < n; ++i) {
        // The break is two characters, a backslash and an n, in place of one: n = 100 breaks at i
        // = 39 and 79 and gives 102 bytes.
        if (i % 40 == 39) {
            text += "\\n";
            continue;
        }
        text += words[size_t(i) % words.size()];
    }
    return text;
}

void BM_RegenMesh(benchmark::State& state) {
    if (!Ready(state)) return;
    Quorvane::TextRenderer text;
    text.SetHorizontalAlignment(1);
    text.SetFont(QuorvaneTest::kGameFontName);
    const std::string content = Text(state.range(0));
    for (auto _ : state) {
        text.SetText(content);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegenMesh)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BaselineQuadsIntoOneBuffer(benchmark::State& state) {
    if (!Ready(state)) return;
    const Quorvane::Font& font = *TheWorld().mpFont;
    const Quorvane::TextureAtlas& atlas = *font.GetAtlas();
    const std::string content = Text(state.range(0));
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float k = 1.0f / 70.0f;
    std::vector<float> corners;
    for (auto _ : state) {
        corners.clear();
        float x = 0.0f, y = -1.0f;
        for (size_t i = 0; i < content.size(); ++i) {
            // ++i here passes the backslash and the loop's own ++i the n. The first break takes y
            // from -1.0 to -2.1.
            if (content[i] == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
                x = 0.0f;
                y -= 1.1f;
                ++i;
                continue;
            }
            // A space (32) gives glyph 0, S (83) gives 51 and ~ (126) gives 94. Text must keep to
            // codes 32 to 126, as a lower one would wrap to a huge index.
            const size_t g = size_t(uint8_t(content[i]) - 32);
            const Quorvane::CharSpace& c = font.GetGlyphs()[g];
            const Quorvane::TextureAtlas::SubTexture& s = atlas.GetSection(g);
            // y is the baseline and grows upwards. Before scaling by k, a bearingY of 50 and a
            // height of 60 put the bottom edge 10 below it.
            const float l = x + float(c.bearingX) * k, t = y + float(c.bearingY) * k;
            const float r = l + float(c.width) * k, b = t - float(c.height) * k;
            // Top left, bottom left, bottom right, top right, five floats each: ten characters
            // make 200 floats, or 800 bytes. A space adds a quad too.
            corners.insert(corners.end(), {l, t, 0.0f, s.u0, s.v0, l, b, 0.0f, s.u0, s.v1, r, b, 0.0f, s.u1, s.v1,
                                           r, t, 0.0f, s.u1, s.v0});
            x += float(c.advance) * k;
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(), GL_STATIC_DRAW);
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineQuadsIntoOneBuffer)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GenerateFont(benchmark::State& state) {
    if (!Ready(state)) return;
    World& world = TheWorld();
    Quorvane::TextureSystem& textures = world.mpEngine->Textures();
    const OString path(world.mStrFont.c_str());
    for (auto _ : state) {
        Quorvane::Font font(OString("Bench.ttf"));
        world.Fonts().GenerateFont(path, &font);
        glFinish();
        if (font.GetGlyphs().size() != 95 || !font.GetAtlas()) {
            state.SkipWithError("the font did not generate");
            return;
        }
        // Only the texture is worth giving back; the atlas record is small.
        textures.RemoveTexture(font.GetAtlas()->GetTexture());
        // Keeps the atlas from pointing at the texture just removed. Without the removal each pass
        // would leave one more atlas texture in the engine.
        font.GetAtlas()->SetTexture(nullptr);
    }
}
BENCHMARK(BM_GenerateFont)->Unit(benchmark::kMillisecond);

void BM_BaselineFreeTypeRendersTheGlyphs(benchmark::State& state) {
    if (!Ready(state)) return;
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    for (auto _ : state) {
        FT_Face face = nullptr;
        // Opening the face is timed, since GenerateFont also starts from a path. A failure leaves
        // by break, not return, so that FT_Done_FreeType still runs.
        if (FT_New_Face(library, TheWorld().mStrFont.c_str(), 0, &face) != 0) {
            state.SkipWithError("FreeType cannot open the font");
            break;
        }
        FT_Set_Pixel_Sizes(face, 0, 140);
        uint64_t pixels = 0;
        // Both ends count: 126 - 32 + 1 = 95 glyphs, the number BM_GenerateFont checks for.
        for (FT_ULong c = 32; c <= 126; ++c) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0)
                pixels += face->glyph->bitmap.rows * face->glyph->bitmap.width;
        }
        benchmark::DoNotOptimize(pixels);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_BaselineFreeTypeRendersTheGlyphs)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Aggregates and failed runs are not stored, and a repeated benchmark keeps its last time.
    // Times are in each benchmark's own unit, so both halves of a pair must be registered with the
    // same Unit.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        const std::pair<std::string, std::string> pairs[] = {
            {"BM_RegenMesh/10", "BM_BaselineQuadsIntoOneBuffer/10"},
            {"BM_RegenMesh/100", "BM_BaselineQuadsIntoOneBuffer/100"},
            {"BM_RegenMesh/1000", "BM_BaselineQuadsIntoOneBuffer/1000"},
            {"BM_GenerateFont", "BM_BaselineFreeTypeRendersTheGlyphs"},
        };
        std::printf("\n%-22s %-40s %8s\n", "engine", "baseline", "ratio");
        for (const auto& [engine, baseline] : pairs) {
            const auto e = mTimes.find(engine), b = mTimes.find(baseline);
            // A benchmark that was filtered out, failed or is spelt differently in the table above
            // has no time, and its pair gets no row.
            if (e == mTimes.end() || b == mTimes.end() || b->second <= 0.0) continue;
            // 30 against 10 prints 3.00, so above 1 the engine is the slower.
            std::printf("%-22s %-40s %8.2f\n", engine.c_str(), baseline.c_str(), e->second / b->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; whatever is left ends the program before
    // anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatios();
    return 0;
}
