// The hero's cost in a frame: one frame with its fixed step of the hero's test
// level (floor, one-way platform, dummy, cameras, interface stand-ins and the hero
// with its children), with the hero's controller running back and forth under
// scripted keys, against the same level whose hero has no controller. The
// difference is the controller's share: its states, the two ground rays of every
// fixed step, its messages. After the run the ratio of the two is printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/PlatformVirtualKey.h"
#include "support/HeroEngine.h"
#include "support/HeroLevel.h"

namespace {

using Clock = std::chrono::steady_clock;

double& SecondsPerFrame(bool withController) {
    static double sWith = 0.0, sWithout = 0.0;
    return withController ? sWith : sWithout;
}

void BM_HeroLevelFrame(benchmark::State& state, bool withController) {
    QuorvaneTest::HeroEngine engine(QUORVANE_SOURCE_DIR);
    QuorvaneTest::HeroLevelOptions options;
    options.mbWithController = withController;
    QuorvaneTest::BuildHeroLevel(engine, options);
    engine.Frames(60); // settled on the floor
    uint64_t frame = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // Run right for a second, then left for a second, and so on.
        if (frame % 50 == 0) {
            // The stand-ins' records and the log would only grow.
            QuorvaneTest::MessageLog::Clear();
            QuorvaneTest::HeroEngine::LogLines().clear();
            const bool right = (frame / 50) % 2 == 0;
            engine.KeyUp(right ? Quorvane::eVirtualKey_Left : Quorvane::eVirtualKey_Right);
            engine.KeyDown(right ? Quorvane::eVirtualKey_Right : Quorvane::eVirtualKey_Left);
        }
        const auto start = Clock::now();
        engine.Frame();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++frame;
    }
    SecondsPerFrame(withController) = seconds / double(frame ? frame : 1);
    state.counters["us_per_frame"] = 1e6 * SecondsPerFrame(withController);
}

BENCHMARK_CAPTURE(BM_HeroLevelFrame, WithController, true)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_HeroLevelFrame, WithoutController, false)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double with = SecondsPerFrame(true), without = SecondsPerFrame(false);
    if (with > 0.0 && without > 0.0)
        std::printf("\nhero level frame: %.2f us with the controller, %.2f us without; ratio %.3f\n", 1e6 * with,
                    1e6 * without, with / without);
    return 0;
}
