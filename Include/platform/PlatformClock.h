// The engine's clocks: the steady clock in signed 64-bit nanoseconds built from the
// back end's monotonic counter, and the system clock in 100-ns ticks since 1970
// (for ids). Static; reads Platform::Get(), so the fake back end drives both.
#pragma once

#include <cstdint>

namespace Quorvane {

class PlatformClock {
public:
    // now = (counter / frequency) x 1e9 + ((counter mod frequency) x 1e9) / frequency,
    // in integers; the remainder product is taken in 128 bits so no frequency
    // overflows it. A frequency of 0 gives 0.
    static int64_t CounterToNanoseconds(uint64_t counter, uint64_t frequency);

    // Steady clock now, nanoseconds (arbitrary origin, never goes back).
    static int64_t NowNanoseconds();
    // Counter and rate of the installed back end (counts, counts per second).
    static uint64_t GetPerformanceCounter();
    static uint64_t GetPerformanceFrequency();
    // System clock now, 100-ns ticks since 1 January 1970 (UTC).
    static uint64_t SystemTime100ns();
    // Waits about that many nanoseconds on the installed back end.
    static void SleepNanoseconds(int64_t nanoseconds);
};

} // namespace Quorvane
