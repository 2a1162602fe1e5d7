#include "platform/PlatformSystemInfo.h"

#include <cpuid.h>

#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/Platform.h"

namespace Quorvane {

namespace {

// The figures come from the kernel's text: sums and products stop at the largest
// value instead of wrapping (a wrapped total would, for one, put the kernel time
// below the idle time it includes).
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

uint64_t SaturatingMultiply(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

// Reads the next unsigned decimal number after skipping blanks; false at the end
// of the line or on anything else.
bool NextNumber(std::string_view& text, uint64_t& value) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first) {
        return false;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

std::string_view LineStartingWith(std::string_view text, std::string_view key) {
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        if (line.substr(0, key.size()) == key) {
            return line.substr(key.size());
        }
        position = end + 1;
    }
    return {};
}

// "Key:   1234 kB" in bytes; false when the key is missing or has no number.
bool KilobyteValue(std::string_view text, std::string_view key, uint64_t& bytes) {
    std::string_view rest = LineStartingWith(text, key);
    uint64_t kilobytes = 0;
    if (rest.empty() || !NextNumber(rest, kilobytes)) {
        return false;
    }
    bytes = SaturatingMultiply(kilobytes, 1024u);
    return true;
}

// Above about 1.8e12 ticks per 100-ns step the whole seconds overflow: saturated.
uint64_t TicksTo100ns(uint64_t ticks, uint64_t ticksPerSecond) {
    const uint64_t whole = SaturatingMultiply(ticks / ticksPerSecond, 10000000u);
    // The remainder is below ticksPerSecond, so this product overflows only for a
    // rate above 1.8e12 ticks per second.
    const uint64_t part = SaturatingMultiply(ticks % ticksPerSecond, 10000000u) / ticksPerSecond;
    return SaturatingAdd(whole, part);
}

} // namespace

bool PlatformSystemInfo::GetProcessorTimes(ProcessorTimes& times) {
    return Platform::Get().GetProcessorTimes(times);
}

bool PlatformSystemInfo::GetMemoryStatus(MemoryStatus& status) {
    return Platform::Get().GetMemoryStatus(status);
}

bool PlatformSystemInfo::GetProcessMemory(ProcessMemory& memory) {
    return Platform::Get().GetProcessMemory(memory);
}

bool PlatformSystemInfo::ParseProcStat(std::string_view text, long ticksPerSecond, ProcessorTimes& times) {
    if (ticksPerSecond <= 0) {
        return false;
    }
    // The aggregate line is "cpu " followed by user nice system idle iowait irq
    // softirq steal guest guest_nice; guest time is already inside user time.
    std::string_view rest = LineStartingWith(text, "cpu ");
    uint64_t fields[8] = {};
    int count = 0;
    while (count < 8 && NextNumber(rest, fields[count])) {
        ++count;
    }
    if (count < 4) {
        return false;
    }
    const uint64_t tps = static_cast<uint64_t>(ticksPerSecond);
    const uint64_t user = SaturatingAdd(fields[0], fields[1]);
    const uint64_t idle = SaturatingAdd(fields[3], fields[4]);
    const uint64_t kernelBusy = SaturatingAdd(SaturatingAdd(fields[2], fields[5]), SaturatingAdd(fields[6], fields[7]));
    times.mnUser = TicksTo100ns(user, tps);
    times.mnIdle = TicksTo100ns(idle, tps);
    times.mnKernel = TicksTo100ns(SaturatingAdd(kernelBusy, idle), tps);
    return true;
}

bool PlatformSystemInfo::ParseMemInfo(std::string_view text, MemoryStatus& status) {
    uint64_t total = 0;
    if (!KilobyteValue(text, "MemTotal:", total) || total == 0) {
        return false;
    }
    uint64_t available = 0;
    if (!KilobyteValue(text, "MemAvailable:", available)) {
        // Kernels before 3.14 lack MemAvailable; free plus page cache comes close.
        uint64_t memFree = 0;
        uint64_t buffers = 0;
        uint64_t cached = 0;
        KilobyteValue(text, "MemFree:", memFree);
        KilobyteValue(text, "Buffers:", buffers);
        KilobyteValue(text, "Cached:", cached);
        available = SaturatingAdd(SaturatingAdd(memFree, buffers), cached);
    }
    if (available > total) {
        available = total;
    }
    uint64_t swapTotal = 0;
    uint64_t swapFree = 0;
    KilobyteValue(text, "SwapTotal:", swapTotal);
    KilobyteValue(text, "SwapFree:", swapFree);
    if (swapFree > swapTotal) {
        swapFree = swapTotal;
    }
    status.mnTotalPhysical = total;
    status.mnAvailablePhysical = available;
    status.mnTotalPageFile = SaturatingAdd(total, swapTotal);
    status.mnAvailablePageFile = SaturatingAdd(available, swapFree);
    // In 128-bit: (total - available) * 100 passes 2^64 for totals above 1.8e17 bytes.
    status.mnMemoryLoad = static_cast<uint32_t>(static_cast<unsigned __int128>(total - available) * 100u / total);
    return true;
}

bool PlatformSystemInfo::ParseProcessStatus(std::string_view statusText, std::string_view statText,
                                            ProcessMemory& memory) {
    uint64_t resident = 0;
    if (!KilobyteValue(statusText, "VmRSS:", resident)) {
        return false;
    }
    uint64_t peak = resident;
    uint64_t data = 0;
    KilobyteValue(statusText, "VmHWM:", peak);
    KilobyteValue(statusText, "VmData:", data);

    // The command name in parentheses may hold blanks and ')', so the fields start
    // after the last ')': state ppid pgrp session tty tpgid flags minflt cminflt majflt.
    uint64_t faults = 0;
    const size_t close = statText.rfind(')');
    if (close != std::string_view::npos) {
        std::string_view rest = statText.substr(close + 1);
        size_t index = 0;
        size_t position = 0;
        while (position < rest.size() && index <= 9) {
            while (position < rest.size() && rest[position] == ' ') {
                ++position;
            }
            size_t end = rest.find(' ', position);
            if (end == std::string_view::npos) {
                end = rest.size();
            }
            if (index == 7 || index == 9) {
                uint64_t value = 0;
                std::from_chars(rest.data() + position, rest.data() + end, value);
                faults = SaturatingAdd(faults, value);
            }
            position = end;
            ++index;
        }
    }
    memory.mnWorkingSetSize = resident;
    memory.mnPeakWorkingSetSize = peak < resident ? resident : peak;
    memory.mnPagefileUsage = data;
    memory.mnPageFaultCount = faults;
    return true;
}

void PlatformSystemInfo::Cpuid(uint32_t leaf, uint32_t subLeaf, uint32_t (&registers)[4]) {
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    // Checks the leaf against the maximum of its range and gives 0 above it.
    if (!__get_cpuid_count(leaf, subLeaf, &a, &b, &c, &d)) {
        a = b = c = d = 0;
    }
    registers[0] = a;
    registers[1] = b;
    registers[2] = c;
    registers[3] = d;
}

std::string PlatformSystemInfo::GetCpuVendor() {
    uint32_t regs[4];
    Cpuid(0, 0, regs);
    char vendor[13] = {};
    std::memcpy(vendor + 0, &regs[1], 4); // EBX
    std::memcpy(vendor + 4, &regs[3], 4); // EDX
    std::memcpy(vendor + 8, &regs[2], 4); // ECX
    return vendor;
}

std::string PlatformSystemInfo::GetCpuBrand() {
    uint32_t regs[4];
    Cpuid(0x80000000u, 0, regs);
    if (regs[0] < 0x80000004u) {
        return {};
    }
    char brand[49] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        Cpuid(0x80000002u + i, 0, regs);
        std::memcpy(brand + i * 16, regs, 16);
    }
    std::string text(brand);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace Quorvane
