// The engine's allocator: every engine container, string, shared block, system and
// game object takes its memory from one process-wide 1 GiB first-fit pool through
// DefaultAllocator<void>::Alloc / Free. DefaultAllocator<T[]> is the typed form that
// containers take as their allocator argument.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvane {

template <typename T>
struct DefaultAllocator;

template <>
struct DefaultAllocator<void> {
    // Returns a block of at least `size` bytes aligned to max(align, 16); null for size 0.
    // Throws std::bad_alloc when no free block fits, and for blocks of 64 MiB or more
    // or alignments above 64, which the block header cannot record.
    static void* Alloc(uint64_t size, uint64_t align = 16);
    // Returns a block obtained from Alloc; null is ignored.
    static void Free(void* p);

    DefaultAllocator& operator=(const DefaultAllocator&) { return *this; }
    DefaultAllocator& operator=(DefaultAllocator&&) { return *this; }
};

template <typename T>
struct DefaultAllocator<T[]> {
    static T* Allocate(uint64_t n) {
        return static_cast<T*>(DefaultAllocator<void>::Alloc(n * sizeof(T), 16));
    }
    static void Deallocate(T* p) { DefaultAllocator<void>::Free(p); }
};

} // namespace Quorvane
