// A fixed array of N elements stored inline, with a compile-time size; the engine's
// per-type function tables and small fixed lists. Indices are not checked.
#pragma once

#include "foundation/IsBitwiseRelocatable.h"

#include <cstdint>

template <typename T, uint64_t N>
struct Array {
    static constexpr uint64_t mnSize = N;

    T& operator[](uint64_t i) { return mData[i]; }
    const T& operator[](uint64_t i) const { return mData[i]; }
    T* begin() { return mData; }
    const T* begin() const { return mData; }
    T* end() { return mData + N; }
    const T* end() const { return mData + N; }
    static constexpr uint64_t size() { return N; }

    T mData[N];
};

template <typename T, uint64_t N>
struct IsBitwiseRelocatable<Array<T, N>> : IsBitwiseRelocatable<T> {};
