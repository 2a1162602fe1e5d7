#include "foundation/PoolAllocator.h"

#include "foundation/AddressSanitizer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>

namespace Quorvane {

namespace {

// Remainders this small stay with the allocation: a free block needs its 8-byte
// header, and with 16-byte granularity the smallest split-off block is 32 bytes.
constexpr uint64_t kMaxKeptRemainder = 23;
// The leak checker is told about the used part of the arena in steps of this many bytes.
constexpr uint64_t kLeakRootStep = uint64_t(16) << 20;
constexpr uint32_t kChunkShift = 12;
constexpr uint32_t kNone = 0xFFFFFFFFu;

uint32_t ChunkOf(uint32_t offset) { return offset >> kChunkShift; }

QUORVANE_NO_ASAN uint32_t ReadHeader(const void* p) { return static_cast<const uint32_t*>(p)[-1]; }

// The index stores block sizes rounded up to a class (four per octave): an upper bound
// is all the search needs, and a block that shrinks or grows a little keeps its class,
// so the tree does not change.
uint32_t SizeClassCeiling(uint32_t size) {
    if (size <= 64) return size;
    const int octave = std::bit_width(size) - 1;
    const uint64_t step = uint64_t(1) << (octave - 2);
    const uint64_t rounded = (uint64_t(size) + step - 1) & ~(step - 1);
    return rounded > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(rounded);
}

} // namespace

PoolAllocator::~PoolAllocator() { std::free(mpIndex); }

QUORVANE_NO_ASAN void PoolAllocator::Init(void* buffer, uint64_t bytes, bool bScanForLeaks) {
    const auto address = reinterpret_cast<uintptr_t>(buffer);
    const uintptr_t base = (address + 15) & ~uintptr_t(15);
    uint64_t length = bytes > base - address ? bytes - (base - address) : 0;
    length &= ~uint64_t(15);
    if (length > kMaxArena) length = kMaxArena;
    assert(length >= 32 && "arena too small for one block");

    // Zeroed tables mean "no free block anywhere"; for the large pool calloc hands out
    // fresh pages, which cost memory only where the arena is used.
    std::free(mpIndex);
    mnChunkCount = static_cast<uint32_t>((length + (uint64_t(1) << kChunkShift) - 1) >> kChunkShift);
    mnMaxLeaves = std::bit_ceil(mnChunkCount);
    mnLeaves = 1;
    mpIndex = static_cast<uint32_t*>(std::calloc(mnChunkCount + 2 * uint64_t(mnMaxLeaves), sizeof(uint32_t)));
    if (mpIndex == nullptr) throw std::bad_alloc();
    mpChunkFirst = mpIndex;
    mpTree = mpIndex + mnChunkCount;

    mpBase = reinterpret_cast<uint8_t*>(base);
    mnArenaSize = length;
    mnFreeBytes = length;
    mnHighWater = 0;
    mnLeakRootEnd = 0;
    mbScanForLeaks = bScanForLeaks;
    mpHead = reinterpret_cast<FreeBlock*>(mpBase);
    mpHead->mnNext = 0;
    mpHead->mnSize = static_cast<uint32_t>(length);
    mpHead->mnPrev = kNone;
    AsanPoison(mpHead, sizeof(FreeBlock));
    mnFreeBlocks = 1;
    mbIndexed = false;
}

QUORVANE_NO_ASAN void* PoolAllocator::Alloc(uint64_t size, uint64_t align) {
    if (size == 0) return nullptr;
    if (size > kMaxRequest || align > kMaxAlign) throw std::bad_alloc();
    assert((align & (align - 1)) == 0 && "alignment must be a power of two");
    const uint64_t requested = size;
    if (size < 8) size = 8;
    size = (size + 15) & ~uint64_t(15);
    if (align < 16) align = 16;

    // First fit over the address-ordered list.
    FreeBlock* block = nullptr;
    uint8_t* start;
    uint8_t* user;
    uint64_t need;
    if (align == 16) {
        // Every block start is 16-aligned, so the padding is 16 wherever the block is,
        // and the index can say where the first block that fits may lie.
        need = size + 16;
        if (mpHead != nullptr && mpHead->mnSize >= need) {
            block = mpHead; // the usual case: allocations stacked on the lowest block
        } else if (!mbIndexed) {
            if (mpHead == nullptr) throw std::bad_alloc();
            for (block = mpHead; block->mnSize < need;) {
                if (block->mnNext == 0) throw std::bad_alloc();
                block = BlockAt(block->mnNext);
            }
        } else {
            // The index bounds each chunk's largest block from above, so a chunk it
            // points to may still hold nothing that fits: then go on to the next one.
            for (uint32_t chunk = FindChunkAtLeast(static_cast<uint32_t>(need), 0); block == nullptr;
                 chunk = FindChunkAtLeast(static_cast<uint32_t>(need), chunk + 1)) {
                if (chunk == kNone) throw std::bad_alloc();
                for (uint32_t candidate = FirstInChunk(chunk); ChunkOf(candidate) == chunk;) {
                    FreeBlock* free = BlockAt(candidate);
                    if (free->mnSize >= need) {
                        block = free;
                        break;
                    }
                    if (free->mnNext == 0) break;
                    candidate = free->mnNext;
                }
            }
        }
        start = reinterpret_cast<uint8_t*>(block);
        user = start + 16;
    } else {
        // The padding depends on each block's address: walk the list.
        if (mpHead == nullptr) throw std::bad_alloc();
        block = mpHead;
        for (;;) {
            start = reinterpret_cast<uint8_t*>(block);
            user = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(start) + 4 + align - 1) & ~(align - 1));
            need = static_cast<uint64_t>(user - start) + size;
            if (block->mnSize >= need) break;
            if (block->mnNext == 0) throw std::bad_alloc();
            block = BlockAt(block->mnNext);
        }
    }
    const uint64_t padding = static_cast<uint64_t>(user - start);
    const uint32_t offset = OffsetOf(start);
    const uint32_t chunk = ChunkOf(offset);
    const uint32_t before = block->mnPrev;

    const uint64_t remainder = block->mnSize - need;
    uint32_t replacement; // offset of the block taking this one's place in the list; 0: none
    if (remainder <= kMaxKeptRemainder) {
        need = block->mnSize;
        replacement = block->mnNext;
        if (replacement != 0) BlockAt(replacement)->mnPrev = before;
        --mnFreeBlocks;
    } else {
        auto* rest = reinterpret_cast<FreeBlock*>(start + need);
        rest->mnNext = block->mnNext;
        rest->mnSize = static_cast<uint32_t>(remainder);
        rest->mnPrev = before;
        replacement = OffsetOf(rest);
        if (rest->mnNext != 0) BlockAt(rest->mnNext)->mnPrev = replacement;
        if constexpr (kAddressSanitizer) AsanPoison(rest, sizeof(FreeBlock));
    }
    if (before != kNone) {
        BlockAt(before)->mnNext = replacement;
    } else {
        mpHead = replacement != 0 ? BlockAt(replacement) : nullptr;
    }

    if (mbIndexed) {
        // Nothing lies between the taken block and its replacement, so the replacement
        // is the first of its chunk when the taken block was, or when it starts a new one.
        if (FirstInChunk(chunk) == offset) {
            SetFirstInChunk(chunk, replacement != 0 && ChunkOf(replacement) == chunk ? replacement : kNone);
        }
        if (remainder > kMaxKeptRemainder && ChunkOf(replacement) != chunk) {
            SetFirstInChunk(ChunkOf(replacement), replacement);
            RefreshChunk(ChunkOf(replacement));
        }
        RefreshChunk(chunk);
    }
    UpdateIndexMode();

    reinterpret_cast<uint32_t*>(user)[-1] = static_cast<uint32_t>(need * 64 + (padding - 1));
    mnFreeBytes -= need;

    if constexpr (kAddressSanitizer) {
        // Only the requested bytes are usable: header, padding and rounding stay poisoned.
        AsanPoison(start, padding);
        AsanUnpoison(user, requested);
        AsanPoison(user + requested, need - padding - requested);
    }
    NoteUsedUpTo(static_cast<uint64_t>(offset) + need);
    return user;
}

QUORVANE_NO_ASAN void PoolAllocator::Free(void* p) {
    if (p == nullptr) return;
    const uint32_t header = ReadHeader(p);
    uint8_t* start = static_cast<uint8_t*>(p) - ((header & 0xFF) + 1);
    uint32_t size = header >> 6;
    const uint32_t offset = OffsetOf(start);
    const uint32_t chunk = ChunkOf(offset);
    assert(start >= mpBase && offset + uint64_t(size) <= mnArenaSize && "pointer not from this pool");
    mnFreeBytes += size;
    if constexpr (kAddressSanitizer) AsanPoison(start, size);

    // The neighbours in the address-ordered list.
    uint32_t previousOffset = kNone;
    if (mpHead != nullptr && offset > OffsetOf(mpHead)) {
        if (mbIndexed) {
            previousOffset = FindPredecessor(offset, offset + size);
        } else {
            previousOffset = OffsetOf(mpHead);
            for (uint32_t next = mpHead->mnNext; next != 0 && next < offset; next = BlockAt(next)->mnNext) {
                previousOffset = next;
            }
        }
    }
    FreeBlock* previous = previousOffset != kNone ? BlockAt(previousOffset) : nullptr;
    FreeBlock* next = previous != nullptr ? (previous->mnNext != 0 ? BlockAt(previous->mnNext) : nullptr) : mpHead;
    assert((next == nullptr || OffsetOf(next) >= offset + uint64_t(size)) && "block freed twice");
    assert((previous == nullptr || previousOffset + uint64_t(previous->mnSize) <= offset) && "block freed twice");

    auto* block = reinterpret_cast<FreeBlock*>(start);
    if (previous == nullptr) {
        block->mnPrev = kNone;
        if (mpHead != nullptr && reinterpret_cast<uint8_t*>(mpHead) == start + size) {
            const uint32_t headChunk = ChunkOf(OffsetOf(mpHead));
            const uint32_t following = mpHead->mnNext;
            block->mnNext = following;
            block->mnSize = size + mpHead->mnSize;
            if (following != 0) BlockAt(following)->mnPrev = offset;
            if (mbIndexed && headChunk != chunk) {
                SetFirstInChunk(headChunk, following != 0 && ChunkOf(following) == headChunk ? following : kNone);
                RefreshChunk(headChunk);
            }
        } else {
            block->mnNext = mpHead != nullptr ? OffsetOf(mpHead) : 0;
            block->mnSize = size;
            if (mpHead != nullptr) mpHead->mnPrev = offset;
            ++mnFreeBlocks;
        }
        mpHead = block;
        if (mbIndexed) {
            SetFirstInChunk(chunk, offset);
            RefreshChunk(chunk);
        }
        UpdateIndexMode();
        return;
    }
    ++mnFreeBlocks;

    uint32_t following = next != nullptr ? OffsetOf(next) : 0;
    uint32_t absorbedChunk = kNone;
    if (next != nullptr && reinterpret_cast<uint8_t*>(next) == start + size) {
        const uint32_t nextOffset = following;
        absorbedChunk = ChunkOf(nextOffset);
        size += next->mnSize;
        following = next->mnNext;
        --mnFreeBlocks;
        if (mbIndexed && FirstInChunk(absorbedChunk) == nextOffset) {
            SetFirstInChunk(absorbedChunk,
                            following != 0 && ChunkOf(following) == absorbedChunk ? following : kNone);
        }
    }
    uint32_t grownChunk;
    if (reinterpret_cast<uint8_t*>(previous) + previous->mnSize == start) {
        previous->mnSize += size;
        previous->mnNext = following;
        if (following != 0) BlockAt(following)->mnPrev = previousOffset;
        --mnFreeBlocks;
        grownChunk = ChunkOf(previousOffset);
        if (mbIndexed) SetChunkMax(grownChunk, std::max(ChunkMax(grownChunk), SizeClassCeiling(previous->mnSize)));
    } else {
        block->mnSize = size;
        block->mnNext = following;
        block->mnPrev = previousOffset;
        previous->mnNext = offset;
        if (following != 0) BlockAt(following)->mnPrev = offset;
        grownChunk = chunk;
        if (mbIndexed) {
            if (FirstInChunk(chunk) == kNone || FirstInChunk(chunk) > offset) SetFirstInChunk(chunk, offset);
            SetChunkMax(chunk, std::max(ChunkMax(chunk), SizeClassCeiling(size)));
        }
    }
    // The merged block contains the absorbed one, so only another chunk can shrink.
    if (mbIndexed && absorbedChunk != kNone && absorbedChunk != grownChunk) RefreshChunk(absorbedChunk);
    UpdateIndexMode();
}

void PoolAllocator::UpdateIndexMode() {
    if (!mbIndexed) {
        if (mnFreeBlocks > kIndexOn) BuildIndex();
    } else if (mnFreeBlocks < kIndexOff) {
        mbIndexed = false;
    }
}

QUORVANE_NO_ASAN void PoolAllocator::BuildIndex() {
    // Only chunks below the old tree width can hold stale entries.
    std::fill(mpChunkFirst, mpChunkFirst + std::min(mnLeaves, mnChunkCount), 0u);
    std::fill(mpTree, mpTree + 2 * uint64_t(mnLeaves), 0u);
    mnLeaves = 1;
    for (const FreeBlock* block = mpHead; block != nullptr;
         block = block->mnNext != 0 ? BlockAt(block->mnNext) : nullptr) {
        const uint32_t offset = OffsetOf(block);
        const uint32_t chunk = ChunkOf(offset);
        if (FirstInChunk(chunk) == kNone) SetFirstInChunk(chunk, offset);
        if (chunk >= mnLeaves) CoverChunk(chunk);
        uint32_t& leaf = mpTree[mnLeaves + uint64_t(chunk)];
        leaf = std::max(leaf, SizeClassCeiling(block->mnSize));
    }
    for (uint64_t node = mnLeaves - 1; node >= 1; --node) {
        mpTree[node] = std::max(mpTree[2 * node], mpTree[2 * node + 1]);
    }
    mbIndexed = true;
}

void PoolAllocator::CoverChunk(uint32_t chunk) {
    // Widen the tree to the next power of two of chunks: the old leaves move to the
    // front of the new leaf row (never overlapping), then every inner node is rebuilt.
    const uint32_t leaves = std::bit_ceil(chunk + 1);
    for (uint32_t i = mnLeaves; i-- > 0;) mpTree[leaves + uint64_t(i)] = mpTree[mnLeaves + uint64_t(i)];
    for (uint64_t node = leaves - 1; node >= 1; --node) {
        mpTree[node] = std::max(mpTree[2 * node], mpTree[2 * node + 1]);
    }
    mnLeaves = leaves;
}

void PoolAllocator::SetChunkMax(uint32_t chunk, uint32_t size) {
    if (chunk >= mnLeaves) {
        if (size == 0) return; // beyond the tree every chunk reads as empty
        CoverChunk(chunk);
    }
    uint64_t node = mnLeaves + uint64_t(chunk);
    if (mpTree[node] == size) return;
    mpTree[node] = size;
    while (node > 1) {
        node /= 2;
        const uint32_t larger = std::max(mpTree[2 * node], mpTree[2 * node + 1]);
        if (mpTree[node] == larger) break; // the ancestors already agree
        mpTree[node] = larger;
    }
}

QUORVANE_NO_ASAN void PoolAllocator::RefreshChunk(uint32_t chunk) {
    uint32_t largest = 0;
    for (uint32_t offset = FirstInChunk(chunk); ChunkOf(offset) == chunk;) {
        const FreeBlock* block = BlockAt(offset);
        const uint32_t size = block->mnSize; // read here: std::max takes references
        if (size > largest) largest = size;
        if (block->mnNext == 0) break;
        offset = block->mnNext;
    }
    SetChunkMax(chunk, SizeClassCeiling(largest));
}

uint32_t PoolAllocator::FindChunkAtLeast(uint32_t size, uint32_t from) const {
    uint64_t node;
    if (from == 0) {
        if (mpTree[1] < size) return kNone;
        node = 1;
    } else {
        if (from >= mnLeaves) return kNone;
        node = mnLeaves + uint64_t(from);
        if (mpTree[node] >= size) return from;
        // Up until a right sibling's subtree holds a large enough bound.
        for (;;) {
            if (node == 1) return kNone;
            if ((node & 1) == 0 && mpTree[node + 1] >= size) {
                node += 1;
                break;
            }
            node /= 2;
        }
    }
    // Down the leftmost path that keeps a large enough bound.
    while (node < mnLeaves) node = mpTree[2 * node] >= size ? 2 * node : 2 * node + 1;
    return static_cast<uint32_t>(node - mnLeaves);
}

uint32_t PoolAllocator::PreviousUsedChunk(uint32_t chunk) const {
    uint64_t node;
    if (chunk >= mnLeaves) {
        if (mpTree[1] == 0) return kNone;
        node = 1;
    } else {
        node = mnLeaves + uint64_t(chunk);
        for (;;) {
            if (node == 1) return kNone;
            if ((node & 1) != 0 && mpTree[node - 1] != 0) {
                node -= 1;
                break;
            }
            node /= 2;
        }
    }
    while (node < mnLeaves) node = mpTree[2 * node + 1] != 0 ? 2 * node + 1 : 2 * node;
    return static_cast<uint32_t>(node - mnLeaves);
}

QUORVANE_NO_ASAN uint32_t PoolAllocator::LastFreeBefore(uint32_t offset) const {
    uint32_t chunk = ChunkOf(offset);
    uint32_t block = FirstInChunk(chunk);
    if (block == kNone || block >= offset) {
        chunk = PreviousUsedChunk(chunk);
        if (chunk == kNone) return kNone;
        block = FirstInChunk(chunk);
    }
    for (;;) {
        const uint32_t next = BlockAt(block)->mnNext;
        if (next == 0 || next >= offset) return block;
        block = next;
    }
}

QUORVANE_NO_ASAN uint32_t PoolAllocator::FindPredecessor(uint32_t offset, uint32_t end) const {
    // The freed bytes [offset, end) hold no free block, so a free block of end's chunk
    // that lies below end lies below offset too, and a free block at end knows its
    // predecessor. Only when neither helps does the search go through the tree.
    if (end < mnArenaSize) {
        uint32_t block = FirstInChunk(ChunkOf(end));
        if (block == end) return BlockAt(block)->mnPrev;
        if (block != kNone && block < end) {
            for (;;) {
                const uint32_t next = BlockAt(block)->mnNext;
                if (next == 0 || next >= end) return block;
                block = next;
            }
        }
    }
    return LastFreeBefore(offset);
}

QUORVANE_NO_ASAN bool PoolAllocator::IsIndexConsistent() const {
    const std::vector<FreeBlockInfo> list = GetFreeList();
    if (list.size() != mnFreeBlocks) return false;
    uint32_t previous = kNone;
    for (const FreeBlockInfo& info : list) {
        const auto offset = static_cast<uint32_t>(info.mnOffset);
        if (BlockAt(offset)->mnPrev != previous) return false;
        previous = offset;
    }
    if (!mbIndexed) return true;

    std::vector<uint32_t> first(mnChunkCount, kNone);
    std::vector<uint32_t> largest(mnChunkCount, 0);
    for (const FreeBlockInfo& info : list) {
        const auto offset = static_cast<uint32_t>(info.mnOffset);
        if (first[ChunkOf(offset)] == kNone) first[ChunkOf(offset)] = offset;
        largest[ChunkOf(offset)] =
            std::max(largest[ChunkOf(offset)], SizeClassCeiling(static_cast<uint32_t>(info.mnSize)));
    }
    for (uint32_t chunk = 0; chunk < mnChunkCount; ++chunk) {
        if (first[chunk] != FirstInChunk(chunk)) return false;
        const uint32_t leaf = chunk < mnLeaves ? mpTree[mnLeaves + uint64_t(chunk)] : 0;
        if (largest[chunk] != leaf) return false;
    }
    for (uint64_t node = mnLeaves - 1; node >= 1; --node) {
        if (mpTree[node] != std::max(mpTree[2 * node], mpTree[2 * node + 1])) return false;
    }
    return true;
}

QUORVANE_NO_ASAN std::vector<PoolAllocator::FreeBlockInfo> PoolAllocator::GetFreeList() const {
    std::vector<FreeBlockInfo> list;
    for (const FreeBlock* block = mpHead; block != nullptr;
         block = block->mnNext != 0 ? BlockAt(block->mnNext) : nullptr) {
        list.push_back({OffsetOf(block), block->mnSize});
    }
    return list;
}

uint64_t PoolAllocator::GetBlockSize(const void* p) { return ReadHeader(p) >> 6; }

uint64_t PoolAllocator::GetPadding(const void* p) { return (ReadHeader(p) & 0xFF) + 1; }

uint32_t PoolAllocator::GetHeader(const void* p) { return ReadHeader(p); }

void PoolAllocator::NoteUsedUpTo(uint64_t offset) {
    if (offset <= mnHighWater) return;
    mnHighWater = offset;
    if (kAddressSanitizer && mbScanForLeaks && offset > mnLeakRootEnd) {
        uint64_t end = (offset + kLeakRootStep - 1) / kLeakRootStep * kLeakRootStep;
        if (end > mnArenaSize) end = mnArenaSize;
        AsanRegisterLeakRoot(mpBase + mnLeakRootEnd, end - mnLeakRootEnd);
        mnLeakRootEnd = end;
    }
}

} // namespace Quorvane
