/*
 * Pins the string hash to fixed values and rebuilds some of them step by step with 64-bit FNV-1a.
 * The terminating NUL is hashed like any other byte, bytes are sign-extended before mixing, and a
 * null pointer gives 0. A change to any of these rules alters the hashes and fails here.
 */
#include "foundation/StringHasher.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The standard 64-bit FNV-1a offset basis and prime.
constexpr uint64_t kBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kPrime = 0x100000001b3ull;

// The engine hashes names at compile time too.
static_assert(StringHasher("") == 0xaf63bd4c8601b7dfull);
// Null and empty text are told apart: one gives 0, the other a real hash.
static_assert(StringHasher(nullptr) == 0);

struct HashCase {
    const char* mText;
    uint64_t mnExpected;
};

class StringHasherValues : public ::testing::TestWithParam<HashCase> {};

TEST_P(StringHasherValues, MatchesPinnedValue) { EXPECT_EQ(StringHasher(GetParam().mText), GetParam().mnExpected); }

INSTANTIATE_TEST_SUITE_P(Pinned, StringHasherValues,
                         ::testing::Values(HashCase{nullptr, 0}, HashCase{"", 0xaf63bd4c8601b7dfull},
                                           HashCase{"abc", 0xfc17bb83ee075471ull},
                                           HashCase{"\xE9", 0xf79a7df84ae940acull}));

TEST(StringHasher, EmptyTextHashesItsNulNotTheBasis) {
    // One step of FNV-1a over the NUL byte.
    EXPECT_EQ(StringHasher(""), (kBasis ^ 0) * kPrime);
    EXPECT_NE(StringHasher(""), kBasis);
}

TEST(StringHasher, HighByteIsSignExtended) {
    // Worked by hand: 0xE9 as a signed char is -23, which as 64 bits is 0xFFFFFFFFFFFFFFE9.
    const uint64_t nSigned = (((kBasis ^ 0xFFFFFFFFFFFFFFE9ull) * kPrime) ^ 0) * kPrime;
    const uint64_t nUnsigned = (((kBasis ^ 0xE9ull) * kPrime) ^ 0) * kPrime;
    EXPECT_EQ(StringHasher("\xE9"), nSigned);
    EXPECT_NE(StringHasher("\xE9"), nUnsigned);
}

TEST(StringHasher, EveryByteAndTheNulAreMixedInOrder) {
    uint64_t nExpected = kBasis;
    // The NUL is listed because the hash includes it.
    for (const char c : {'a', 'b', 'c', '\0'}) nExpected = (nExpected ^ static_cast<uint64_t>(c)) * kPrime;
    EXPECT_EQ(StringHasher("abc"), nExpected);
    EXPECT_NE(StringHasher("ab"), StringHasher("ba"));
}

TEST(StringHasher, StopsAtTheFirstNul) {
    // The array continues after the embedded NUL, and those bytes must not count.
    const char text[] = "ab\0cd";
    EXPECT_EQ(StringHasher(text), StringHasher("ab"));
}

} // namespace
