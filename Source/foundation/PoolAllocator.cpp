#include "foundation/PoolAllocator.h"

#include "foundation/AddressSanitizer.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>

namespace Quorvane {

namespace {

// Remainders of 23 bytes or less stay with the allocation: with 16-byte granules a
// remainder of one granule is handed out too, and no free block is below 32 bytes.
constexpr uint32_t kMinSplitGranules = 2;
// The leak checker is told about the used part of the arena in steps of this many bytes.
constexpr uint64_t kLeakRootStep = uint64_t(16) << 20;

QUORVANE_NO_ASAN uint32_t ReadHeader(const void* p) { return static_cast<const uint32_t*>(p)[-1]; }
QUORVANE_NO_ASAN void WriteHeader(void* p, uint32_t header) { static_cast<uint32_t*>(p)[-1] = header; }

// The size class of a block of `size` granules, in one byte: exact below 128 granules
// (2 KiB), then eight classes per doubling, the last one open-ended. A block whose
// class is above a request's class is large enough for it.
inline uint8_t SizeCode(uint32_t size) {
    if (size < 128) return static_cast<uint8_t>(size);
    const uint32_t octave = static_cast<uint32_t>(std::bit_width(size)) - 1; // 7 or more
    const uint32_t code = 128 + (octave - 7) * 8 + ((size >> (octave - 3)) & 7);
    return static_cast<uint8_t>(code < 255 ? code : 255);
}

// The first index at or after `from` whose entry in the (16-byte aligned) group of 64
// is at least `code`; 64 when there is none. Sixteen entries per step.
inline uint32_t FirstAtLeast(const uint8_t* group, uint8_t code, uint32_t from) {
    const __m128i key = _mm_set1_epi8(static_cast<char>(code));
    uint32_t quarter = from >> 4;
    auto bits = [&](uint32_t q) {
        const __m128i entries = _mm_load_si128(reinterpret_cast<const __m128i*>(group + 16 * q));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(entries, key), entries)));
    };
    uint32_t mask = bits(quarter) & (~0u << (from & 15));
    while (mask == 0) {
        if (++quarter == 4) return 64;
        mask = bits(quarter);
    }
    return quarter * 16 + static_cast<uint32_t>(std::countr_zero(mask));
}

// The largest of the 64 entries of a group.
inline uint8_t GroupMax(const uint8_t* group) {
    const auto* vectors = reinterpret_cast<const __m128i*>(group);
    __m128i largest = _mm_max_epu8(_mm_max_epu8(_mm_load_si128(vectors), _mm_load_si128(vectors + 1)),
                                   _mm_max_epu8(_mm_load_si128(vectors + 2), _mm_load_si128(vectors + 3)));
    largest = _mm_max_epu8(largest, _mm_srli_si128(largest, 8));
    largest = _mm_max_epu8(largest, _mm_srli_si128(largest, 4));
    largest = _mm_max_epu8(largest, _mm_srli_si128(largest, 2));
    largest = _mm_max_epu8(largest, _mm_srli_si128(largest, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(largest));
}

} // namespace

PoolAllocator::~PoolAllocator() { std::free(mpTables); }

void PoolAllocator::Init(void* buffer, uint64_t bytes, bool bScanForLeaks) {
    const auto address = reinterpret_cast<uintptr_t>(buffer);
    const uintptr_t base = (address + 15) & ~uintptr_t(15);
    uint64_t length = bytes > base - address ? bytes - (base - address) : 0;
    length &= ~uint64_t(15);
    if (length > kMaxArena) length = kMaxArena;
    assert(length >= 32 && "arena too small for one block");
    const uint64_t granules = length / 16;

    // One zeroed allocation: the summary levels (each a whole number of 64-entry
    // groups, so every group is 16-byte aligned), then both bitmaps. For the large pool
    // calloc hands out fresh pages, which cost memory only where the arena is used.
    uint64_t boundWords = 0;
    mnSummaryLevels = 0;
    for (uint64_t entries = (granules + 63) / 64;; entries = (entries + 63) / 64) {
        assert(mnSummaryLevels < kMaxSummaryLevels);
        mnBoundEntries[mnSummaryLevels++] = static_cast<uint32_t>((entries + 63) & ~uint64_t(63));
        boundWords += ((entries + 63) & ~uint64_t(63)) / 8;
        if (entries <= 64) break;
    }
    const uint64_t bitmapWords = PoolBitmap::WordsFor(granules);
    std::free(mpTables);
    mpTables = static_cast<uint64_t*>(std::calloc(boundWords + 2 * bitmapWords, sizeof(uint64_t)));
    if (mpTables == nullptr) throw std::bad_alloc();
    auto* bounds = reinterpret_cast<uint8_t*>(mpTables);
    for (uint32_t level = 0; level < mnSummaryLevels; ++level) {
        mpBound[level] = bounds;
        bounds += mnBoundEntries[level];
    }
    mStarts.Attach(mpTables + boundWords, granules);
    mEnds.Attach(mpTables + boundWords + bitmapWords, granules);

    mpBase = reinterpret_cast<uint8_t*>(base);
    mnArenaSize = length;
    mnFreeBytes = length;
    mnGranules = static_cast<uint32_t>(granules);
    mnHighWater = 0;
    mnLeakRootEnd = 0;
    mbScanForLeaks = bScanForLeaks;
    mnHeadStart = 0;
    mnHeadSize = static_cast<uint32_t>(granules);
    mnFreeBlocks = 1;
    mnTopChunk = 0;
    mnTopLevel = 0;
    std::fill(mnCursor, mnCursor + kCursorSizes, 0u);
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

    // The lowest free block that fits: the head when it does, else the lowest other.
    uint32_t start;
    uint32_t blockSize;
    uint32_t need; // granules, padding included
    bool bHead;
    if (align == 16) {
        // Every block start is 16-aligned, so the padding is 16 wherever the block is.
        need = static_cast<uint32_t>(size / 16) + 1;
        bHead = mnHeadSize >= need;
        if (bHead) {
            start = mnHeadStart;
            blockSize = mnHeadSize;
        } else {
            start = FindFit(need, 0, &blockSize);
            if (start == kNone) throw std::bad_alloc();
        }
    } else {
        // The padding depends on each block's address: try the blocks that would fit
        // with the least padding, in address order, until one fits with its own.
        const auto needAt = [&](uint32_t granule) {
            const uintptr_t block = reinterpret_cast<uintptr_t>(mpBase) + uint64_t(granule) * 16;
            const uintptr_t user = (block + 4 + align - 1) & ~(align - 1);
            return static_cast<uint32_t>((user - block + size) / 16);
        };
        bHead = mnHeadSize != 0 && mnHeadSize >= needAt(mnHeadStart);
        if (bHead) {
            start = mnHeadStart;
            blockSize = mnHeadSize;
        } else {
            for (uint32_t from = 0;; from = start + 1) {
                start = FindFit(static_cast<uint32_t>(size / 16) + 1, from, &blockSize);
                if (start == kNone) throw std::bad_alloc();
                if (blockSize >= needAt(start)) break;
            }
        }
        need = needAt(start);
    }
    const uint64_t padding = uint64_t(need) * 16 - size;

    if (blockSize - need < kMinSplitGranules) need = blockSize; // the remainder stays
    if (bHead) {
        if (need == blockSize) {
            --mnFreeBlocks;
            TakeHeadFromBitmaps();
            UpdateIndexMode();
        } else {
            mnHeadStart += need;
            mnHeadSize -= need;
        }
    } else {
        mStarts.Clear(start);
        if (need == blockSize) {
            mEnds.Clear(start + blockSize - 1);
            --mnFreeBlocks;
            UpdateIndexMode();
        } else {
            mStarts.Set(start + need);
            if (mbIndexed) RaiseBound(start + need, blockSize - need);
        }
        // When the taken block may have been its chunk's largest, the next search of
        // its size would only visit the chunk to find it gone: the bound comes down now.
        if (mbIndexed && SizeCode(blockSize) >= mpBound[0][start >> 6]) RefreshBound(start >> 6);
    }

    uint8_t* block = mpBase + uint64_t(start) * 16;
    uint8_t* user = block + padding;
    const uint64_t bytes = uint64_t(need) * 16;
    WriteHeader(user, static_cast<uint32_t>(bytes * 64 + (padding - 1)));
    mnFreeBytes -= bytes;
    if constexpr (kAddressSanitizer) {
        // Only the requested bytes are usable: header, padding and rounding stay poisoned.
        AsanPoison(block, padding);
        AsanUnpoison(user, requested);
        AsanPoison(user + requested, bytes - padding - requested);
    }
    NoteUsedUpTo(uint64_t(start) * 16 + bytes);
    return user;
}

QUORVANE_NO_ASAN void PoolAllocator::Free(void* p) {
    if (p == nullptr) return;
    const uint32_t header = ReadHeader(p);
    uint8_t* block = static_cast<uint8_t*>(p) - ((header & 0xFF) + 1);
    const uint32_t bytes = header >> 6;
    assert(block >= mpBase && uint64_t(block - mpBase) + bytes <= mnArenaSize && "pointer not from this pool");
    mnFreeBytes += bytes;
    if constexpr (kAddressSanitizer) AsanPoison(block, bytes);
    const auto first = static_cast<uint32_t>((block - mpBase) / 16);
    const uint32_t count = bytes / 16;
    const uint32_t last = first + count - 1;

    // Around the head first: the lowest block changes without any bitmap.
    if (mnHeadSize == 0) {
        mnHeadStart = first;
        mnHeadSize = count;
        ++mnFreeBlocks;
        return;
    }
    if (last + 1 == mnHeadStart) {
        mnHeadStart = first;
        mnHeadSize += count;
        return;
    }
    if (first < mnHeadStart) {
        AddBlock(mnHeadStart, mnHeadSize); // the old head is now an ordinary free block
        mnHeadStart = first;
        mnHeadSize = count;
        ++mnFreeBlocks;
        UpdateIndexMode();
        return;
    }
    assert(first >= mnHeadStart + mnHeadSize && !mStarts.Test(first) && "block freed twice");

    const bool bSuccessor = last + 1 < mnGranules && mStarts.Test(last + 1);
    const uint32_t successorEnd = bSuccessor ? EndOf(last + 1) : 0;
    if (first == mnHeadStart + mnHeadSize) {
        mnHeadSize += count;
        if (bSuccessor) {
            mStarts.Clear(last + 1);
            mEnds.Clear(successorEnd);
            mnHeadSize += successorEnd - last;
            --mnFreeBlocks;
            UpdateIndexMode();
        }
        return;
    }
    uint32_t mergedFirst = first;
    uint32_t mergedLast = last;
    ++mnFreeBlocks;
    if (mEnds.Test(first - 1)) {
        mergedFirst = static_cast<uint32_t>(mStarts.FindPrevious(first - 1));
        mEnds.Clear(first - 1);
        --mnFreeBlocks;
    } else {
        mStarts.Set(first);
    }
    if (bSuccessor) {
        mStarts.Clear(last + 1);
        mergedLast = successorEnd;
        --mnFreeBlocks;
    } else {
        mEnds.Set(last);
    }
    LowerCursors(mergedFirst, mergedLast - mergedFirst + 1);
    if (mbIndexed) RaiseBound(mergedFirst, mergedLast - mergedFirst + 1);
    UpdateIndexMode();
}

void PoolAllocator::AddBlock(uint32_t start, uint32_t size) {
    mStarts.Set(start);
    mEnds.Set(start + size - 1);
    LowerCursors(start, size);
    if (mbIndexed) RaiseBound(start, size);
}

void PoolAllocator::LowerCursors(uint32_t start, uint32_t size) {
    // Every size up to the block's own may now first fit at `start`. The cursors never
    // decrease with the size, so the ones above `start` are the last of that range:
    // the walk goes down from the block's size and stops at the first that is not.
    for (uint32_t i = size < kCursorSizes ? size : kCursorSizes - 1; mnCursor[i] > start; --i) {
        mnCursor[i] = start;
        if (i == 0) break;
    }
}

void PoolAllocator::TakeHeadFromBitmaps() {
    // Every other free block lies above the head, so the next one is the new lowest.
    const uint64_t next = mStarts.FindNext(mnHeadStart);
    if (next == PoolBitmap::kNone) {
        mnHeadStart = kNone;
        mnHeadSize = 0;
        return;
    }
    const uint32_t end = EndOf(static_cast<uint32_t>(next));
    mStarts.Clear(next);
    mEnds.Clear(end);
    // Its bound stays in the summary, too high now, until a search lowers it.
    mnHeadStart = static_cast<uint32_t>(next);
    mnHeadSize = end - mnHeadStart + 1;
}

uint32_t PoolAllocator::FindFit(uint32_t size, uint32_t from, uint32_t* pBlockSize) {
    if (size < kCursorSizes && from <= mnCursor[size]) {
        // The search covers every candidate: what it finds is the first fit of this
        // size, kept no higher than the next size's cursor so that they stay in order.
        const uint32_t found = FindFitFrom(size, mnCursor[size], pBlockSize);
        const uint32_t next = size + 1 < kCursorSizes ? mnCursor[size + 1] : mnGranules;
        mnCursor[size] = std::min(found != kNone ? found : mnGranules, next);
        return found;
    }
    return FindFitFrom(size, from, pBlockSize);
}

uint32_t PoolAllocator::FindFitFrom(uint32_t size, uint32_t from, uint32_t* pBlockSize) {
    if (!mbIndexed) {
        // A short list: walk it.
        for (uint64_t start = mStarts.FindNext(from); start != PoolBitmap::kNone;) {
            const uint32_t end = EndOf(static_cast<uint32_t>(start));
            if (end - start + 1 >= size) {
                *pBlockSize = static_cast<uint32_t>(end - start + 1);
                return static_cast<uint32_t>(start);
            }
            start = mStarts.FindNext(uint64_t(end) + 1);
        }
        return kNone;
    }
    const uint32_t fromChunk = from >> 6;
    const uint8_t code = SizeCode(size);
    for (uint32_t chunk = fromChunk;; ++chunk) {
        // The chunk searched from is often the one that holds the fit.
        if (chunk != fromChunk || mpBound[0][chunk] < code) chunk = FindChunk(code, chunk);
        if (chunk == kNone) return kNone;
        uint64_t starts = mStarts.Word(chunk);
        if (chunk == fromChunk) starts &= ~uint64_t(0) << (from & 63);
        for (; starts != 0; starts &= starts - 1) {
            const uint32_t start = chunk * 64 + static_cast<uint32_t>(std::countr_zero(starts));
            const uint32_t blockSize = EndOf(start) - start + 1;
            if (blockSize >= size) {
                *pBlockSize = blockSize;
                return start;
            }
        }
        // The bound promised more than the chunk holds now: bring it down.
        RefreshBound(chunk);
    }
}

void PoolAllocator::RefreshBound(uint32_t chunk) {
    const uint8_t largest = mStarts.Word(chunk) != 0 ? LargestInChunk(chunk) : 0;
    if (largest < mpBound[0][chunk]) LowerBound(chunk, largest);
}

uint32_t PoolAllocator::FindChunk(uint8_t key, uint32_t fromChunk) {
    if (fromChunk > mnTopChunk) return kNone;
    uint32_t level = 0;
    uint64_t i = fromChunk;
    for (;;) {
        // Up: the first entry >= key at or after i within its group, else on to the
        // entry after the group's parent, one level higher.
        for (;;) {
            if (i < mnBoundEntries[level] && (level < mnTopLevel || i < 64)) {
                const uint32_t found = FirstAtLeast(mpBound[level] + (i & ~uint64_t(63)), key, i & 63);
                if (found < 64) {
                    i = (i & ~uint64_t(63)) + found;
                    break;
                }
            }
            if (level == mnTopLevel) return kNone;
            i = (i >> 6) + 1;
            ++level;
        }
        // Down: the first child >= key at each level. A parent whose children all fall
        // short was too high: it is lowered and the climb resumes after it.
        for (;;) {
            if (level == 0) return static_cast<uint32_t>(i);
            const uint8_t* children = mpBound[level - 1] + (i << 6);
            const uint32_t found = FirstAtLeast(children, key, 0);
            if (found == 64) {
                mpBound[level][i] = GroupMax(children);
                ++i;
                break;
            }
            i = (i << 6) + found;
            --level;
        }
    }
}

uint8_t PoolAllocator::LargestInChunk(uint32_t chunk) const {
    uint32_t largest = 0;
    for (uint64_t starts = mStarts.Word(chunk); starts != 0; starts &= starts - 1) {
        const uint32_t start = chunk * 64 + static_cast<uint32_t>(std::countr_zero(starts));
        largest = std::max(largest, EndOf(start) - start + 1);
    }
    return largest != 0 ? SizeCode(largest) : 0;
}

void PoolAllocator::RaiseBound(uint32_t start, uint32_t size) {
    const uint32_t chunk = start >> 6;
    if (chunk > mnTopChunk) {
        mnTopChunk = chunk;
        while ((uint64_t(mnTopChunk) >> (6 * (mnTopLevel + 1))) != 0) ++mnTopLevel;
    }
    const uint8_t bound = SizeCode(size);
    uint64_t i = chunk;
    for (uint32_t level = 0; level < mnSummaryLevels; ++level, i >>= 6) {
        uint8_t& entry = mpBound[level][i];
        if (entry >= bound) return; // every level above is at least as large
        entry = bound;
    }
}

void PoolAllocator::LowerBound(uint32_t chunk, uint8_t largest) {
    // The levels above keep their (now possibly too high) bounds: a search that trusts
    // one finds no child large enough and lowers it then.
    mpBound[0][chunk] = largest;
}

void PoolAllocator::UpdateIndexMode() {
    if (!mbIndexed) {
        if (mnFreeBlocks > kIndexOn) BuildIndex();
    } else if (mnFreeBlocks < kIndexOff) {
        mbIndexed = false;
    }
}

void PoolAllocator::BuildIndex() {
    // Only the entries up to the highest chunk raised last time can be non-zero.
    for (uint32_t level = 0; level < mnSummaryLevels; ++level) {
        const uint64_t used = (uint64_t(mnTopChunk) >> (6 * level)) + 1;
        std::fill(mpBound[level], mpBound[level] + std::min<uint64_t>(used, mnBoundEntries[level]), uint8_t(0));
    }
    mnTopChunk = 0;
    mnTopLevel = 0;
    for (uint64_t start = mStarts.FindNext(0); start != PoolBitmap::kNone;) {
        const uint32_t end = EndOf(static_cast<uint32_t>(start));
        RaiseBound(static_cast<uint32_t>(start), static_cast<uint32_t>(end - start + 1));
        start = mStarts.FindNext(uint64_t(end) + 1);
    }
    mbIndexed = true;
}

bool PoolAllocator::IsIndexConsistent() const {
    if (!mStarts.IsConsistent() || !mEnds.IsConsistent()) return false;
    // Starts and ends alternate: each start's end comes before the next start, with
    // at least one granule in use between two free blocks.
    uint64_t count = mnHeadSize != 0 ? 1 : 0;
    uint64_t bytes = uint64_t(mnHeadSize) * 16;
    uint64_t previousEnd = mnHeadSize != 0 ? uint64_t(mnHeadStart) + mnHeadSize - 1 : PoolBitmap::kNone;
    uint64_t ends = 0;
    for (uint64_t end = mEnds.FindNext(0); end != PoolBitmap::kNone; end = mEnds.FindNext(end + 1)) ++ends;
    for (uint64_t start = mStarts.FindNext(0); start != PoolBitmap::kNone; start = mStarts.FindNext(start + 1)) {
        if (mnHeadSize == 0) return false; // blocks in the bitmaps but no head
        if (previousEnd != PoolBitmap::kNone && start <= previousEnd + 1) return false;
        const uint64_t end = EndOf(static_cast<uint32_t>(start));
        if (end == PoolBitmap::kNone || end - start + 1 < kMinSplitGranules) return false;
        const uint64_t following = mStarts.FindNext(start + 1);
        if (following != PoolBitmap::kNone && following <= end) return false;
        if (mbIndexed) {
            const uint32_t chunk = static_cast<uint32_t>(start >> 6);
            if (chunk > mnTopChunk || mpBound[0][chunk] < SizeCode(static_cast<uint32_t>(end - start + 1))) return false;
        }
        ++count;
        bytes += (end - start + 1) * 16;
        previousEnd = end;
    }
    if (count != mnFreeBlocks || bytes != mnFreeBytes || ends + (mnHeadSize != 0 ? 1 : 0) != count) return false;
    if (!mbIndexed) return true;
    // Each summary entry covers the 64 below it.
    for (uint32_t level = 1; level < mnSummaryLevels; ++level) {
        for (uint32_t i = 0; i < mnBoundEntries[level]; ++i) {
            if (uint64_t(i) * 64 >= mnBoundEntries[level - 1]) break;
            if (mpBound[level][i] < GroupMax(mpBound[level - 1] + uint64_t(i) * 64)) return false;
        }
    }
    return true;
}

std::vector<PoolAllocator::FreeBlockInfo> PoolAllocator::GetFreeList() const {
    std::vector<FreeBlockInfo> list;
    if (mnHeadSize != 0) list.push_back({uint64_t(mnHeadStart) * 16, uint64_t(mnHeadSize) * 16});
    for (uint64_t start = mStarts.FindNext(0); start != PoolBitmap::kNone;) {
        const uint64_t end = EndOf(static_cast<uint32_t>(start));
        list.push_back({start * 16, (end - start + 1) * 16});
        start = mStarts.FindNext(end + 1);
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
