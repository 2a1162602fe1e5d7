// The engine's first-fit allocator over one caller-given arena: the lowest free block
// that fits is taken, split when enough remains, and a released block is merged with
// free neighbours on both sides. Free blocks are found through side bitmaps of their
// starts and ends and a summary of their sizes; free memory itself is never written.
// DefaultAllocator<void> runs one process-wide instance over 1 GiB; tests build small
// ones. The arena's memory belongs to the caller and must outlive the allocator.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/PoolBitmap.h"

namespace Quorvane {

class PoolAllocator {
public:
    // An allocated block is headed by one 32-bit word, size x 64 + (padding - 1), so a
    // block must stay below 64 MiB and the padding at most 64 bytes. A request above
    // this size (bytes) cannot be recorded once padding and remainder are added.
    static constexpr uint64_t kMaxBlockSize = uint64_t(1) << 26;
    static constexpr uint64_t kMaxRequest = kMaxBlockSize - 96;
    static constexpr uint64_t kMaxAlign = 64;
    // Offsets and free-block sizes are 32-bit.
    static constexpr uint64_t kMaxArena = 0xFFFFFFF0u;

    struct FreeBlockInfo {
        uint64_t mnOffset; // from the arena base, bytes
        uint64_t mnSize;   // header included, bytes
        bool operator==(const FreeBlockInfo&) const = default;
    };

    PoolAllocator() = default;
    PoolAllocator(void* buffer, uint64_t bytes) { Init(buffer, bytes); }
    ~PoolAllocator();
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    // Makes the arena one free block. The base is rounded up to 16 bytes and the length
    // down to a multiple of 16 (at most kMaxArena). With bScanForLeaks the used part of
    // the arena is shown to the leak checker as it grows (for arenas outside the heap).
    void Init(void* buffer, uint64_t bytes, bool bScanForLeaks = false);
    bool IsInitialised() const { return mpBase != nullptr; }

    // At least `size` usable bytes aligned to max(align, 16); null for size 0. Throws
    // std::bad_alloc when no free block fits, when size exceeds kMaxRequest or align
    // exceeds kMaxAlign. align must be a power of two.
    void* Alloc(uint64_t size, uint64_t align = 16);
    // Returns a block from Alloc; null is ignored.
    void Free(void* p);

    uint8_t* GetBase() const { return mpBase; }
    uint64_t GetArenaSize() const { return mnArenaSize; }
    uint64_t GetFreeBytes() const { return mnFreeBytes; }
    uint64_t GetUsedBytes() const { return mnArenaSize - mnFreeBytes; }
    // The free blocks in address order, for tests and diagnostics.
    std::vector<FreeBlockInfo> GetFreeList() const;
    // The pool bytes a live allocation occupies, padding and header included.
    static uint64_t GetBlockSize(const void* p);
    // The bytes between a live allocation's block start and the pointer (4 to 64).
    static uint64_t GetPadding(const void* p);
    // The raw header word before a live allocation: size x 64 + (padding - 1).
    static uint32_t GetHeader(const void* p);
    // Whether the bitmaps and the size summary agree with each other and with the
    // free blocks (for tests).
    bool IsIndexConsistent() const;
    // Whether searches past the lowest block go through the size summary (see below).
    bool IsIndexed() const { return mbIndexed; }
    uint64_t GetFreeBlockCount() const { return mnFreeBlocks; }

private:
    // The arena is counted in 16-byte granules: every block starts on one and spans
    // whole ones. Offsets, sizes and positions below are granules unless named bytes.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // The lowest free block (the head) is held here, apart from every other structure:
    // allocations stacked on it and releases just below it touch nothing else.
    // mnHeadSize is 0 when no block is free.
    uint32_t mnHeadStart = kNone;
    uint32_t mnHeadSize = 0;

    // Every other free block is known by two bits: its first granule in mStarts and its
    // last in mEnds. A release finds its neighbours there without touching their memory,
    // and a block's size is the distance from its start to the next end.
    PoolBitmap mStarts;
    PoolBitmap mEnds;
    uint32_t EndOf(uint32_t start) const { return static_cast<uint32_t>(mEnds.FindNext(start)); }
    void AddBlock(uint32_t start, uint32_t size);
    void TakeHeadFromBitmaps();

    // The size summary, used while the list is long (built past kIndexOn free blocks,
    // dropped below kIndexOff). The arena is cut into 1 KiB chunks (one word of mStarts);
    // level 0 holds, per chunk, a bound on the size class (SizeCode) of the largest
    // block starting in it, and each higher level the largest of 64 entries below.
    // Bounds are raised at once, at every level, when a block appears or grows. A
    // chunk's own bound comes down when a block is taken from it; every other bound that
    // has become too high (above a merge, a change of head, a lowered chunk) comes down
    // only when a search finds it so. A first-fit search is one descent of 64-way maxima.
    static constexpr uint64_t kIndexOn = 48;
    static constexpr uint64_t kIndexOff = 12;
    static constexpr uint32_t kMaxSummaryLevels = 6;
    void UpdateIndexMode();
    void BuildIndex();
    void RaiseBound(uint32_t start, uint32_t size);
    uint32_t FindChunk(uint8_t code, uint32_t fromChunk);
    uint8_t LargestInChunk(uint32_t chunk) const;
    void LowerBound(uint32_t chunk, uint8_t largest);
    void RefreshBound(uint32_t chunk);
    // The lowest free block other than the head starting at or after `from` with at
    // least `size` granules; kNone when none. Its size goes to *pBlockSize.
    uint32_t FindFit(uint32_t size, uint32_t from, uint32_t* pBlockSize);
    // The same without the cursors.
    uint32_t FindFitFrom(uint32_t size, uint32_t from, uint32_t* pBlockSize);

    // Per small size (granules), a position below which no free block other than the
    // head has that size or more, never decreasing with the size: searches start there.
    // A search moves it up to what it found; a block that appears or grows below it
    // moves it down.
    static constexpr uint32_t kCursorSizes = 64;
    void LowerCursors(uint32_t start, uint32_t size);

    void NoteUsedUpTo(uint64_t offset);

    uint8_t* mpBase = nullptr;
    uint64_t mnArenaSize = 0; // bytes
    uint64_t mnFreeBytes = 0;
    uint32_t mnGranules = 0;
    // Highest arena offset ever handed out (bytes). Above it the arena is untouched: it
    // is not poisoned (that would cost shadow memory for the whole 1 GiB) nor leak-scanned.
    uint64_t mnHighWater = 0;
    uint64_t mnLeakRootEnd = 0;
    bool mbScanForLeaks = false;

    uint64_t* mpTables = nullptr; // one ordinary-heap allocation holding every table
    uint8_t* mpBound[kMaxSummaryLevels] = {};
    uint32_t mnBoundEntries[kMaxSummaryLevels] = {}; // per level, a multiple of 64
    uint32_t mnSummaryLevels = 0;
    // Highest chunk whose bound was ever raised since the summary was built: searches
    // start at the lowest level whose first 64 entries cover it.
    uint32_t mnTopChunk = 0;
    uint32_t mnTopLevel = 0;
    uint32_t mnCursor[kCursorSizes] = {};
    uint64_t mnFreeBlocks = 0;
    bool mbIndexed = false;
};

} // namespace Quorvane
