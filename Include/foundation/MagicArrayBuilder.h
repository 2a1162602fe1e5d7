// The policy argument of MagicArray: block size and the number of blocks reserved up
// front, plus the allocator of the element storage. It holds no data.
#pragma once

#include "foundation/DefaultAllocator.h"

#include <cstdint>

template <typename T, typename Builder>
class MagicArray;

namespace Ctor {

template <typename T, uint32_t BlockSize, uint32_t BlockReserve, typename Allocator = Quorvane::DefaultAllocator<T[]>>
class MagicArrayBuilder {
    static_assert(BlockSize == 64, "a block's presence mask is one 64-bit word");

    template <typename, typename>
    friend class ::MagicArray;

    using AllocatorType = Allocator;

    // Slots per block.
    static constexpr uint32_t blk_sz = BlockSize;
    // Blocks reserved in the block list by the constructor; the list grows past it.
    static constexpr uint32_t blk_max = BlockReserve;
    // Index i lies in block i >> shift, at slot i & offset.
    static constexpr uint32_t shift = 6;
    static constexpr uint32_t offset = BlockSize - 1;
};

} // namespace Ctor
