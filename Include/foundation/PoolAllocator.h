// The engine's first-fit allocator over one caller-given arena: an address-ordered
// list of free blocks linked by 32-bit offsets from the arena base, merged on release.
// DefaultAllocator<void> runs one process-wide instance over 1 GiB; tests build small
// ones. The arena's memory belongs to the caller and must outlive the allocator.
#pragma once

#include <cstdint>
#include <vector>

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
    // The free list from the head, for tests and diagnostics.
    std::vector<FreeBlockInfo> GetFreeList() const;
    // The pool bytes a live allocation occupies, padding and header included.
    static uint64_t GetBlockSize(const void* p);
    // The bytes between a live allocation's block start and the pointer (4 to 64).
    static uint64_t GetPadding(const void* p);
    // The raw header word before a live allocation: size x 64 + (padding - 1).
    static uint32_t GetHeader(const void* p);
    // Whether the search index agrees with the free list (for tests); true while the
    // index is off.
    bool IsIndexConsistent() const;
    // Whether long-list searches currently go through the index (see below).
    bool IsIndexed() const { return mbIndexed; }
    uint64_t GetFreeBlockCount() const { return mnFreeBlocks; }

private:
    // At the start of every free region (32 bytes at least). The third word is the
    // allocator's own back link, so a block's predecessor is known without a search.
    struct FreeBlock {
        uint32_t mnNext; // offset of the next free block; 0 ends the list
        uint32_t mnSize; // bytes, header included
        uint32_t mnPrev; // offset of the previous free block; all ones for the head
    };

    FreeBlock* BlockAt(uint32_t offset) const { return reinterpret_cast<FreeBlock*>(mpBase + offset); }
    uint32_t OffsetOf(const void* p) const {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - mpBase);
    }
    void NoteUsedUpTo(uint64_t offset);

    // The search index. The free list alone gives the results; the index only finds
    // the same blocks without walking the list. It pays only for long lists, so it is
    // built when the list grows past kIndexOn blocks and dropped below kIndexOff. The arena is cut into 4 KiB chunks:
    // for each chunk the first free block starting in it, and a max-tree over the
    // chunks of the size class (rounded up) of the largest free block starting in each,
    // so the first chunk that may hold a block that fits, and the chunk before a given
    // one that holds any free block, are found in a logarithmic number of steps.
    uint32_t FirstInChunk(uint32_t chunk) const { return mpChunkFirst[chunk] - 1; }
    void SetFirstInChunk(uint32_t chunk, uint32_t offset) { mpChunkFirst[chunk] = offset + 1; }
    uint32_t ChunkMax(uint32_t chunk) const { return mpTree[mnLeaves + chunk]; }
    void SetChunkMax(uint32_t chunk, uint32_t size);
    void RefreshChunk(uint32_t chunk);
    static constexpr uint64_t kIndexOn = 48;
    static constexpr uint64_t kIndexOff = 12;
    void UpdateIndexMode();
    void BuildIndex();
    void CoverChunk(uint32_t chunk);
    uint32_t FindChunkAtLeast(uint32_t size, uint32_t from) const;
    uint32_t PreviousUsedChunk(uint32_t chunk) const;
    uint32_t LastFreeBefore(uint32_t offset) const;
    uint32_t FindPredecessor(uint32_t offset, uint32_t end) const;

    uint8_t* mpBase = nullptr;
    FreeBlock* mpHead = nullptr; // lowest free block; null when none is free
    uint64_t mnArenaSize = 0;
    uint64_t mnFreeBytes = 0;
    // Highest arena offset ever handed out. Above it the arena is untouched: it is not
    // poisoned (that would cost shadow memory for the whole 1 GiB) nor leak-scanned.
    uint64_t mnHighWater = 0;
    uint64_t mnLeakRootEnd = 0;
    bool mbScanForLeaks = false;

    uint32_t* mpIndex = nullptr;      // one ordinary-heap allocation holding both tables
    uint32_t* mpChunkFirst = nullptr; // per chunk: offset of its first free block + 1; 0 none
    uint32_t* mpTree = nullptr;       // max-tree, leaves from mnLeaves; 0: no free block
    uint32_t mnChunkCount = 0;
    // The tree covers only the chunks up to the highest free block start so far, so its
    // depth follows the part of the arena in use; it widens by doubling.
    uint32_t mnLeaves = 0;
    uint32_t mnMaxLeaves = 0;
    uint64_t mnFreeBlocks = 0;
    bool mbIndexed = false;
};

} // namespace Quorvane
