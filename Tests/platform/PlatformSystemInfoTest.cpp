/*
 * Checks how Linux's /proc text and the CPUID instruction become processor, memory and process
 * figures. The parsers are fed fixed texts first, so that each sum, unit change and refusal can be
 * worked out by hand. The same figures are then read through the SDL back end, where just
 * relations between them can be tested, and through the fake, which hands back what it was given.
 * The last tests feed tick and kilobyte counts near the top of 64 bits, where results must stop at
 * the maximum.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fake/PlatformFake.h"
#include "platform/sdl/PlatformSdl.h"
#include "platform/PlatformSystemInfo.h"

using namespace Quorvane;

namespace {

// The total line is exactly twice the cpu0 line, so a parser that read the wrong one would give
// half of each figure.
constexpr const char* kProcStat =
    "cpu  1000 200 300 4000 500 60 70 80 90 0\n"
    "cpu0 500 100 150 2000 250 30 35 40 45 0\n"
    "intr 12345\n";

// MemFree, Buffers and Cached add up to 3600000 kB, not the 4000000 of MemAvailable, so the result
// shows which source was used.
constexpr const char* kMemInfo =
    "MemTotal:       16000000 kB\n"
    "MemFree:         2000000 kB\n"
    "MemAvailable:    4000000 kB\n"
    "Buffers:          100000 kB\n"
    "Cached:          1500000 kB\n"
    "SwapTotal:       2000000 kB\n"
    "SwapFree:        1500000 kB\n";

// The four sizes all differ, so a figure taken from the wrong line cannot pass unnoticed.
constexpr const char* kStatus =
    "Name:\tQuorvaneEngine\n"
    "VmPeak:\t 2000000 kB\n"
    "VmHWM:\t  300000 kB\n"
    "VmRSS:\t  250000 kB\n"
    "VmData:\t 1100000 kB\n";

// The command name holds a blank and a ')': fields count from the last ')'.
constexpr const char* kStat = "4242 (odd) name) S 1 4242 4242 0 -1 4194560 1500 0 25 0 10 5 0 0 20 0 1 0\n";

} // namespace

TEST(PlatformSystemInfo, ProcStatGivesGetSystemTimesShapedFigures) {
    PlatformSystemInfo::ProcessorTimes times;
    ASSERT_TRUE(PlatformSystemInfo::ParseProcStat(kProcStat, 100, times));
    // 100 ticks a second: one tick is 100 000 units of 100 ns.
    EXPECT_EQ(times.mnUser, (1000u + 200u) * 100000u);              // user + nice
    // Time spent waiting for a disk counts as idle: 4000 + 500 = 4500 ticks.
    EXPECT_EQ(times.mnIdle, (4000u + 500u) * 100000u);              // idle + iowait
    // As with the Windows call GetSystemTimes, kernel time includes idle time, so busy time is
    // kernel + user - idle. The guest field, 90, is left out because Linux already counts it
    // within user.
    EXPECT_EQ(times.mnKernel, (300u + 60u + 70u + 80u + 4500u) * 100000u); // busy kernel + idle
}

TEST(PlatformSystemInfo, ProcStatParsingRejectsDamagedText) {
    PlatformSystemInfo::ProcessorTimes times;
    // In order: no text, no fields, one field too few, a cpu0 line without the total line, and
    // fields that are not numbers.
    const char* damaged[] = {"", "cpu\n", "cpu  1 2 3\n", "intr 5\ncpu0 1 2 3 4\n", "cpu  x y z w\n"};
    for (const char* text : damaged) {
        EXPECT_FALSE(PlatformSystemInfo::ParseProcStat(text, 100, times)) << text;
    }
    // The tick rate is a divisor, so zero has to be refused.
    EXPECT_FALSE(PlatformSystemInfo::ParseProcStat(kProcStat, 0, times));
    // Old kernels list only four fields.
    EXPECT_TRUE(PlatformSystemInfo::ParseProcStat("cpu  1 2 3 4", 3, times));
    EXPECT_EQ(times.mnUser, 10000000u);                   // 3 ticks = 1 s
    // 4 ticks at 3 a second are 13333333.3 units, cut to a whole number. Rounding the length of
    // one tick first would give 4 * 3333333 = 13333332, so the scaling has to come before the
    // rounding.
    EXPECT_EQ(times.mnIdle, 13333333u);                   // 4 ticks
    EXPECT_EQ(times.mnKernel, 23333333u);                 // 7 ticks
}

TEST(PlatformSystemInfo, MemInfoGivesMemoryStatus) {
    PlatformSystemInfo::MemoryStatus status;
    ASSERT_TRUE(PlatformSystemInfo::ParseMemInfo(kMemInfo, status));
    EXPECT_EQ(status.mnTotalPhysical, 16000000ull * 1024);
    // Kilobytes here are units of 1024 bytes.
    EXPECT_EQ(status.mnAvailablePhysical, 4000000ull * 1024);
    // The page file figures cover memory and swap together: 16000000 + 2000000 kB in total, and
    // 4000000 + 1500000 kB available.
    EXPECT_EQ(status.mnTotalPageFile, 18000000ull * 1024);
    EXPECT_EQ(status.mnAvailablePageFile, 5500000ull * 1024);
    // The load is the share in use, in percent: (16000000 - 4000000) / 16000000 = 75.
    EXPECT_EQ(status.mnMemoryLoad, 75u);
}

TEST(PlatformSystemInfo, MemInfoWithoutMemAvailableEstimatesIt) {
    PlatformSystemInfo::MemoryStatus status;
    ASSERT_TRUE(PlatformSystemInfo::ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n",
                                                 status));
    // The estimate is free memory plus buffers and cache: 100 + 50 + 250 = 400 kB, which leaves 60
    // percent of 1000 kB in use.
    EXPECT_EQ(status.mnAvailablePhysical, 400u * 1024);
    EXPECT_EQ(status.mnMemoryLoad, 60u);
    EXPECT_FALSE(PlatformSystemInfo::ParseMemInfo("MemFree: 100 kB\n", status));
    // A total of zero would be the divisor of the load, so it is refused like a missing one.
    EXPECT_FALSE(PlatformSystemInfo::ParseMemInfo("MemTotal: 0 kB\n", status));
    // More available than total (a damaged text) is held to the total.
    ASSERT_TRUE(PlatformSystemInfo::ParseMemInfo("MemTotal: 10 kB\nMemAvailable: 20 kB\n", status));
    EXPECT_EQ(status.mnAvailablePhysical, 10u * 1024);
    // Without the limit, total minus available would go below zero and wrap in unsigned
    // arithmetic.
    EXPECT_EQ(status.mnMemoryLoad, 0u);
}

TEST(PlatformSystemInfo, ProcessStatusGivesWorkingSetAndFaults) {
    PlatformSystemInfo::ProcessMemory memory;
    ASSERT_TRUE(PlatformSystemInfo::ParseProcessStatus(kStatus, kStat, memory));
    EXPECT_EQ(memory.mnWorkingSetSize, 250000ull * 1024);
    EXPECT_EQ(memory.mnPeakWorkingSetSize, 300000ull * 1024);
    // This comes from VmData, not from the larger VmPeak.
    EXPECT_EQ(memory.mnPagefileUsage, 1100000ull * 1024);
    // Minor faults (1500) and major faults (25) are added; the children's counts beside them are
    // not part of the sum.
    EXPECT_EQ(memory.mnPageFaultCount, 1500u + 25u);
    // The resident size is required: without a VmRSS line the whole parse fails, even with a good
    // stat line.
    EXPECT_FALSE(PlatformSystemInfo::ParseProcessStatus("Name:\tx\n", kStat, memory));
    // A truncated stat line leaves the fault count at 0 but keeps the sizes.
    ASSERT_TRUE(PlatformSystemInfo::ParseProcessStatus(kStatus, "4242 (x", memory));
    // The same struct held 1525 after the first parse, so the parser has to clear the count and
    // not just leave it alone.
    EXPECT_EQ(memory.mnPageFaultCount, 0u);
}

TEST(PlatformSystemInfo, SdlBackendReadsThisMachine) {
    PlatformSdl sdl;
    PlatformSystemInfo::ProcessorTimes first;
    ASSERT_TRUE(sdl.GetProcessorTimes(first));
    // This holds on any machine because the idle time is contained in the kernel time.
    EXPECT_GE(first.mnKernel, first.mnIdle);
    EXPECT_GT(first.mnIdle + first.mnUser + first.mnKernel, 0u);
    PlatformSystemInfo::ProcessorTimes second;
    ASSERT_TRUE(sdl.GetProcessorTimes(second));
    // The counters run from the start of the system, so a later reading may be equal but not
    // smaller.
    EXPECT_GE(second.mnIdle, first.mnIdle);
    EXPECT_GE(second.mnUser, first.mnUser);

    PlatformSystemInfo::MemoryStatus status;
    ASSERT_TRUE(sdl.GetMemoryStatus(status));
    EXPECT_GT(status.mnTotalPhysical, 0u);
    EXPECT_LE(status.mnAvailablePhysical, status.mnTotalPhysical);
    EXPECT_LE(status.mnMemoryLoad, 100u);

    PlatformSystemInfo::ProcessMemory memory;
    ASSERT_TRUE(sdl.GetProcessMemory(memory));
    EXPECT_GT(memory.mnWorkingSetSize, 0u);
    EXPECT_GE(memory.mnPeakWorkingSetSize, memory.mnWorkingSetSize);
    EXPECT_GT(memory.mnPageFaultCount, 0u);
}

TEST(PlatformSystemInfo, FakeBackendReturnsTheFiguresItIsGiven) {
    PlatformFake fake;
    // The order of the members is idle, kernel, user.
    PlatformSystemInfo::ProcessorTimes times{10, 30, 20};
    fake.SetProcessorTimes(times);
    PlatformSystemInfo::ProcessorTimes read;
    // The static call goes to the fake without being handed it: making a PlatformFake is enough to
    // put it in charge.
    ASSERT_TRUE(PlatformSystemInfo::GetProcessorTimes(read));
    EXPECT_EQ(read.mnIdle, 10u);
    EXPECT_EQ(read.mnKernel, 30u);
    EXPECT_EQ(read.mnUser, 20u);
    PlatformSystemInfo::MemoryStatus status;
    ASSERT_TRUE(PlatformSystemInfo::GetMemoryStatus(status));
    // The fake has memory figures of its own, 8 GiB in total, until told otherwise.
    EXPECT_EQ(status.mnTotalPhysical, 8ull << 30);
    // One switch makes all three queries fail, so callers can be tested on a system that gives no
    // figures.
    fake.SetSystemFiguresAvailable(false);
    EXPECT_FALSE(PlatformSystemInfo::GetProcessorTimes(read));
    EXPECT_FALSE(PlatformSystemInfo::GetMemoryStatus(status));
    PlatformSystemInfo::ProcessMemory memory;
    EXPECT_FALSE(PlatformSystemInfo::GetProcessMemory(memory));
}

TEST(PlatformSystemInfo, CpuidGivesVendorAndBrand) {
    const std::string vendor = PlatformSystemInfo::GetCpuVendor();
    // CPUID leaf 0 returns the vendor as twelve characters in three registers.
    EXPECT_EQ(vendor.size(), 12u);
    uint32_t regs[4];
    PlatformSystemInfo::Cpuid(0, 0, regs);
    EXPECT_GE(regs[0], 1u);
    PlatformSystemInfo::Cpuid(1, 0, regs);
    // The registers are stored as EAX, EBX, ECX, EDX, so index 2 is ECX, whose bit 19 in leaf 1
    // reports SSE4.1.
    EXPECT_NE(regs[2] & (1u << 19), 0u) << "SSE4.1, which the math library needs";
    PlatformSystemInfo::Cpuid(0x80000000u, 0, regs);
    const std::string brand = PlatformSystemInfo::GetCpuBrand();
    // Leaf 0x80000000 returns the highest extended leaf. The brand takes three leaves of 16 bytes,
    // up to 0x80000004, hence the limit of 48 characters.
    if (regs[0] >= 0x80000004u) {
        EXPECT_FALSE(brand.empty());
        EXPECT_LE(brand.size(), 48u);
        EXPECT_NE(brand.front(), ' ');
        EXPECT_NE(brand.back(), ' ');
    } else {
        EXPECT_TRUE(brand.empty());
    }
    // Above the maximum standard leaf: all zero.
    PlatformSystemInfo::Cpuid(0x7FFFFFFFu, 0, regs);
    // Some processors answer a leaf above the maximum with data from another leaf, so Cpuid has to
    // check the range itself. The OR is zero just when all four registers are.
    EXPECT_EQ(regs[0] | regs[1] | regs[2] | regs[3], 0u);
}

namespace {

// A file that cannot be opened gives an empty string, which ParseProcStat refuses, so missing test
// data fails the test instead of passing quietly.
std::string PlatformData(const char* name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Tick counts past about 10^14 would wrap in 100-ns units (and in the sums), which
// can put the kernel time below the idle time it includes: every figure stops at
// the largest value instead.
TEST(PlatformSystemInfo, HugeTickCountsSaturateInsteadOfWrapping) {
    const uint64_t kMax = UINT64_MAX;
    struct Case {
        std::string mText;
        uint64_t mnUser, mnIdle, mnKernel;
    };
    // At 100 ticks a second a tick is 100000 units, so 2e14 ticks would be 2e19, above the 64-bit
    // limit of about 1.8e19. Other rows overflow in the sum of two fields, and the last is an
    // ordinary line that must stay exact.
    const Case cases[] = {
        {PlatformData("ProcFiles-tick-count-near-2to64-wraps-kernel-below-idle.txt"), 0, kMax, kMax},
        {"cpu  200000000000000 0 0 0\n", kMax, 0, 0},                           // 2e14 ticks
        {"cpu  18446744073709551615 18446744073709551615 0 1\n", kMax, 100000, 100000},
        {"cpu  0 0 18446744073709551615 1 0 18446744073709551615 0 0\n", 0, 100000, kMax},
        {"cpu  1 0 0 2\n", 100000, 200000, 200000},
    };
    for (const Case& c : cases) {
        PlatformSystemInfo::ProcessorTimes times;
        ASSERT_TRUE(PlatformSystemInfo::ParseProcStat(c.mText, 100, times)) << c.mText;
        EXPECT_EQ(times.mnUser, c.mnUser) << c.mText;
        EXPECT_EQ(times.mnIdle, c.mnIdle) << c.mText;
        EXPECT_EQ(times.mnKernel, c.mnKernel) << c.mText;
        // Code that subtracts idle from kernel relies on this order, and it has to survive
        // saturation.
        EXPECT_GE(times.mnKernel, times.mnIdle) << c.mText;
    }
}

TEST(PlatformSystemInfo, HugeMemoryFiguresSaturateInsteadOfWrapping) {
    PlatformSystemInfo::MemoryStatus status;
    ASSERT_TRUE(PlatformSystemInfo::ParseMemInfo("MemTotal: 18446744073709551615 kB\nMemAvailable: 1 kB\n"
                                                 "SwapTotal: 18446744073709551615 kB\nSwapFree: 5 kB\n",
                                                 status));
    EXPECT_EQ(status.mnTotalPhysical, UINT64_MAX);
    EXPECT_EQ(status.mnTotalPageFile, UINT64_MAX);
    // Saturation is applied per figure: the available sum, 1 + 5 = 6 kB, stays exact beside two
    // saturated totals.
    EXPECT_EQ(status.mnAvailablePageFile, 6u * 1024u);
    EXPECT_LE(status.mnMemoryLoad, 100u);
    PlatformSystemInfo::ProcessMemory memory;
    // VmRSS alone is enough for success, since the peak and data sizes are absent here. Both fault
    // fields hold the maximum, so adding them would wrap to a small number less than either.
    ASSERT_TRUE(PlatformSystemInfo::ParseProcessStatus(
        "VmRSS: 18446744073709551615 kB\n",
        "1 (a) S 1 1 1 0 -1 0 18446744073709551615 0 18446744073709551615 0\n", memory));
    EXPECT_EQ(memory.mnWorkingSetSize, UINT64_MAX);
    EXPECT_EQ(memory.mnPageFaultCount, UINT64_MAX);
}
