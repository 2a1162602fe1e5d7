// The engine's name hash: 64-bit FNV-1a over a string's bytes including its
// terminating NUL. Every lookup by name (OString equality, hashed maps, handler
// tables) compares these values, so the exact byte treatment below is part of the
// saved and compared data and must not change.
#pragma once

#include <cstdint>

inline constexpr uint64_t kStringHashBasis = 0xcbf29ce484222325ull;
inline constexpr uint64_t kStringHashPrime = 0x100000001b3ull;

// 0 for null. Each char is sign-extended to 64 bits before it is mixed in, so bytes
// 0x80-0xFF flip the upper bits as well; the NUL is hashed too, which is why the empty
// text gives 0xaf63bd4c8601b7df rather than the basis. constexpr so that tables of
// names can hold precomputed values.
constexpr uint64_t StringHasher(const char* s) {
    if (s == nullptr) return 0;
    uint64_t nHash = kStringHashBasis;
    for (;; ++s) {
        nHash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*s)));
        nHash *= kStringHashPrime;
        if (*s == '\0') return nHash;
    }
}
