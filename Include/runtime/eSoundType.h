// The channel group a sound source plays in: its number is the index of the
// sound system's group ("BGM" 0, "FX" 1). Stored as an unsigned 32-bit value in
// scene files.
#pragma once

#include <cstdint>

namespace Quorvane {

enum eSoundType : uint32_t {
    eSoundType_BGM = 0,
    eSoundType_FX = 1,
};

} // namespace Quorvane
