/*
 * Passes clock reads and sleeps to the Platform singleton, and turns raw counter ticks into
 * nanoseconds.
 */
#include "platform/PlatformClock.h"

#include "platform/Platform.h"

namespace Quorvane {

int64_t PlatformClock::CounterToNanoseconds(uint64_t counter, uint64_t frequency) {
    if (frequency == 0) {
        return 0;
    }
    // Whole seconds are split off because counter x 1e9 would overflow 64 bits after about 18.4
    // billion ticks. 25000001 ticks at 10 MHz give 2 seconds and 5000001 ticks left, which add
    // 500000100 ns, so 2500000100 in total.
    const uint64_t whole = counter / frequency;
    const uint64_t remainder = counter % frequency;
    // remainder x 1e9 passes 2^64 for rates above about 18 GHz; 128 bits always hold it.
    const unsigned __int128 part = static_cast<unsigned __int128>(remainder) * 1000000000u / frequency;
    return static_cast<int64_t>(whole * 1000000000ull + static_cast<uint64_t>(part));
}

int64_t PlatformClock::NowNanoseconds() {
    Platform& platform = Platform::Get();
    return CounterToNanoseconds(platform.GetPerformanceCounter(), platform.GetPerformanceFrequency());
}

uint64_t PlatformClock::GetPerformanceCounter() {
    return Platform::Get().GetPerformanceCounter();
}

uint64_t PlatformClock::GetPerformanceFrequency() {
    return Platform::Get().GetPerformanceFrequency();
}

uint64_t PlatformClock::SystemTime100ns() {
    return Platform::Get().GetSystemTime100ns();
}

void PlatformClock::SleepNanoseconds(int64_t nanoseconds) {
    Platform::Get().SleepNanoseconds(nanoseconds);
}

} // namespace Quorvane
