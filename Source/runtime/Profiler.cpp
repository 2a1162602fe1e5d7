/*
 * Collects processor, memory and timing figures for the running program. Init logs the processor's
 * name and instruction set support, and Update takes a system sample once enough time has passed
 * since the last one. Other code adds to named counts and section times, which build up until
 * PostUpdate zeroes them, so they must be read before that call. GetInstance returns null while no
 * Profiler is registered.
 */
#include "runtime/Profiler.h"

#include <cstring>

#include "platform/PlatformClock.h"
#include "platform/PlatformSystemInfo.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

Profiler* gpProfiler = nullptr;

const char* Support(uint32_t reg, int bit) {
    return (reg >> bit) & 1u ? "Available" : "Not Supported";
}

} // namespace

Profiler::Profiler() {
    if (!gpProfiler)
        gpProfiler = this;
}

Profiler::~Profiler() {
    if (gpProfiler == this)
        gpProfiler = nullptr;
}

Profiler* Profiler::GetInstance() {
    return gpProfiler;
}

bool Profiler::Init() {
    uint32_t leaf0[4];
    PlatformSystemInfo::Cpuid(0, 0, leaf0);
    // Twelve vendor characters plus a terminator, which the zero fill supplies.
    char vendor[13] = {};
    std::memcpy(vendor + 0, &leaf0[1], 4); // EBX, EDX, ECX
    std::memcpy(vendor + 4, &leaf0[3], 4);
    std::memcpy(vendor + 8, &leaf0[2], 4);
    uint32_t leaf1[4] = {};
    // Leaf 0 returns the highest basic leaf in EAX. Without leaf 1 the array stays zero, so each
    // feature below reads as not supported.
    if (leaf0[0] >= 1)
        PlatformSystemInfo::Cpuid(1, 0, leaf1);
    const uint32_t ecx = leaf1[2];
    const uint32_t edx = leaf1[3];

    uint32_t extended[4];
    PlatformSystemInfo::Cpuid(0x80000000u, 0, extended);
    const uint32_t maxExtended = extended[0];
    // The brand string spans leaves 0x80000002 to 0x80000004, so it is read only when the
    // processor reports all three.
    if (maxExtended < 0x80000004u) {
        LoggerSystem::Log(eLogKind_System, "System: Using %s\n", vendor);
    } else {
        char brand[49] = {};
        for (uint32_t leaf = 0; leaf < 3; ++leaf) {
            uint32_t regs[4];
            PlatformSystemInfo::Cpuid(0x80000002u + leaf, 0, regs);
            std::memcpy(brand + leaf * 16, regs, 16);
        }
        LoggerSystem::Log(eLogKind_System, "System: Using %s, %s\n", vendor, brand);
    }
    LoggerSystem::Log(eLogKind_System, "System: SSE %s, SSE2 %s, SSE3 %s, SSE4.1 %s, SSE4.2 %s, FMA %s\n",
                      Support(edx, 25), Support(edx, 26), Support(ecx, 0), Support(ecx, 19), Support(ecx, 20),
                      Support(ecx, 12));
    return true;
}

void Profiler::Update(float /*dt*/) {
    const int64_t now = PlatformClock::NowNanoseconds();
    // The first call starts the clock, so the interval is measured from here rather than from the
    // field's initial value.
    if (!mbStarted) {
        mbStarted = true;
        mnLastSampleTime = now;
    }
    if (static_cast<float>(now - mnLastSampleTime) / 1e9f < kSampleInterval)
        return;
    mnLastSampleTime = now;
    Sample();
}

void Profiler::Sample() {
    ++mnSampleCount;
    PlatformSystemInfo::ProcessorTimes times;
    if (PlatformSystemInfo::GetProcessorTimes(times)) {
        // The kernel time includes the idle time, so idle is taken out first; otherwise it would
        // count twice in the sum.
        const uint64_t kernelOnly = times.mnKernel - times.mnIdle;
        mnIdleTicks = times.mnIdle - mnPreviousIdle;
        mnUserTicks = times.mnUser - mnPreviousUser;
        mnKernelTicks = kernelOnly - mnPreviousKernel;
        mnPreviousIdle = times.mnIdle;
        mnPreviousUser = times.mnUser;
        mnPreviousKernel = kernelOnly;
        // The factor turns ticks into percent: 150 idle, 30 user and 20 kernel ticks make 200, the
        // factor is 0.5, and the user share is 15 percent.
        const uint64_t sum = mnIdleTicks + mnUserTicks + mnKernelTicks;
        // No time passed on the counters: keep the factor rather than divide by 0.
        if (sum != 0)
            mfProcessorFactor = 100.0f / static_cast<float>(sum);
    }

    PlatformSystemInfo::MemoryStatus status;
    if (PlatformSystemInfo::GetMemoryStatus(status)) {
        mnAvailableMemory = status.mnAvailablePhysical >> 20;
        if (status.mnTotalPhysical != 0)
            mfMemoryLoad = (1.0f - static_cast<float>(status.mnAvailablePhysical) /
                                       static_cast<float>(status.mnTotalPhysical)) * 100.0f;
    }
    PlatformSystemInfo::ProcessMemory memory;
    if (PlatformSystemInfo::GetProcessMemory(memory)) {
        mnPageFaults = memory.mnPageFaultCount;
        mnWorkingSet = memory.mnWorkingSetSize >> 20;
        mnPageFileUse = memory.mnPagefileUsage >> 20;
    }
}

// Only the values go back to zero. The map entries stay, so names seen once remain known with a
// value of 0.
void Profiler::PostUpdate() {
    for (auto& [system, times] : mSectionTimes) {
        times.mnTotal = 0;
        for (auto& [section, microseconds] : times.mSections)
            microseconds = 0;
    }
    for (auto& [system, counts] : mCounts)
        for (auto& [name, count] : counts)
            count = 0;
}

void Profiler::RecordCount(const std::string& system, const std::string& name, uint64_t n) {
    mCounts[system][name] += n;
}

// Uses find rather than operator[], so asking for an unknown name returns 0 without adding an
// entry.
uint64_t Profiler::GetCount(const std::string& system, const std::string& name) const {
    const auto found = mCounts.find(system);
    if (found == mCounts.end())
        return 0;
    const auto entry = found->second.find(name);
    return entry == found->second.end() ? 0 : entry->second;
}

// The total grows by the same amount as the section, so it equals the sum of the sections. Nested
// timers of one system therefore add their shared time to the total twice.
void Profiler::RecordTime(const std::string& system, const std::string& section, uint64_t microseconds) {
    SystemTimes& times = mSectionTimes[system];
    times.mnTotal += microseconds;
    times.mSections[section] += microseconds;
}

uint64_t Profiler::GetSectionTime(const std::string& system, const std::string& section) const {
    const auto found = mSectionTimes.find(system);
    if (found == mSectionTimes.end())
        return 0;
    const auto entry = found->second.mSections.find(section);
    return entry == found->second.mSections.end() ? 0 : entry->second;
}

uint64_t Profiler::GetSystemTotal(const std::string& system) const {
    const auto found = mSectionTimes.find(system);
    return found == mSectionTimes.end() ? 0 : found->second.mnTotal;
}

} // namespace Quorvane
