// The result of one behaviour-tree tick, stored as a signed 32-bit number. Nodes
// start at None; 0 is not used.
#pragma once

#include <cstdint>

namespace Quorvane::NeuralTree {

enum class eStatus : int32_t {
    None = -1,   // never ticked
    Running = 1, // needs further ticks
    Success = 2, // finished and succeeded
    Failure = 3, // finished and failed
};

} // namespace Quorvane::NeuralTree
