// Hands out the 64-bit ids by which scenes, game objects, components, behaviours
// and behaviour-tree nodes refer to one another. An id is the system clock's
// millisecond count shifted left by 19, OR a per-millisecond counter shifted left
// by 9; the low 9 bits are always 0. Ids of one run are distinct and increasing.
#pragma once

#include <cstdint>

namespace Quorvane {

class GUIDGenerator {
public:
    // Ids one millisecond value can give before the next value is borrowed.
    static constexpr uint32_t kIdsPerMillisecond = 1024;

    // A new id from the system clock (Platform back end), process-wide sequence.
    static uint64_t GetUniqueID();

    // The sequence itself, for a given clock reading in milliseconds since 1970.
    // The counter restarts when the millisecond moves on; when one millisecond's
    // 1024 ids are used up the sequence moves on to the next millisecond value
    // (also when the clock stands still or goes back), so ids never repeat.
    uint64_t Next(uint64_t milliseconds);

private:
    uint64_t mnMillisecond = 0;
    uint32_t mnCounter = 0;
};

} // namespace Quorvane
