// Processor and memory figures as the profiler expects them (shaped like
// kernel32's GetSystemTimes, GlobalMemoryStatusEx and the process memory counters),
// plus the CPUID instruction. The getters ask the installed Platform back end; the
// parsers of /proc text are public so they can be tested on fixed samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvane {

class PlatformSystemInfo {
public:
    // Totals over all processors since boot, in 100-ns units. Kernel time includes
    // idle time, as GetSystemTimes reports it.
    struct ProcessorTimes {
        uint64_t mnIdle = 0;
        uint64_t mnKernel = 0;
        uint64_t mnUser = 0;
    };
    // Bytes, except the load (percent of physical memory in use, 0..100).
    struct MemoryStatus {
        uint32_t mnMemoryLoad = 0;
        uint64_t mnTotalPhysical = 0;
        uint64_t mnAvailablePhysical = 0;
        uint64_t mnTotalPageFile = 0;     // physical plus swap, as Windows counts the commit limit
        uint64_t mnAvailablePageFile = 0;
    };
    // This process. Sizes in bytes.
    struct ProcessMemory {
        uint64_t mnPageFaultCount = 0;    // minor plus major faults
        uint64_t mnWorkingSetSize = 0;    // resident set
        uint64_t mnPeakWorkingSetSize = 0;
        uint64_t mnPagefileUsage = 0;     // private committed memory (data segment)
    };

    // Through Platform::Get(); false when the figures cannot be read.
    static bool GetProcessorTimes(ProcessorTimes& times);
    static bool GetMemoryStatus(MemoryStatus& status);
    static bool GetProcessMemory(ProcessMemory& memory);

    // /proc/stat: its first "cpu" line; ticksPerSecond is sysconf(_SC_CLK_TCK).
    static bool ParseProcStat(std::string_view text, long ticksPerSecond, ProcessorTimes& times);
    // /proc/meminfo.
    static bool ParseMemInfo(std::string_view text, MemoryStatus& status);
    // /proc/self/status (VmRSS, VmHWM, VmData) and /proc/self/stat (fault counts).
    static bool ParseProcessStatus(std::string_view statusText, std::string_view statText,
                                   ProcessMemory& memory);

    // CPUID: registers EAX, EBX, ECX, EDX of the given leaf and sub-leaf (all 0 on a
    // processor without the instruction or for a leaf above the maximum).
    static void Cpuid(uint32_t leaf, uint32_t subLeaf, uint32_t (&registers)[4]);
    // The twelve-character vendor text (leaf 0) and the processor brand (leaves
    // 0x80000002..4, leading blanks removed; empty when the processor has none).
    static std::string GetCpuVendor();
    static std::string GetCpuBrand();
};

} // namespace Quorvane
