// A binary min-heap stored in an AutoArray: element i has its children at 2i+1 and
// 2i+2 and element 0 is the smallest by Compare (a strict "less"). Equal keys never
// move past one another. The time system keeps its queue of timers in one.
#pragma once

#include "foundation/AutoArray.h"

#include <cstdint>
#include <functional>
#include <utility>

template <typename T, typename Container = AutoArray<T>, typename Compare = std::less<T>>
class Heap {
public:
    using BitwiseRelocatable = Heap;

    Heap() = default;
    explicit Heap(Compare compare) : mCompare(std::move(compare)) {}

    // Pointer to the smallest element; the heap must not be empty.
    T* First() { return mArray.begin(); }
    const T* First() const { return mArray.begin(); }
    uint64_t Size() const { return mArray.size(); }
    bool IsEmpty() const { return static_cast<uint32_t>(mArray.size()) == 0; }
    void Clear() { mArray.clear(); }

    static uint32_t Left(uint32_t i) { return 2 * i + 1; }
    static uint32_t Right(uint32_t i) { return 2 * i + 2; }
    static uint32_t Child(uint32_t i) { return 2 * i + 2; }

    T& operator[](uint64_t i) { return mArray[i]; }
    const T& operator[](uint64_t i) const { return mArray[i]; }
    T* begin() { return mArray.begin(); }
    const T* begin() const { return mArray.begin(); }
    T* end() { return mArray.end(); }
    const T* end() const { return mArray.end(); }

    // Adds an element and lets it rise while it is strictly smaller than its parent.
    void Push(const T& value) {
        mArray.push_back(value);
        SiftUp(static_cast<uint32_t>(mArray.size() - 1));
    }
    void Push(T&& value) {
        mArray.push_back(std::move(value));
        SiftUp(static_cast<uint32_t>(mArray.size() - 1));
    }

    // Removes the smallest element: the last element takes the root and sinks, going
    // to the right child only when it is strictly smaller than the left one.
    void Pop() {
        using std::swap;
        const uint32_t last = static_cast<uint32_t>(mArray.size() - 1);
        if (last != 0) swap(mArray[0], mArray[last]);
        mArray.pop_back();
        const uint32_t n = static_cast<uint32_t>(mArray.size());
        uint32_t i = 0;
        uint32_t candidate = (n > 2 && mCompare(mArray[2], mArray[1])) ? 2 : 1;
        while (Left(i) < n) {
            if (!mCompare(mArray[candidate], mArray[i])) break;
            swap(mArray[candidate], mArray[i]);
            i = candidate;
            const uint32_t left = Left(i);
            const uint32_t right = Right(i);
            candidate = (right < n && mCompare(mArray[right], mArray[left])) ? right : left;
        }
    }

private:
    void SiftUp(uint32_t i) {
        using std::swap;
        while (i > 0) {
            const uint32_t parent = (i - 1) / 2;
            if (!mCompare(mArray[i], mArray[parent])) break;
            swap(mArray[i], mArray[parent]);
            i = parent;
        }
    }

    Container mArray;
    [[no_unique_address]] Compare mCompare;
};
