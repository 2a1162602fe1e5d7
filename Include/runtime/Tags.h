// Tag bits of a game object's 32-bit tag mask: tag i of the tag table is 1 << i.
// A mask is the OR of Tags values; 0 means no tag at all. The engine gives the bits
// no meaning: the game names them in its start-up description and in its own header.
#pragma once

#include <cstdint>

namespace Quorvane {

enum Tags : uint32_t {
    eTag_None = 0,
    eTag_Last = 0x80000000u,
};

} // namespace Quorvane
