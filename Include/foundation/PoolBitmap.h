// A set of bit positions with a summary level above each 64 words (one bit per word
// that is not zero), up to a single top word, so that the next set bit at or after a
// position and the last one at or before it are a few countr_zero / countl_zero calls
// away however sparse the set is. PoolAllocator keeps the starts and the ends of its
// free blocks in two of them. The words live in storage the owner provides.
#pragma once

#include <bit>
#include <cstdint>

namespace Quorvane {

class PoolBitmap {
public:
    static constexpr uint64_t kNone = ~uint64_t(0);
    static constexpr uint32_t kMaxLevels = 7; // 64^7 = 2^42 bits

    // Words needed for a set of positions 0 .. bits - 1, all levels together.
    static uint64_t WordsFor(uint64_t bits) {
        uint64_t total = 0;
        for (uint64_t words = WordCount(bits);; words = WordCount(words)) {
            total += words;
            if (words <= 1) return total;
        }
    }

    // Uses `words` (WordsFor(bits) of them, all zero: the empty set).
    void Attach(uint64_t* words, uint64_t bits) {
        mnBits = bits;
        mnLevels = 0;
        for (uint64_t count = WordCount(bits);; count = WordCount(count)) {
            mpLevel[mnLevels] = words;
            mnWords[mnLevels] = count;
            ++mnLevels;
            words += count;
            if (count <= 1) break;
        }
    }

    uint64_t GetBits() const { return mnBits; }

    bool Test(uint64_t i) const { return (mpLevel[0][i >> 6] >> (i & 63)) & 1; }

    // The 64 positions 64 w .. 64 w + 63 as one word.
    uint64_t Word(uint64_t w) const { return mpLevel[0][w]; }

    void Set(uint64_t i) {
        uint64_t& word = mpLevel[0][i >> 6];
        const uint64_t before = word;
        word = before | (uint64_t(1) << (i & 63));
        if (before == 0) SetAbove(i >> 6); // else the levels above already know this word
    }

    void Clear(uint64_t i) {
        uint64_t& word = mpLevel[0][i >> 6];
        word &= ~(uint64_t(1) << (i & 63));
        if (word == 0) ClearAbove(i >> 6);
    }

    // The lowest set position >= i; kNone when there is none.
    uint64_t FindNext(uint64_t i) const {
        if (i >= mnBits) return kNone;
        const uint64_t first = mpLevel[0][i >> 6] & (~uint64_t(0) << (i & 63));
        if (first != 0) return (i & ~uint64_t(63)) | static_cast<uint64_t>(std::countr_zero(first));
        // Up until a later word holds a bit, then down its lowest bits.
        uint32_t level = 0;
        for (;;) {
            i = (i >> 6) + 1;
            if (++level == mnLevels || (i >> 6) >= mnWords[level]) return kNone;
            const uint64_t word = mpLevel[level][i >> 6] & (~uint64_t(0) << (i & 63));
            if (word != 0) {
                i = (i & ~uint64_t(63)) | static_cast<uint64_t>(std::countr_zero(word));
                break;
            }
        }
        while (level-- > 0) i = (i << 6) | static_cast<uint64_t>(std::countr_zero(mpLevel[level][i]));
        return i;
    }

    // The highest set position <= i; kNone when there is none.
    uint64_t FindPrevious(uint64_t i) const {
        if (i >= mnBits) i = mnBits - 1;
        const uint64_t first = mpLevel[0][i >> 6] & UpTo(i & 63);
        if (first != 0) return (i & ~uint64_t(63)) | (63 - static_cast<uint64_t>(std::countl_zero(first)));
        uint32_t level = 0;
        for (;;) {
            if ((i >> 6) == 0) return kNone;
            i = (i >> 6) - 1;
            if (++level == mnLevels) return kNone;
            const uint64_t word = mpLevel[level][i >> 6] & UpTo(i & 63);
            if (word != 0) {
                i = (i & ~uint64_t(63)) | (63 - static_cast<uint64_t>(std::countl_zero(word)));
                break;
            }
        }
        while (level-- > 0) i = (i << 6) | (63 - static_cast<uint64_t>(std::countl_zero(mpLevel[level][i])));
        return i;
    }

    // Whether every summary bit says exactly whether its word is non-zero (for tests).
    bool IsConsistent() const {
        for (uint32_t level = 0; level + 1 < mnLevels; ++level) {
            for (uint64_t w = 0; w < mnWords[level]; ++w) {
                const bool bSummary = (mpLevel[level + 1][w >> 6] >> (w & 63)) & 1;
                if (bSummary != (mpLevel[level][w] != 0)) return false;
            }
        }
        return true;
    }

private:
    // Word w of level 0 became non-zero, or zero: the summary bits above follow.
    void SetAbove(uint64_t w) {
        for (uint32_t level = 1; level < mnLevels; ++level) {
            uint64_t& word = mpLevel[level][w >> 6];
            const uint64_t before = word;
            word = before | (uint64_t(1) << (w & 63));
            if (before != 0) return;
            w >>= 6;
        }
    }
    void ClearAbove(uint64_t w) {
        for (uint32_t level = 1; level < mnLevels; ++level) {
            uint64_t& word = mpLevel[level][w >> 6];
            word &= ~(uint64_t(1) << (w & 63));
            if (word != 0) return;
            w >>= 6;
        }
    }

    static uint64_t WordCount(uint64_t bits) { return bits == 0 ? 1 : (bits + 63) >> 6; }
    // Bits 0 .. bit of a word.
    static uint64_t UpTo(uint64_t bit) { return bit == 63 ? ~uint64_t(0) : (uint64_t(2) << bit) - 1; }

    uint64_t* mpLevel[kMaxLevels] = {};
    uint64_t mnWords[kMaxLevels] = {};
    uint64_t mnBits = 0;
    uint32_t mnLevels = 0;
};

} // namespace Quorvane
