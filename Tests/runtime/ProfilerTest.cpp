/*
 * Checks that the profiler samples processor and memory figures at a limited rate, adds up section
 * times per system until PostUpdate, and reports the processor through the logger. Where time or
 * system figures matter, a PlatformFake declared before the profiler supplies them, so the clock
 * moves by exact steps. The first Update takes no sample, so a test needs an Update, a clock
 * advance and another Update to see one.
 */
#include "runtime/Profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/PlatformFake.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"

using Quorvane::Profiler;

namespace {

std::vector<std::string> gLines;

void Capture(const std::string& text) {
    gLines.push_back(text);
}

TEST(Profiler, SamplesOnEveryFourthUpdateAt16Milliseconds) {
    Quorvane::PlatformFake fake;
    Profiler profiler;
    std::vector<int> sampledAt;
    for (int call = 0; call < 13; ++call) {
        const uint64_t before = profiler.GetSampleCount();
        profiler.Update(0.016f);
        if (profiler.GetSampleCount() != before)
            sampledAt.push_back(call);
        // The clock moves after the update, so call n runs at n x 16 ms: call 3 sees 48 ms and
        // takes no sample, call 4 sees 64 ms and does.
        fake.AdvanceNanoseconds(16000000);
    }
    // The first call only starts the interval; 4 x 16 ms is the first to reach 62.5 ms.
    EXPECT_EQ(sampledAt, (std::vector<int>{4, 8, 12}));
}

TEST(Profiler, SampleTakesProcessorAndMemoryFigures) {
    Quorvane::PlatformFake fake;
    Profiler profiler;
    fake.SetProcessorTimes({/*idle*/ 1000, /*kernel*/ 1500, /*user*/ 300});
    fake.SetMemoryStatus({0, 8ull << 30, 2ull << 30, 0, 0});
    Quorvane::PlatformSystemInfo::ProcessMemory memory;
    memory.mnPageFaultCount = 77;
    memory.mnWorkingSetSize = 300ull << 20;
    memory.mnPagefileUsage = 120ull << 20;
    fake.SetProcessMemory(memory);
    profiler.Update(0.0f);
    // Exactly 62.5 ms is enough. Update gets 0.0f here and still samples, so the interval follows
    // the platform clock, not the argument.
    fake.AdvanceNanoseconds(62500000);
    profiler.Update(0.0f);
    ASSERT_EQ(profiler.GetSampleCount(), 1u);
    EXPECT_EQ(profiler.GetIdleTicks(), 1000u);
    EXPECT_EQ(profiler.GetKernelTicks(), 500u); // kernel without idle
    EXPECT_EQ(profiler.GetUserTicks(), 300u);
    // The factor turns ticks into percent: 100 / (1000 idle + 500 kernel + 300 user).
    EXPECT_FLOAT_EQ(profiler.GetProcessorFactor(), 100.0f / 1800.0f);
    // Computed from the sizes: (8 - 2) / 8 of the memory is in use.
    EXPECT_FLOAT_EQ(profiler.GetMemoryLoad(), 75.0f);
    EXPECT_EQ(profiler.GetAvailableMemory(), 2048u);
    EXPECT_EQ(profiler.GetPageFaults(), 77u);
    EXPECT_EQ(profiler.GetWorkingSet(), 300u);
    EXPECT_EQ(profiler.GetPageFileUse(), 120u);

    // The next sample measures from the previous counters; failing processor
    // figures keep the previous ones while memory still refreshes.
    fake.SetProcessorTimes({1100, 1700, 400});
    fake.AdvanceNanoseconds(62500000);
    profiler.Update(0.0f);
    EXPECT_EQ(profiler.GetIdleTicks(), 100u);
    // The kernel counter rose by 1700 - 1500 = 200, of which 100 were idle.
    EXPECT_EQ(profiler.GetKernelTicks(), 100u);
    EXPECT_EQ(profiler.GetUserTicks(), 100u);
    fake.SetSystemFiguresAvailable(false);
    fake.AdvanceNanoseconds(62500000);
    profiler.Update(0.0f);
    EXPECT_EQ(profiler.GetSampleCount(), 3u);
    EXPECT_EQ(profiler.GetIdleTicks(), 100u);
}

TEST(Profiler, SectionRecordedTwiceShowsTheSumUntilPostUpdate) {
    Profiler profiler;
    profiler.RecordTime("Physics System", "Fixed Update", 120);
    profiler.RecordTime("Physics System", "Fixed Update", 30);
    profiler.RecordTime("Physics System", "PreFixed Update", 50);
    profiler.RecordTime("Graphics System", "Update", 7);
    EXPECT_EQ(profiler.GetSectionTime("Physics System", "Fixed Update"), 150u);
    EXPECT_EQ(profiler.GetSystemTotal("Physics System"), 200u);
    EXPECT_EQ(profiler.GetSystemTotal("Graphics System"), 7u);
    profiler.PostUpdate();
    EXPECT_EQ(profiler.GetSectionTime("Physics System", "Fixed Update"), 0u);
    EXPECT_EQ(profiler.GetSystemTotal("Physics System"), 0u);
    // PostUpdate sets the times to 0 but keeps the system and section entries.
    ASSERT_EQ(profiler.GetSectionTimes().size(), 2u);
    EXPECT_EQ(profiler.GetSectionTimes().at("Physics System").mSections.size(), 2u);
}

TEST(Profiler, ScopedTimerRecordsWholeMicrosecondsIntoTheProfiler) {
    Quorvane::PlatformFake fake;
    Profiler profiler;
    ASSERT_EQ(Profiler::GetInstance(), &profiler);
    {
        Quorvane::ScopedTimer timer("Particle System", "Draw");
        // 2500.999 microseconds: the fraction is dropped, as rounding would give 2501.
        fake.AdvanceNanoseconds(2500999);
    }
    EXPECT_EQ(profiler.GetSectionTime("Particle System", "Draw"), 2500u);
}

TEST(Profiler, InitReportsTheProcessorThroughTheLogger) {
    // Must be alive before Init runs, so that the profiler's lines reach this logger and its
    // Capture output.
    Quorvane::LoggerSystem logger;
    logger.SetOutput(&Capture);
    gLines.clear();
    Profiler profiler;
    EXPECT_TRUE(profiler.Init());
    ASSERT_EQ(gLines.size(), 2u);
    EXPECT_EQ(gLines[0].rfind("System: Using ", 0), 0u);
    // The prefix stops after SSE3, so the test passes whether or not the machine has it.
    EXPECT_EQ(gLines[1].rfind("System: SSE Available, SSE2 Available, SSE3 ", 0), 0u) << gLines[1];
    EXPECT_EQ(gLines[1].back(), '\n');
}

} // namespace
