// The engine's growable contiguous array. Its storage is one 16-aligned block of the
// engine pool that grows by a factor of about 1.618 (2, 3, 4, 6, 9, 14, 22, ...); the
// array owns its elements and destroys them from the last to the first. No index,
// position or emptiness is checked.
#pragma once

#include "foundation/DefaultAllocator.h"
#include "foundation/IsBitwiseRelocatable.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename T, typename Allocator = Quorvane::DefaultAllocator<T[]>>
class AutoArray {
public:
    // The array is three pointers into a block that never refers back to it.
    using BitwiseRelocatable = AutoArray;
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    AutoArray() noexcept = default;

    // Capacity n, size 0; no storage when n is 0.
    explicit AutoArray(uint64_t n) {
        if (n == 0) return;
        mpBegin = Allocate(n);
        mpEnd = mpBegin;
        mpCapacityEnd = mpBegin + n;
    }

    // The copy's capacity is exactly the source's size.
    AutoArray(const AutoArray& other) {
        const uint64_t n = other.size();
        if (n == 0) return;
        T* storage = Allocate(n);
        try {
            mpEnd = ArrayCopy(other.mpBegin, other.mpEnd, storage);
        } catch (...) {
            Deallocate(storage);
            throw;
        }
        mpBegin = storage;
        mpCapacityEnd = storage + n;
    }

    AutoArray(AutoArray&& other) noexcept
        : mpBegin(other.mpBegin), mpCapacityEnd(other.mpCapacityEnd), mpEnd(other.mpEnd) {
        other.mpBegin = other.mpCapacityEnd = other.mpEnd = nullptr;
    }

    ~AutoArray() {
        clear();
        Deallocate(mpBegin);
    }

    // Regrows to exactly the source's size when the destination holds fewer elements,
    // even if its capacity would have been enough.
    AutoArray& operator=(const AutoArray& other) {
        if (this == &other) return *this;
        const uint64_t n = other.size();
        if (size() < n) GrowArray(n);
        DestroyArray(mpBegin, mpEnd);
        mpEnd = mpBegin;
        mpEnd = ArrayCopy(other.mpBegin, other.mpEnd, mpBegin);
        return *this;
    }

    // Exchanges the storage: the former contents die with the source.
    AutoArray& operator=(AutoArray&& other) noexcept {
        std::swap(mpBegin, other.mpBegin);
        std::swap(mpCapacityEnd, other.mpCapacityEnd);
        std::swap(mpEnd, other.mpEnd);
        return *this;
    }

    // Indexing, back() and the removals check their position in debug builds only.
    T& operator[](uint64_t i) {
        assert(i < size() && "AutoArray index out of range");
        return mpBegin[i];
    }
    const T& operator[](uint64_t i) const {
        assert(i < size() && "AutoArray index out of range");
        return mpBegin[i];
    }
    T* begin() { return mpBegin; }
    const T* begin() const { return mpBegin; }
    T* end() { return mpEnd; }
    const T* end() const { return mpEnd; }
    T& back() {
        assert(!IsEmpty() && "back() of an empty AutoArray");
        return mpEnd[-1];
    }
    const T& back() const {
        assert(!IsEmpty() && "back() of an empty AutoArray");
        return mpEnd[-1];
    }
    uint64_t size() const { return static_cast<uint64_t>(mpEnd - mpBegin); }
    uint64_t Cap() const { return static_cast<uint64_t>(mpCapacityEnd - mpBegin); }
    bool IsEmpty() const { return mpEnd == mpBegin; }

    // Appends a copy. The value may be an element of this array: on growth it is
    // copied into the new storage before the old storage is released.
    void Insert(const T& value) { EmplaceBack(value); }
    void Insert(T&& value) { EmplaceBack(std::move(value)); }
    void push_back(const T& value) { EmplaceBack(value); }
    void push_back(T&& value) { EmplaceBack(std::move(value)); }

    template <typename... Args>
    T& EmplaceBack(Args&&... args) {
        if (mpEnd == mpCapacityEnd) return GrowAndAppend(std::forward<Args>(args)...);
        ::new (static_cast<void*>(mpEnd)) T(std::forward<Args>(args)...);
        return *mpEnd++;
    }

    // Inserts a copy before element i; i == size() appends.
    void Insert(const T& value, uint64_t i) {
        if (i >= size()) {
            EmplaceBack(value);
        } else if (Contains(&value)) {
            T copy(value); // shifting the elements would move the source under us
            InsertAt(std::move(copy), i);
        } else {
            InsertAt(value, i);
        }
    }

    // Drops the last element.
    void Remove() {
        assert(!IsEmpty() && "Remove() from an empty AutoArray");
        --mpEnd;
        Destroy(*mpEnd);
    }
    void pop_back() { Remove(); }

    // Removes one element, keeping the order of the rest.
    void Remove(uint64_t i) {
        assert(i < size() && "AutoArray index out of range");
        Remove(mpBegin + i);
    }
    void Remove(T* position) {
        assert(position >= mpBegin && position < mpEnd && "Remove of an element not in the AutoArray");
        for (T* p = position; p + 1 < mpEnd; ++p) *p = std::move(p[1]);
        Remove();
    }

    // Removes every element equal to value, keeping the order of the rest.
    void Remove(const T& value) {
        if (Contains(&value)) {
            const T copy(value); // the compaction would overwrite the original
            RemoveEqual(copy);
        } else {
            RemoveEqual(value);
        }
    }

    // Removes one element by putting the last element in its place.
    void FastRemove(uint64_t i) {
        assert(i < size() && "AutoArray index out of range");
        FastRemove(mpBegin + i);
    }
    void FastRemove(T* position) {
        assert(position >= mpBegin && position < mpEnd && "FastRemove of an element not in the AutoArray");
        --mpEnd;
        if (position != mpEnd) {
            if constexpr (IsBitwiseRelocatableV<T>) {
                Destroy(*position);
                std::memcpy(static_cast<void*>(position), static_cast<const void*>(mpEnd), sizeof(T));
                return;
            } else {
                *position = std::move(*mpEnd);
            }
        }
        Destroy(*mpEnd);
    }

    // Removes the count elements from i on without keeping the order: the last count
    // elements fill the gap when enough follow it, otherwise the tail slides down.
    void FastRemoveRange(uint64_t i, uint64_t count) {
        if (count == 0) return;
        assert(i <= size() && count <= size() - i && "AutoArray range out of range");
        const uint64_t n = size();
        using std::swap;
        if (i + count + count <= n) {
            for (uint64_t k = 0; k < count; ++k) swap(mpBegin[i + k], mpBegin[n - count + k]);
        } else {
            for (uint64_t src = i + count, dst = i; src < n; ++src, ++dst) swap(mpBegin[dst], mpBegin[src]);
        }
        DestroyArray(mpEnd - count, mpEnd);
        mpEnd -= count;
    }
    void FastRemoveRange(T* first, T* last) {
        FastRemoveRange(static_cast<uint64_t>(first - mpBegin), static_cast<uint64_t>(last - first));
    }

    // Destroys every element from the back; the storage is kept.
    void clear() {
        DestroyArray(mpBegin, mpEnd);
        mpEnd = mpBegin;
    }

    // Makes room for n more elements: the capacity becomes exactly size() + n when it
    // was smaller.
    void reserve(uint64_t n) {
        if (static_cast<int64_t>(Cap()) < static_cast<int64_t>(size() + n)) GrowArray(size() + n);
    }

private:
    // The capacity after one step of growth from the current one.
    uint64_t NextCapacity() const {
        const uint64_t c = Cap();
        if (c <= 1) return 2;
        return static_cast<uint64_t>(static_cast<float>(c) * 1.618034f);
    }

    // Moves the elements into new storage of n slots (n == 0: the next growth step).
    // On failure the array keeps its old storage and contents.
    void GrowArray(uint64_t n) {
        const uint64_t newCapacity = n != 0 ? n : NextCapacity();
        const uint64_t count = size();
        T* storage = Allocate(newCapacity);
        if (count != 0) {
            try {
                ArrayMove(mpBegin, count, storage);
            } catch (...) {
                Deallocate(storage); // a throwing copy left the old elements in place
                throw;
            }
        }
        Deallocate(mpBegin);
        mpBegin = storage;
        mpCapacityEnd = storage + newCapacity;
        mpEnd = storage + count;
    }

    // Growth for an append: the new element is made first, so arguments that refer to
    // the old storage are still valid when they are read.
    template <typename... Args>
    T& GrowAndAppend(Args&&... args) {
        const uint64_t newCapacity = NextCapacity();
        const uint64_t count = size();
        T* storage = Allocate(newCapacity);
        try {
            ::new (static_cast<void*>(storage + count)) T(std::forward<Args>(args)...);
        } catch (...) {
            Deallocate(storage);
            throw;
        }
        if (count != 0) {
            try {
                ArrayMove(mpBegin, count, storage);
            } catch (...) {
                Destroy(storage[count]);
                Deallocate(storage);
                throw;
            }
        }
        Deallocate(mpBegin);
        mpBegin = storage;
        mpCapacityEnd = storage + newCapacity;
        mpEnd = storage + count + 1;
        return storage[count];
    }

    template <typename U>
    void InsertAt(U&& value, uint64_t i) {
        if (mpEnd == mpCapacityEnd) GrowArray(0);
        T* slot = mpBegin + i;
        if constexpr (IsBitwiseRelocatableV<T>) {
            const uint64_t tail = static_cast<uint64_t>(mpEnd - slot) * sizeof(T);
            std::memmove(static_cast<void*>(slot + 1), static_cast<const void*>(slot), tail);
            try {
                ::new (static_cast<void*>(slot)) T(std::forward<U>(value));
            } catch (...) {
                std::memmove(static_cast<void*>(slot), static_cast<const void*>(slot + 1), tail);
                throw;
            }
            ++mpEnd;
        } else {
            ::new (static_cast<void*>(mpEnd)) T(std::move(mpEnd[-1]));
            ++mpEnd;
            for (T* p = mpEnd - 2; p > slot; --p) *p = std::move(p[-1]);
            *slot = std::forward<U>(value);
        }
    }

    void RemoveEqual(const T& value) {
        T* out = mpBegin;
        for (T* p = mpBegin; p != mpEnd; ++p) {
            if (*p == value) continue;
            if (out != p) *out = std::move(*p);
            ++out;
        }
        DestroyArray(out, mpEnd);
        mpEnd = out;
    }

    bool Contains(const T* p) const {
        const auto address = reinterpret_cast<uintptr_t>(p);
        return address >= reinterpret_cast<uintptr_t>(mpBegin) && address < reinterpret_cast<uintptr_t>(mpEnd);
    }

    // Pool block for n elements; null for 0.
    static T* Allocate(uint64_t n) { return n == 0 ? nullptr : Allocator::Allocate(n); }
    static void Deallocate(T* p) { Allocator::Deallocate(p); }

    // Relocates n elements into raw storage: one byte copy for relocatable types,
    // move construction (copy when the move may throw) for the rest. The source is
    // left as raw memory on success and untouched when a copy throws.
    static void ArrayMove(T* source, uint64_t n, T* destination) {
        if constexpr (IsBitwiseRelocatableV<T>) {
            std::memcpy(static_cast<void*>(destination), static_cast<const void*>(source), n * sizeof(T));
        } else if constexpr (std::is_nothrow_move_constructible_v<T> || !std::is_copy_constructible_v<T>) {
            for (uint64_t k = 0; k < n; ++k) {
                ::new (static_cast<void*>(destination + k)) T(std::move(source[k]));
                source[k].~T();
            }
        } else {
            ArrayCopy(source, source + n, destination);
            DestroyArray(source, source + n);
        }
    }

    // Copy-constructs [first, last) into raw storage in order; returns the end of the
    // copies. A throwing copy destroys the copies already made.
    static T* ArrayCopy(const T* first, const T* last, T* destination) {
        T* out = destination;
        try {
            for (; first != last; ++first, ++out) ::new (static_cast<void*>(out)) T(*first);
        } catch (...) {
            DestroyArray(destination, out);
            throw;
        }
        return out;
    }

    static void Destroy(T& element) {
        if constexpr (!std::is_trivially_destructible_v<T>) element.~T();
    }
    static void DestroyArray(T* first, T* last) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            while (last != first) (--last)->~T();
        }
    }

    T* mpBegin = nullptr;
    T* mpCapacityEnd = nullptr;
    T* mpEnd = nullptr;
};
