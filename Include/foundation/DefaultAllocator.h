// The engine's allocator: every engine container, string, shared block, system and
// game object takes its memory from one process-wide 1 GiB first-fit pool through
// DefaultAllocator<void>::Alloc / Free. DefaultAllocator<T[]> is the typed form that
// containers take as their allocator argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Quorvane {

class PoolAllocator;

template <typename T>
struct DefaultAllocator;

template <>
struct DefaultAllocator<void> {
    // Size of the process-wide pool in bytes (1 GiB).
    static constexpr uint64_t kPoolSize = uint64_t(1) << 30;

    // Returns a block of at least `size` bytes aligned to max(align, 16); null for size 0.
    // Throws std::bad_alloc when no free block fits, and for blocks of 64 MiB or more
    // or alignments above 64, which the block header cannot record.
    static void* Alloc(uint64_t size, uint64_t align = 16);
    // Returns a block obtained from Alloc; null is ignored.
    static void Free(void* p);

    // Creates the pool; Alloc does this on first use, so calling it is optional. The
    // pool's memory is reserved, not committed, and is never handed back: objects
    // that outlive every destructor (function-local statics) may still hold blocks.
    static void InitPool();
    // The process-wide pool, for accounting in tests and diagnostics.
    static PoolAllocator& GetPool();

    // Creates one object in the pool (its size at alignment 16, constructed in place).
    template <typename T, typename... Args>
    static T* New(Args&&... args) {
        void* p = Alloc(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
        try {
            return ::new (p) T(std::forward<Args>(args)...);
        } catch (...) {
            Free(p);
            throw;
        }
    }
    // Destroys an object made by New and releases its block; null is ignored. A
    // polymorphic object may be deleted through any base.
    template <typename T>
    static void Delete(T* object) {
        if (object == nullptr) return;
        void* block;
        if constexpr (std::is_polymorphic_v<T>) {
            block = dynamic_cast<void*>(object);
        } else {
            block = object;
        }
        object->~T();
        Free(block);
    }

    DefaultAllocator& operator=(const DefaultAllocator&) { return *this; }
    DefaultAllocator& operator=(DefaultAllocator&&) { return *this; }
};

template <typename T>
struct DefaultAllocator<T[]> {
    // Room for n elements, uninitialised; null for 0. Throws std::bad_alloc when the
    // byte count overflows or the pool has no room.
    static T* Allocate(uint64_t n) {
        if (n > UINT64_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(DefaultAllocator<void>::Alloc(n * sizeof(T), alignof(T) > 16 ? alignof(T) : 16));
    }
    static void Deallocate(T* p) { DefaultAllocator<void>::Free(p); }
};

} // namespace Quorvane
