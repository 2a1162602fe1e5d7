/*
 * Checks gradient noise built on a permutation table, first the table itself and then the values
 * computed from it. The default constructor must give a fixed table and the seeded one a
 * repeatable shuffle; the value tests then cover whole-number inputs, repetition after 256 units,
 * output ranges, smoothness and extreme floats. The one- and two-argument forms are centred on 0,
 * the three-argument form on 0.5, so the expected values differ between them.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/PerlinNoise.h"

using Math::PerlinNoise;

namespace {

// The table must hold 0 to 255 once each, plus a copy of entry 0 at index 256, so that reading the
// right-hand neighbour of entry 255 needs no wrap.
void ExpectPermutationWithCopiedFirst(std::vector<int32_t> const& table) {
    // A wrong size ends this helper before index 256 is read; the calling test carries on.
    ASSERT_EQ(table.size(), 257u);
    EXPECT_EQ(table[256], table[0]);
    // The last entry is left out because it repeats the first and would break the comparison with
    // 0 to 255.
    std::vector<int32_t> sorted(table.begin(), table.end() - 1);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> expected(256);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
}

} // namespace

TEST(PerlinNoise, DefaultTableIsTheReferencePermutation) {
    PerlinNoise const noise;
    std::vector<int32_t> const& p = noise.GetTable();
    ExpectPermutationWithCopiedFirst(p);
    EXPECT_EQ(p[0], 151);
    EXPECT_EQ(p[1], 160);
    EXPECT_EQ(p[2], 137);
    EXPECT_EQ(p[3], 91);
    EXPECT_EQ(p[255], 180);
    EXPECT_EQ(p[256], 151);
}

TEST(PerlinNoise, SeededTablesAreEqualForEqualSeeds) {
    // Includes both ends of the unsigned range, 0 and 0xFFFFFFFF.
    for (unsigned seed : {0u, 1u, 42u, 12345u, 0xFFFFFFFFu}) {
        PerlinNoise const a(seed), b(seed);
        EXPECT_EQ(a.GetTable(), b.GetTable()) << seed;
        ExpectPermutationWithCopiedFirst(a.GetTable());
    }
    EXPECT_NE(PerlinNoise(1).GetTable(), PerlinNoise(2).GetTable());
}

// First entries for a few seeds, computed with an independent MT19937 and the same
// draw-and-swap shuffle; they pin the generator, its seeding and the unbiased draw.
TEST(PerlinNoise, SeededTableMatchesTheReferenceShuffle) {
    struct Case {
        unsigned seed;
        int32_t first[8];
        // The seventh value is entry 256 and so equals first[0]: 75 at both ends for seed 0.
        int32_t last[7]; // entries 250 to 256
    };
    Case const cases[] = {
        {0, {75, 229, 58, 181, 81, 61, 241, 162}, {106, 64, 138, 26, 243, 244, 75}},
        {1, {227, 104, 23, 127, 24, 77, 47, 123}, {73, 233, 102, 88, 236, 215, 227}},
        {42, {9, 187, 211, 40, 72, 8, 13, 131}, {155, 252, 23, 192, 180, 65, 9}},
        {12345, {92, 65, 117, 42, 124, 223, 102, 197}, {4, 34, 49, 143, 190, 103, 92}},
    };
    for (Case const& c : cases) {
        PerlinNoise const noise(c.seed);
        std::vector<int32_t> const& p = noise.GetTable();
        for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], c.first[i]) << "seed " << c.seed << " entry " << i;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(p[250 + i], c.last[i]) << "seed " << c.seed << " entry " << 250 + i;
    }
}

TEST(PerlinNoise, LatticePointsGiveTheMidValue) {
    PerlinNoise const reference;
    PerlinNoise const seeded(77);
    for (PerlinNoise const* noise : {&reference, &seeded}) {
        // At whole numbers the offset from the lattice point is 0, which cancels the gradients
        // whatever the table holds. Negative values and those from 256 up also go through the wrap
        // of the index.
        for (float x : {-300.0f, -1.0f, 0.0f, 1.0f, 17.0f, 255.0f, 256.0f, 1000.0f}) {
            EXPECT_EQ(noise->noise(x), 0.0f) << x;
            EXPECT_EQ(noise->noise(x, 3.0f - x), 0.0f) << x;
            EXPECT_EQ(noise->noise(x, -x, 7.0f), 0.5f) << x;
        }
    }
}

TEST(PerlinNoise, KnownValuesOfTheReferenceTable) {
    PerlinNoise const noise;
    // x = 0.5: p[0] = 151 is odd, p[1] = 160 even: grads -0.5 and -0.5.
    EXPECT_EQ(noise.noise(0.5f), -1.0f);
    // x = 255.5 reads entries 255 (180) and 256 (151): grads 0.5 and 0.5.
    EXPECT_EQ(noise.noise(255.5f), 1.0f);
    // The same point one period away.
    EXPECT_EQ(noise.noise(-0.5f), noise.noise(255.5f));
    // The coordinates are multiples of a quarter, so adding 256 or 512 is exact in float and the
    // fractions stay identical; the results can be compared for equality.
    EXPECT_EQ(noise.noise(3.25f, 1.75f, -2.5f), noise.noise(3.25f + 256.0f, 1.75f - 256.0f, -2.5f + 512.0f));
}

TEST(PerlinNoise, StaysInRange) {
    PerlinNoise const noise(5);
    for (int i = 0; i < 4000; ++i) {
        // x runs from -300 to about 392, more than two periods, and crosses zero on the way.
        float const x = float(i) * 0.173f - 300.0f;
        float const y = float(i % 97) * 0.311f;
        float const z = float(i % 13) * 0.57f - 3.0f;
        float const n1 = noise.noise(x);
        float const n3 = noise.noise(x, y, z);
        EXPECT_GE(n1, -1.0f);
        EXPECT_LE(n1, 1.0f);
        EXPECT_GE(n3, 0.0f);
        EXPECT_LE(n3, 1.0f);
        // The two-argument form gets a wider bound, 2 on either side of zero.
        EXPECT_LE(std::fabs(noise.noise(x, y)), 2.0f);
    }
}

TEST(PerlinNoise, IsContinuous) {
    PerlinNoise const noise;
    for (float x = -3.0f; x < 3.0f; x += 0.01f) {
        // The inputs lie 1e-4 apart and the results may differ by 1e-3, so slopes up to about 10
        // pass while a jump at a cell border would not.
        EXPECT_NEAR(noise.noise(x), noise.noise(x + 1e-4f), 1e-3f) << x;
        EXPECT_NEAR(noise.noise(x, 0.3f, 0.7f), noise.noise(x + 1e-4f, 0.3f, 0.7f), 1e-3f) << x;
    }
}

// Inputs beyond the 32-bit lattice range: the conversion is kept defined.
TEST(PerlinNoise, HugeAndNonFiniteInputsAreSafe) {
    PerlinNoise const noise;
    EXPECT_TRUE(std::isfinite(noise.noise(3e9f)));
    EXPECT_TRUE(std::isfinite(noise.noise(-3e9f, 1e20f)));
    // The second value is the lowest 32-bit integer, the third the largest float below 2^31, so
    // both sides of the conversion limit are touched.
    EXPECT_TRUE(std::isfinite(noise.noise(5e30f, -2147483648.0f, 2147483520.0f)));
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(noise.noise(nan)));
    // Infinity has no fractional part, so one infinite coordinate has to turn the whole result
    // into NaN.
    EXPECT_TRUE(std::isnan(noise.noise(inf, 0.5f, 0.5f)));
}
