// A whole frame of the game as it ships: the game's own engine on the SDL back end
// under Xvfb (Mesa's llvmpipe when there is no GPU), with the committed
// Settings.quor (window, render targets and every other block as the player gets
// them; only the frames are fixed at 1/60 s, so the game moves the same way on
// every run and nothing waits for the wall clock), the repository's Resource/
// tree, and a level loaded as a level change loads it, with the spawn the level
// table writes. Each frame is the engine's own loop turn (messages, fixed steps,
// Update, PostUpdate with the blur, the composite and the swap) and a glFinish, so
// the driver's queued work counts in the frame that made it.
//
// Baseline in the same engine: the frame of the empty scene the engine starts
// with (the same clears, blur passes, composite and swap, nothing drawn). Reported:
//   frames/s      real frames a second of the level
//   x_empty       the level's frame time over the empty frame's
//   empty_ms      the empty frame, milliseconds
//   cpu_cores     processor time of the whole process (the driver's threads
//                 included) over real time
// The "/1920x1080" cases run the same frames at the window and render targets
// the game shipped with before (1920 x 1080 both; the blur targets are held to
// 160 x 90 there too, as now), for comparison. BM_EmptyFramePart times the
// empty frame's parts alone: the clears (the graphics system's Update), the blur
// with its merge, and the composite with the swap.
//
//   SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" build/Bench/FrameBench
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/GameStartup.h"
#include "game/level/ChangeLevel.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PostProcessSystem.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const char* const kLevels[] = {"ForestFinal", "Town", "Cave", "BossBattle"};
constexpr int kWarmUpFrames = 60;
constexpr int kEmptyFrames = 30;

std::string ReadText(const fs::path& path) {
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

// The values of one block of the settings text, as written.
std::string BlockValues(const std::string& text, const std::string& name) {
    const std::string start = "[START_" + name + "]\n";
    const size_t at = text.find(start);
    const size_t end = text.find("\n[END_" + name + "]", at);
    if (at == std::string::npos || end == std::string::npos) return std::string();
    return text.substr(at + start.size(), end - at - start.size());
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The game's engine in a folder of its own, started as ExecuteGame starts it.
class ShippedEngine {
public:
    // oldSize: the window and the render targets at 1920 x 1080, as before.
    explicit ShippedEngine(bool oldSize) {
        const fs::path root = mDir.Path();
        fs::create_directory_symlink(fs::path(QUORVANE_SOURCE_DIR) / "Resource", root / "Resource");
        std::string settings = ReadText(fs::path(QUORVANE_SOURCE_DIR) / "Settings.quor");
        // Fixed-frame flag on; the rest of the time block as committed.
        std::string time = BlockValues(settings, "TimeSystem");
        if (!time.empty()) time[0] = '1';
        ReplaceBlock(settings, "TimeSystem", time);
        if (oldSize) {
            ReplaceBlock(settings, "WindowManager", "0,113967104,262400,1920,1080,");
            ReplaceBlock(settings, "GraphicsSystem", "4,-1,0,0.958,0,1,0,0.1,0,0,0,0,0,1920,1080,");
        }
        std::ofstream(root / "Settings.quor", std::ios::binary) << settings;

        mPrevious = fs::current_path();
        fs::current_path(root);
        mpEngine = std::make_unique<Quorvane::EngineCore>(nullptr);
        mpEngine->SetStartup(Quorvane::GetGameStartup());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        mpEngine->PreInit();
        QuorvaneTest::KeepLoadedLibraries();
        mpEngine->LoadSettings();
        mpEngine->Init();
        mpEngine->PostInit();
    }
    ~ShippedEngine() {
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
        std::error_code error;
        fs::current_path(mPrevious, error);
    }
    ShippedEngine(const ShippedEngine&) = delete;
    ShippedEngine& operator=(const ShippedEngine&) = delete;

    bool IsDrawing() const { return Quorvane::GraphicsSystem::HasContext(); }
    Quorvane::EngineCore& Engine() { return *mpEngine; }

    void Frame() {
        mpEngine->RunFrame();
        glFinish();
    }

    // Asks for the level as a level change does, with the spawn the level table
    // writes for it, and runs the frame of the change; false when it is not running then.
    bool LoadLevel(const std::string& scene) {
        Quorvane::DataSheet* sheet = mpEngine->GetSystem<Quorvane::DatabaseSystem>()->GetAppDataSheet();
        if (sheet && sheet->OpenSheet()) {
            for (int id = 0; id < Quorvane::ChangeLevel::kLevelCount; ++id) {
                const Quorvane::ChangeLevel::Level* level = Quorvane::ChangeLevel::GetLevel(id);
                if (level && level->mbWritesSpawn && scene + ".qscene" == level->mpScene) {
                    sheet->SetElement<float>(OString("SpawnPositionX"), level->mfSpawnX);
                    sheet->SetElement<float>(OString("SpawnPositionY"), level->mfSpawnY);
                }
            }
            sheet->CloseSheet(true);
        }
        Quorvane::SceneSystem& scenes = *mpEngine->GetSystem<Quorvane::SceneSystem>();
        scenes.LoadScene((scene + ".qscene").c_str());
        Frame();
        const OString running = scenes.GetCurrentSceneName();
        return running.length() && scene == running.c_str();
    }

private:
    // The back end keeps the user's data folder: inside the bench's own.
    QuorvaneTest::TempDir mUserData;
    QuorvaneTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mUserData.Path().string()};
    QuorvaneTest::TempDir mDir;
    fs::path mPrevious;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
};

void BM_LevelFrame(benchmark::State& state, const char* level, bool oldSize) {
    ShippedEngine engine(oldSize);
    if (!engine.IsDrawing()) return state.SkipWithError("no GL context");

    // The empty frame first, in the same engine at the same settings.
    for (int i = 0; i < kEmptyFrames / 3; ++i) engine.Frame();
    const auto emptyStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kEmptyFrames; ++i) engine.Frame();
    const double fEmpty =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - emptyStart).count() / kEmptyFrames;

    if (!engine.LoadLevel(level)) return state.SkipWithError("the level did not load");
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame();

    const double fCpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame();
    const double fReal = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fCpu = ProcessCpuSeconds() - fCpuStart;
    const double fFrame = fReal / double(state.iterations());

    state.counters["frames/s"] = benchmark::Counter(1.0 / fFrame);
    state.counters["x_empty"] = benchmark::Counter(fFrame / fEmpty);
    state.counters["empty_ms"] = benchmark::Counter(fEmpty * 1e3);
    state.counters["cpu_cores"] = benchmark::Counter(fCpu / fReal);
}

// The parts of an empty frame, each alone and finished: the clears of the six
// targets, the blur with its merge, the composite into the window with the swap.
enum ePart { ePart_Clears, ePart_Blur, ePart_Composite };

void BM_EmptyFramePart(benchmark::State& state, ePart part, bool oldSize) {
    ShippedEngine engine(oldSize);
    if (!engine.IsDrawing()) return state.SkipWithError("no GL context");
    Quorvane::GraphicsSystem& graphics = *engine.Engine().GetSystem<Quorvane::GraphicsSystem>();
    Quorvane::PostProcessSystem* post = engine.Engine().GetSystem<Quorvane::PostProcessSystem>();
    for (int i = 0; i < 10; ++i) engine.Frame();
    for (auto _ : state) {
        switch (part) {
        case ePart_Clears: graphics.Update(1.0f / 60.0f); break;
        case ePart_Blur:
            if (post) post->ApplyBlur();
            break;
        case ePart_Composite: graphics.DrawFinalStage(); break;
        }
        glFinish();
    }
}

void RegisterAll() {
    const char* const partNames[] = {"clears", "blur", "composite"};
    for (const bool oldSize : {false, true})
        for (int part = 0; part < 3; ++part) {
            const std::string name = std::string("BM_EmptyFramePart/") + partNames[part] +
                                     (oldSize ? "/1920x1080" : "/shipped");
            benchmark::RegisterBenchmark(name.c_str(), &BM_EmptyFramePart, ePart(part), oldSize)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1.0);
        }
    for (const bool oldSize : {false, true})
        for (const char* level : kLevels) {
            const std::string name = std::string("BM_LevelFrame/") + level + (oldSize ? "/1920x1080" : "/shipped");
            benchmark::RegisterBenchmark(name.c_str(), &BM_LevelFrame, level, oldSize)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(oldSize ? 2.0 : 3.0);
        }
}

const int gnRegistered = (RegisterAll(), 0);

} // namespace
