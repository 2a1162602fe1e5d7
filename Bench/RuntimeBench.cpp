// The cost of one frame of the engine loop when the systems have nothing to do:
// the game's nineteen systems on the fake platform, nineteen empty systems (the
// loop's own overhead: clock, messages, fixed steps, four phase walks), and the
// obvious alternative, a bare loop of the same virtual calls over a std::vector.
// Each frame the fake clock moves on by 1/60 s, so five of six frames take a step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TimeSystem.h"

namespace {

constexpr int64_t kFrame = 16666667; // ns

class EmptySystem : public Quorvane::Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

void MakeEmptySystems(AutoArray<Quorvane::Systems*>& systems, void*) {
    systems.push_back(new Quorvane::TimeSystem());
    for (uint32_t i = 1; i < Quorvane::EngineCore::kSystemCount; ++i) systems.push_back(new EmptySystem());
}

void Quiet(const std::string&) {}

void RunEngineFrames(benchmark::State& state, Quorvane::EngineCore::SystemFactory factory) {
    Quorvane::PlatformFake platform;
    auto engine = std::make_unique<Quorvane::EngineCore>(factory);
    Quorvane::LoggerSystem::GetInstance()->SetOutput(&Quiet);
    engine->PreInit();
    engine->LoadSettings(std::string("/nonexistent/Settings.quor"));
    engine->Init();
    engine->PostInit();
    for (auto _ : state) {
        platform.AdvanceNanoseconds(kFrame);
        engine->RunFrame();
    }
    engine->Shutdown();
}

void BM_FrameOfTheGamesNineteenSystems(benchmark::State& state) { RunEngineFrames(state, nullptr); }
BENCHMARK(BM_FrameOfTheGamesNineteenSystems);

void BM_FrameOfNineteenEmptySystems(benchmark::State& state) { RunEngineFrames(state, &MakeEmptySystems); }
BENCHMARK(BM_FrameOfNineteenEmptySystems);

// The same phases as a frame with a step, as plain loops over a vector.
void BM_BareVirtualLoopOverNineteenSystems(benchmark::State& state) {
    std::vector<std::unique_ptr<Quorvane::Systems>> owned;
    std::vector<Quorvane::Systems*> systems;
    for (uint32_t i = 0; i < Quorvane::EngineCore::kSystemCount; ++i) {
        owned.emplace_back(new EmptySystem());
        systems.push_back(owned.back().get());
    }
    uint64_t frame = 0;
    for (auto _ : state) {
        // Five of six frames take one step, as in the engine runs above.
        if (++frame % 6 != 0) {
            for (Quorvane::Systems* system : systems) system->PreFixedUpdate(0.02f);
            for (Quorvane::Systems* system : systems) system->FixedUpdate(0.02f);
        }
        for (Quorvane::Systems* system : systems) system->Update(1.0f / 60.0f);
        for (Quorvane::Systems* system : systems) system->PostUpdate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareVirtualLoopOverNineteenSystems);

} // namespace
