// Fuzz target of the system statistics readers: the input is split at its first
// two zero bytes into the texts of /proc/stat (also read as /proc/meminfo),
// /proc/self/status and /proc/self/stat. The readers end, and what they give holds
// together: kernel time includes idle time, available memory is at most the total,
// the load is a percentage, the peak working set is at least the current one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/PlatformSystemInfo.h"

using Quorvane::PlatformSystemInfo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const std::string_view stat = input.substr(0, first);
    const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
    const size_t second = rest.find('\0');
    const std::string_view status = rest.substr(0, second);
    const std::string_view processStat = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

    for (const long ticksPerSecond : {100L, 1L, 3L, 1000000L}) {
        PlatformSystemInfo::ProcessorTimes times;
        if (PlatformSystemInfo::ParseProcStat(stat, ticksPerSecond, times))
            QUORVANE_FUZZ_CHECK(times.mnKernel >= times.mnIdle);
    }
    PlatformSystemInfo::MemoryStatus memory;
    for (const std::string_view text : {stat, status}) {
        if (!PlatformSystemInfo::ParseMemInfo(text, memory)) continue;
        QUORVANE_FUZZ_CHECK(memory.mnAvailablePhysical <= memory.mnTotalPhysical);
        QUORVANE_FUZZ_CHECK(memory.mnTotalPageFile >= memory.mnTotalPhysical);
        QUORVANE_FUZZ_CHECK(memory.mnAvailablePageFile >= memory.mnAvailablePhysical);
        QUORVANE_FUZZ_CHECK(memory.mnMemoryLoad <= 100);
    }
    PlatformSystemInfo::ProcessMemory process;
    if (PlatformSystemInfo::ParseProcessStatus(status, processStat, process))
        QUORVANE_FUZZ_CHECK(process.mnPeakWorkingSetSize >= process.mnWorkingSetSize);
    return 0;
}
