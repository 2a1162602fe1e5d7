// The raw identity of a sound, channel or group inside the mixer: a slot and
// the generation the slot had when the thing was made. Generations are unique
// across the process, so a stale handle never matches a slot's new occupant.
#pragma once

#include <cstdint>

namespace Quorvane {

struct PlatformAudioHandle {
    uint32_t mnSlot = 0;
    uint32_t mnGeneration = 0; // 0: no object

    bool IsNull() const { return mnGeneration == 0; }
    bool operator==(const PlatformAudioHandle&) const = default;
};

} // namespace Quorvane
