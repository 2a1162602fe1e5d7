#include "runtime/GUIDGenerator.h"

#include "platform/PlatformClock.h"

namespace Quorvane {

uint64_t GUIDGenerator::GetUniqueID() {
    static GUIDGenerator sSequence;
    // 100-ns ticks to milliseconds.
    return sSequence.Next(PlatformClock::SystemTime100ns() / 10000);
}

uint64_t GUIDGenerator::Next(uint64_t milliseconds) {
    if (milliseconds > mnMillisecond) {
        mnMillisecond = milliseconds;
        mnCounter = 0;
    } else if (mnCounter >= kIdsPerMillisecond) {
        // The counter's bits would reach into the millisecond bits.
        ++mnMillisecond;
        mnCounter = 0;
    }
    const uint64_t id = (mnMillisecond << 19) | (static_cast<uint64_t>(mnCounter) << 9);
    ++mnCounter;
    return id;
}

} // namespace Quorvane
