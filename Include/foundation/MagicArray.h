// The engine's pool container: elements live in blocks of 64 slots whose storage never
// moves, so an element keeps its address from creation to removal. A new element takes
// the lowest free slot of the first block that has one; removal leaves the storage in
// place, so an owner may remove the element under its iterator while walking the pool.
// Holds every component pool, each scene's game objects and the graphics resources.
#pragma once

#include "foundation/AddressSanitizer.h"
#include "foundation/AutoArray.h"
#include "foundation/MagicArrayBuilder.h"

#include <bit>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

template <typename T, typename Builder = Ctor::MagicArrayBuilder<T, 64, 16, Quorvane::DefaultAllocator<T[]>>>
class MagicArray {
    using Allocator = typename Builder::AllocatorType;
    static constexpr uint32_t kBlockSize = Builder::blk_sz;
    static constexpr uint32_t kBlockReserve = Builder::blk_max;
    static constexpr uint32_t kShift = Builder::shift;
    static constexpr uint32_t kOffset = Builder::offset;

public:
    // The array is its block list, an AutoArray, and two indices: it may move by a byte copy.
    using BitwiseRelocatable = MagicArray;
    class Iterator;

    // Storage for 64 elements and the mask of the slots that hold one. A block owns its
    // storage (its destructor frees it), so it cannot be copied; the array's own list
    // relocates blocks by byte copy and destroys each once.
    class Block {
    public:
        using BitwiseRelocatable = Block;
        // A mask word whose 64 slots are all taken.
        static constexpr uint64_t Range = 0xFFFFFFFFFFFFFFFFull;

        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        // Returns the storage to the pool; the elements were destroyed by the array.
        ~Block() {
            if (mpStorage != nullptr) {
                Allocator::Deallocate(mpStorage);
                mpStorage = nullptr;
            }
        }

        // Claims the lowest free slot without constructing anything; null when full.
        T* ConsumeNextEmpty() {
            const uint64_t slot = ClaimSlot();
            if (slot == kBlockSize) return nullptr;
            Quorvane::AsanUnpoison(mpStorage + slot, sizeof(T));
            return mpStorage + slot;
        }
        // Claims the lowest free slot and copies value there; null when full.
        T* InsertNextEmpty(const T& value) { return Emplace(value); }
        // Claims the lowest free slot and constructs an element there; null when full.
        // A throwing constructor leaves the slot free again.
        template <typename... Args>
        T* Emplace(Args&&... args) {
            const uint64_t slot = ClaimSlot();
            if (slot == kBlockSize) return nullptr;
            T* element = mpStorage + slot;
            Quorvane::AsanUnpoison(element, sizeof(T));
            try {
                ::new (static_cast<void*>(element)) T(std::forward<Args>(args)...);
            } catch (...) {
                mnMask[GetPresentIndex(slot)] &= ~(uint64_t(1) << (slot & 63));
                Quorvane::AsanPoison(element, sizeof(T));
                throw;
            }
            return element;
        }

        // The mask word that holds a slot's bit.
        static uint64_t GetPresentIndex(uint64_t slot) { return slot >> 6; }

    private:
        friend class MagicArray;
        friend class Iterator;

        // Sets the bit of the lowest free slot and returns the slot; kBlockSize when full.
        uint64_t ClaimSlot() {
            for (uint64_t word = 0; word < kWords; ++word) {
                if (mnMask[word] == Range) continue;
                const uint64_t bit = static_cast<uint64_t>(std::countr_zero(~mnMask[word]));
                mnMask[word] |= uint64_t(1) << bit;
                return word * 64 + bit;
            }
            return kBlockSize;
        }
        bool IsPresent(uint64_t slot) const { return (mnMask[GetPresentIndex(slot)] >> (slot & 63)) & 1; }

        static constexpr uint64_t kWords = kBlockSize / 64;

        T* mpStorage = nullptr; // raw room for 64 elements; null until the block is used
        uint64_t mnMask[kWords] = {};
    };

    // Walks the live elements in block order, ascending slots within a block. The
    // element under the iterator may be removed before advancing; elements created
    // ahead of it in existing blocks are visited, blocks appended later are not.
    class Iterator {
    public:
        Iterator(const AutoArray<Block>& blocks, T* const& element, uint64_t slot)
            : mpBlock(blocks.begin()), mpListEnd(blocks.end()), mpElement(element), mnSlot(slot) {}

        Iterator& operator++() {
            for (;;) {
                const uint64_t next = mnSlot + 1;
                if (next <= kOffset) {
                    const uint64_t later = mpBlock->mnMask[0] >> next;
                    if (later != 0) {
                        mnSlot = next + static_cast<uint64_t>(std::countr_zero(later));
                        mpElement = mpBlock->mpStorage + mnSlot;
                        return *this;
                    }
                }
                ++mpBlock;
                mnSlot = 0;
                if (mpBlock == mpListEnd) {
                    mpElement = nullptr;
                    return *this;
                }
                mpElement = mpBlock->mpStorage;
                if (mpElement == nullptr || (mpBlock->mnMask[0] & 1) != 0) return *this;
            }
        }
        // Iterators are equal when they point at the same element.
        bool operator!=(const Iterator& other) const { return mpElement != other.mpElement; }
        bool operator==(const Iterator& other) const { return mpElement == other.mpElement; }
        T& operator*() const { return *mpElement; }
        T* operator->() const { return mpElement; }

    private:
        static_assert(kBlockSize == 64, "the walk reads one mask word per block");

        const Block* mpBlock;
        const Block* mpListEnd; // the list's end when the walk began
        T* mpElement;           // null at the end
        uint64_t mnSlot;
    };

    // Reserves the block list and adds one block without storage; no element storage yet.
    MagicArray() : mBlocks(kBlockReserve) { mBlocks.EmplaceBack(); }
    // Takes the other array's blocks; the other is left with none and may only be
    // destroyed or assigned to.
    MagicArray(MagicArray&& other) noexcept
        : mBlocks(std::move(other.mBlocks)), mnFirstOpen(other.mnFirstOpen), mnLastRemoved(other.mnLastRemoved) {
        other.mnFirstOpen = other.mnLastRemoved = 0;
    }
    MagicArray& operator=(MagicArray&& other) noexcept {
        MagicArray dying(std::move(other));
        std::swap(mBlocks, dying.mBlocks);
        std::swap(mnFirstOpen, dying.mnFirstOpen);
        std::swap(mnLastRemoved, dying.mnLastRemoved);
        return *this;
    }
    MagicArray(const MagicArray&) = delete;
    MagicArray& operator=(const MagicArray&) = delete;

    // Destroys the elements, then the blocks from the last (each returning its storage).
    ~MagicArray() { clear(); }

    // Constructs an element in the lowest free slot of the first block with room and
    // returns its address, never null. The arguments may be an element of this array.
    template <typename... Args>
    T* Emplace(Args&&... args) {
        // Blocks before the hint are known to be full, so the walk may start there.
        for (uint64_t k = mnFirstOpen; k < mBlocks.size(); ++k) {
            Block& block = mBlocks[k];
            if (block.mpStorage == nullptr) Allocate(block);
            if (T* element = block.Emplace(std::forward<Args>(args)...)) return element;
            mnFirstOpen = k + 1;
        }
        mBlocks.EmplaceBack();
        Block& block = mBlocks.back();
        Allocate(block);
        return block.Emplace(std::forward<Args>(args)...);
    }
    T* Insert(const T& value) { return Emplace(value); }

    // Destroys the element at that address and frees its slot. An address in no block,
    // or of a free slot, is ignored.
    void Remove(T* element) {
        const auto address = reinterpret_cast<uintptr_t>(element);
        const uint64_t count = mBlocks.size();
        // Removals come in runs along the blocks (a walk removing marked elements), so
        // the search starts at the block of the last removal and goes round from there;
        // storages never overlap, so the order cannot change which block is found.
        uint64_t k = mnLastRemoved < count ? mnLastRemoved : 0;
        for (uint64_t n = 0; n < count; ++n, k = k + 1 == count ? 0 : k + 1) {
            Block& block = mBlocks[k];
            if (block.mpStorage == nullptr) continue;
            const auto first = reinterpret_cast<uintptr_t>(block.mpStorage);
            if (address < first || address >= first + kBlockSize * sizeof(T)) continue;
            const uint64_t slot = (address - first) / sizeof(T);
            if (block.IsPresent(slot)) {
                Destroy(block.mpStorage[slot]);
                block.mnMask[Block::GetPresentIndex(slot)] &= ~(uint64_t(1) << (slot & 63));
                Quorvane::AsanPoison(block.mpStorage + slot, sizeof(T));
                if (k < mnFirstOpen) mnFirstOpen = k;
            }
            mnLastRemoved = k;
            return;
        }
    }

    // Destroys every element in ascending order; blocks and their storage stay.
    void clear() {
        for (Block& block : mBlocks) {
            if (block.mpStorage == nullptr) break;
            for (uint64_t word = 0; word < Block::kWords; ++word) {
                while (block.mnMask[word] != 0) {
                    const uint64_t bit = static_cast<uint64_t>(std::countr_zero(block.mnMask[word]));
                    const uint64_t slot = word * 64 + bit;
                    Destroy(block.mpStorage[slot]);
                    block.mnMask[word] &= ~(uint64_t(1) << bit);
                    Quorvane::AsanPoison(block.mpStorage + slot, sizeof(T));
                }
            }
        }
        mnFirstOpen = 0;
    }

    // Number of live elements.
    uint64_t size() const {
        uint64_t count = 0;
        for (const Block& block : mBlocks) {
            for (uint64_t word = 0; word < Block::kWords; ++word) count += std::popcount(block.mnMask[word]);
        }
        return count;
    }

    bool IsEmpty() const {
        for (const Block& block : mBlocks) {
            if (block.mpStorage == nullptr) break;
            for (uint64_t word = 0; word < Block::kWords; ++word) {
                if (block.mnMask[word] != 0) return false;
            }
        }
        return true;
    }

    // The slot at index i (block i / 64, slot i % 64), unchecked: meaningful only in an
    // array filled without removals since it was made or cleared, where index i is the
    // i-th element created.
    T& operator[](uint64_t i) const { return mBlocks[i >> kShift].mpStorage[i & kOffset]; }

    // Blocks in the list and the room the list has for blocks.
    uint64_t GetBlockCount() const { return mBlocks.size(); }
    uint64_t GetBlockCapacity() const { return mBlocks.Cap(); }

    Iterator begin() const {
        if (mBlocks.IsEmpty()) return end();
        Iterator it(mBlocks, mBlocks[0].mpStorage, 0);
        if ((mBlocks[0].mnMask[0] & 1) == 0) ++it;
        return it;
    }
    Iterator end() const { return Iterator(mBlocks, nullptr, 0); }

private:
    // Gives a block its storage, uninitialised; free slots stay poisoned under ASan.
    static void Allocate(Block& block) {
        block.mpStorage = Allocator::Allocate(kBlockSize);
        Quorvane::AsanPoison(block.mpStorage, kBlockSize * sizeof(T));
    }
    // Ends an element's life in place; the pool keeps the memory.
    static void Destroy(T& element) {
        if constexpr (!std::is_trivially_destructible_v<T>) element.~T();
    }

    AutoArray<Block> mBlocks;
    // Search hints only; they never change which slot an element takes.
    uint64_t mnFirstOpen = 0;   // every block below this index is full
    uint64_t mnLastRemoved = 0; // block of the last removal
};
