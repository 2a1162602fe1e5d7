// The hero's cost in a frame: one frame with its fixed step of the hero's test
// level (floor, one-way platform, dummy, cameras, interface stand-ins and the hero
// with its children), the hero standing where it landed, against the same level
// whose hero has no controller (so both scenes stay alike, no key is pressed).
// The difference is the controller's share: its bookkeeping and state update of
// every frame, the two ground rays of every fixed step, its messages. The two alternate over four rounds, so that both meet
// the machine's load alike; after the run the ratio of the best round of each is
// printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "game/support/HeroEngine.h"
#include "game/support/HeroLevel.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best seconds per frame of each kind over its rounds (0: none yet).
double& SecondsPerFrame(bool withController) {
    static double sWith = 0.0, sWithout = 0.0;
    return withController ? sWith : sWithout;
}
constexpr int kRounds = 4;

void BM_HeroLevelFrame(benchmark::State& state, bool withController) {
    QuorvaneTest::HeroEngine engine(QUORVANE_SOURCE_DIR);
    QuorvaneTest::HeroLevelOptions options;
    options.mbWithController = withController;
    QuorvaneTest::BuildHeroLevel(engine, options);
    engine.Frames(60); // settled on the floor
    uint64_t frame = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        if (frame % 50 == 0) {
            // The stand-ins' records and the log would only grow.
            QuorvaneTest::MessageLog::Clear();
            engine.LogLines().clear();
        }
        const auto start = Clock::now();
        engine.Frame();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++frame;
    }
    const double perFrame = seconds / double(frame ? frame : 1);
    double& best = SecondsPerFrame(withController);
    if (best == 0.0 || perFrame < best) best = perFrame;
    state.counters["us_per_frame"] = 1e6 * perFrame;
}

void RegisterRounds() {
    for (int round = 1; round <= kRounds; ++round) {
        for (const bool withController : {true, false}) {
            const std::string name = std::string("BM_HeroLevelFrame/") +
                                     (withController ? "WithController/" : "WithoutController/") +
                                     std::to_string(round);
            benchmark::RegisterBenchmark(name.c_str(), BM_HeroLevelFrame, withController)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.5);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterRounds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double with = SecondsPerFrame(true), without = SecondsPerFrame(false);
    if (with > 0.0 && without > 0.0)
        std::printf("\nhero level frame, best round: %.2f us with the controller, %.2f us without; ratio %.3f\n",
                    1e6 * with,
                    1e6 * without, with / without);
    return 0;
}
