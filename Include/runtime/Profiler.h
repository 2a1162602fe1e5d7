// Engine system 17: reports the processor at start-up through the logger, samples
// processor and memory figures every 0.0625 s, and sums the microseconds that the
// systems spend in named sections during one frame, and the systems' named
// counters of that frame (both cleared in PostUpdate).
// Owned by EngineCore; ScopedTimer records into the profiler that exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/Systems.h"

namespace Quorvane {

class Profiler : public Systems {
public:
    // One system's recorded time in the current frame, microseconds.
    struct SystemTimes {
        std::map<std::string, uint64_t> mSections;
        uint64_t mnTotal = 0;
    };

    // Seconds between two samples of the figures.
    static constexpr float kSampleInterval = 0.0625f;

    // The first profiler made becomes the one GetInstance returns until destroyed.
    Profiler();
    ~Profiler() override;

    // The profiler that records section times; null when none exists.
    static Profiler* GetInstance();

    // Logs the processor vendor, brand and SIMD support (kind 8). Returns true.
    bool Init() override;
    // Samples the figures when 0.0625 s have passed since the last sample; the
    // first call only starts the interval. dt is not used.
    void Update(float dt) override;
    // Sets every recorded time to 0; the entries stay.
    void PostUpdate() override;
    void Shutdown() override {}

    // Adds microseconds to (system, section) and to the system's total.
    void RecordTime(const std::string& system, const std::string& section, uint64_t microseconds);

    // Adds n to the counter (system, name) of the current frame: how often
    // something a system wants seen happened (pairs the collision system lost).
    void RecordCount(const std::string& system, const std::string& name, uint64_t n);
    // 0 when nothing was counted under the names in the current frame.
    uint64_t GetCount(const std::string& system, const std::string& name) const;

    const std::map<std::string, SystemTimes>& GetSectionTimes() const { return mSectionTimes; }
    // 0 when nothing was recorded under the names.
    uint64_t GetSectionTime(const std::string& system, const std::string& section) const;
    uint64_t GetSystemTotal(const std::string& system) const;

    // Figures of the last sample. Ticks are 100-ns units since the sample before;
    // multiplying ticks by the processor factor gives a percentage.
    float GetProcessorFactor() const { return mfProcessorFactor; }
    uint64_t GetIdleTicks() const { return mnIdleTicks; }
    uint64_t GetUserTicks() const { return mnUserTicks; }
    uint64_t GetKernelTicks() const { return mnKernelTicks; }
    float GetMemoryLoad() const { return mfMemoryLoad; }         // percent of physical memory in use
    uint64_t GetPageFaults() const { return mnPageFaults; }
    uint64_t GetPageFileUse() const { return mnPageFileUse; }     // MiB
    uint64_t GetWorkingSet() const { return mnWorkingSet; }       // MiB
    uint64_t GetAvailableMemory() const { return mnAvailableMemory; } // MiB
    // How many samples have been taken.
    uint64_t GetSampleCount() const { return mnSampleCount; }

private:
    void Sample();

    float mfProcessorFactor = 1.0f;
    uint64_t mnIdleTicks = 0;
    uint64_t mnUserTicks = 0;
    uint64_t mnKernelTicks = 0;
    float mfMemoryLoad = 100.0f;
    uint64_t mnPageFaults = 0;
    uint64_t mnPageFileUse = 0;
    uint64_t mnWorkingSet = 0;
    uint64_t mnAvailableMemory = 0;
    std::map<std::string, SystemTimes> mSectionTimes;
    // system -> counter name -> count in the current frame.
    std::map<std::string, std::map<std::string, uint64_t>> mCounts;

    // Sample state: steady-clock time of the last sample (ns) and the counters of
    // the previous sample (100-ns units, kernel without idle).
    bool mbStarted = false;
    int64_t mnLastSampleTime = 0;
    uint64_t mnPreviousIdle = 0;
    uint64_t mnPreviousUser = 0;
    uint64_t mnPreviousKernel = 0;
    uint64_t mnSampleCount = 0;
};

} // namespace Quorvane
