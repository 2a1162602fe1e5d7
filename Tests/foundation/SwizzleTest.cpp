// Every swizzle member is checked against a scalar reference worked out from its name:
// the member list and this table are generated separately by
// scripts/generate_swizzles.py, and the expected lanes come from the letters here.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"

using Math::Vector2;
using Math::Vector3;
using Math::Vector4;

namespace {

// What a swizzle read gives, as lanes.
struct Lanes {
    std::vector<float> mValues;
};

// These overloads let the table use one expression for every read: the type a swizzle converts to
// picks the overload, and the number of lanes returned follows from it.
Lanes ToLanes(float f) { return {{f}}; }
Lanes ToLanes(Vector2 v) { return {{v.x, v.y}}; }
Lanes ToLanes(Vector3 const& v) { return {{v[0], v[1], v[2]}}; }
Lanes ToLanes(Vector4 v) { return {{v[0], v[1], v[2], v[3]}}; }

// Lane of a name letter: x y z w, and the Vector3 constants 0 and 1 (-1, -2 here).
int LetterLane(char c) {
    switch (c) {
    case 'x': return 0;
    case 'y': return 1;
    case 'z': return 2;
    case 'w': return 3;
    case '0': return -1;
    // '1' ends up here, as would any letter not listed, so a wrong name in the table would be read
    // as the constant 1.
    default: return -2;
    }
}

struct ReadCase {
    std::string mName;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    Lanes (*mRead)(Vector4 const&);
};
struct WriteCase {
    std::string mName;
    void (*mWrite)(Vector4&, float);
};
struct ReadCase3 {
    std::string mName;
    Lanes (*mRead)(Vector3 const&);
};
struct WriteCase3 {
    std::string mName;
    void (*mWrite)(Vector3&, float);
};

struct Table {
    std::vector<ReadCase> mRead4;
    std::vector<WriteCase> mWrite4;
    std::vector<ReadCase3> mRead3;
    std::vector<WriteCase3> mWrite3;
};

// Builds the table once, on the first call. The included list calls the four macros with bare
// member names; each macro turns the name into both the text that gives the expected lanes and the
// member access under test. The macros are undefined again straight after the include.
Table const& SwizzleTable() {
    static Table const table = [] {
        Table t;
#define QV_SWIZZLE4_READ(name) t.mRead4.push_back({#name, [](Vector4 const& v) { return ToLanes(v.name); }});
#define QV_SWIZZLE4_WRITE(name) t.mWrite4.push_back({#name, [](Vector4& v, float f) { v.name = f; }});
#define QV_SWIZZLE3_READ(name) t.mRead3.push_back({#name, [](Vector3 const& v) { return ToLanes(v.name); }});
#define QV_SWIZZLE3_WRITE(name) t.mWrite3.push_back({#name, [](Vector3& v, float f) { v.name = f; }});
#include "SwizzleTable.inl"
#undef QV_SWIZZLE4_READ
#undef QV_SWIZZLE4_WRITE
#undef QV_SWIZZLE3_READ
#undef QV_SWIZZLE3_WRITE
        return t;
    }();
    return table;
}

// Distinct lane values, so any mixed-up lane shows.
float const kSource[4] = {1.5f, -2.25f, 3.125f, 40.0f};

} // namespace

TEST(Swizzle, TableCoversEveryPattern) {
    Table const& t = SwizzleTable();
    // Names of one to four letters drawn from x, y, z and w, 340 in all.
    EXPECT_EQ(t.mRead4.size(), 4u + 16u + 64u + 256u);
    // Only single-lane writes are in the table; writes to several lanes are tested separately
    // below.
    EXPECT_EQ(t.mWrite4.size(), 4u);
    // Four-lane reads take three letters from x, y, z and a last one that may also be 0 or 1,
    // giving 27 * 5 = 135.
    EXPECT_EQ(t.mRead3.size(), 3u + 9u + 27u + 27u * 5u);
    EXPECT_EQ(t.mWrite3.size(), 3u);
}

TEST(Swizzle, EveryVector4ReadMatchesTheScalarReference) {
    Vector4 const v(kSource[0], kSource[1], kSource[2], kSource[3]);
    for (ReadCase const& c : SwizzleTable().mRead4) {
        Lanes const got = c.mRead(v);
        // One letter stands for one lane. A wrong size stops the test here, before the loop
        // indexes past the end.
        ASSERT_EQ(got.mValues.size(), c.mName.size()) << c.mName;
        for (size_t k = 0; k < c.mName.size(); ++k) {
            // For the name "zx" the expected lanes are kSource[2] and kSource[0], 3.125 and 1.5.
            EXPECT_EQ(got.mValues[k], kSource[LetterLane(c.mName[k])]) << c.mName << " lane " << k;
        }
    }
}

TEST(Swizzle, EveryVector4SingleLaneWriteReplacesOnlyThatLane) {
    for (WriteCase const& c : SwizzleTable().mWrite4) {
        Vector4 v(kSource[0], kSource[1], kSource[2], kSource[3]);
        // 99 is not among the source values, so a missed write and a write to the wrong lane both
        // show. Each case starts from a fresh vector.
        c.mWrite(v, 99.0f);
        int const lane = LetterLane(c.mName[0]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], k == lane ? 99.0f : kSource[k]) << c.mName << " lane " << k;
    }
}

TEST(Swizzle, EveryVector3ReadMatchesTheScalarReference) {
    Vector3 const v(kSource[0], kSource[1], kSource[2]);
    for (ReadCase3 const& c : SwizzleTable().mRead3) {
        Lanes const got = c.mRead(v);
        ASSERT_EQ(got.mValues.size(), c.mName.size()) << c.mName;
        for (size_t k = 0; k < c.mName.size(); ++k) {
            int const lane = LetterLane(c.mName[k]);
            // The constants have no source lane, so negative lane numbers are resolved before
            // kSource is indexed.
            float const expected = lane >= 0 ? kSource[lane] : lane == -1 ? 0.0f : 1.0f;
            EXPECT_EQ(got.mValues[k], expected) << c.mName << " lane " << k;
        }
    }
}

TEST(Swizzle, EveryVector3SingleLaneWriteReplacesOnlyThatLane) {
    for (WriteCase3 const& c : SwizzleTable().mWrite3) {
        Vector3 v(kSource[0], kSource[1], kSource[2]);
        c.mWrite(v, 99.0f);
        int const lane = LetterLane(c.mName[0]);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], k == lane ? 99.0f : kSource[k]) << c.mName << " lane " << k;
    }
}

TEST(Swizzle, DocumentedExamples) {
    Vector4 v(1, 2, 3, 4);
    EXPECT_EQ(Vector4(v.zwzw), Vector4(3, 4, 3, 4));
    EXPECT_EQ(Vector4(v.xyxy), Vector4(1, 2, 1, 2));
    v.z = 5.0f;
    EXPECT_EQ(v, Vector4(1, 2, 5, 4));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3).xyz1), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3).xyz0), Vector4(1, 2, 3, 0));
    // Read after z was set to 5, so the last lane is 5 rather than 3.
    Vector3 const xyz = v.xyz;
    EXPECT_EQ(xyz, Vector3(1, 2, 5));
}

TEST(Swizzle, SingleLaneShuffleMasksExchangeWithLaneZero) {
    // A mask holds two bits for each result lane, lowest lane first. 0xE4 is 11 10 01 00, which
    // leaves all lanes in place; 0xE1 is 11 10 00 01, which swaps lanes 0 and 1. An exchange is
    // its own inverse, so the same mask moves a lane to position 0 and back.
    EXPECT_EQ(Vector4::Swizzle<0>::shuffleMask, 0xE4);
    EXPECT_EQ(Vector4::Swizzle<1>::shuffleMask, 0xE1);
    EXPECT_EQ(Vector4::Swizzle<2>::shuffleMask, 0xC6);
    EXPECT_EQ(Vector4::Swizzle<3>::shuffleMask, 0x27);
}

// Four-lane constants for a sample of patterns, from the formulas by hand.
template <unsigned I0, unsigned I1, unsigned I2, unsigned I3>
void ExpectFourLaneConstants(int nRead, int nWrite) {
    using S = Vector4::Swizzle<I0, I1, I2, I3>;
    EXPECT_EQ(S::shuffleRead, nRead);
    EXPECT_EQ(S::shuffleWrite, nWrite);
}

TEST(Swizzle, FourLaneShuffleConstants) {
    ExpectFourLaneConstants<0, 1, 2, 3>(0xE4, 0xE4);
    ExpectFourLaneConstants<3, 2, 1, 0>(0x1B, 0x1B);
    // The read mask is 1 | 2 << 2 | 3 << 4 | 0 << 6 = 0x39. The write mask inverts it: source lane
    // 1 comes from position 0, lane 2 from 1, lane 3 from 2 and lane 0 from 3, giving 0x93.
    ExpectFourLaneConstants<1, 2, 3, 0>(0x39, 0x93);
    // Lanes that repeat have their positions combined with OR: lane 2 gets 0 | 2 = 2 and lane 3
    // gets 1 | 3 = 3, while the unnamed lanes 0 and 1 stay 0.
    ExpectFourLaneConstants<2, 3, 2, 3>(0xEE, (0 << 4) | (1 << 6) | (2 << 4) | (3 << 6));
    // All four positions fall on lane 0, so 0 | 1 | 2 | 3 = 3.
    ExpectFourLaneConstants<0, 0, 0, 0>(0x00, 0x03);
}

// For every permutation pattern, shuffling the read by shuffleWrite restores the source.
template <unsigned I0, unsigned I1, unsigned I2, unsigned I3>
bool WriteUndoesRead(Vector4 const& v) {
    using S = Vector4::Swizzle<I0, I1, I2, I3>;
    S s;
    // The member stores the vector unshuffled; GetRaw applies the pattern on the way out.
    s.mRaw = v.GetRaw();
    __m128 const read = s.GetRaw();
    __m128 const back = _mm_shuffle_ps(read, read, S::shuffleWrite);
    return std::memcmp(&back, &v, sizeof(back)) == 0;
}

TEST(Swizzle, ShuffleWriteInvertsEveryPermutation) {
    Vector4 const v(kSource[0], kSource[1], kSource[2], kSource[3]);
    int nPermutations = 0;
    // Template arguments must be compile-time constants, so the 256 patterns are expanded with a
    // fold instead of a loop.
    [&]<unsigned... N>(std::integer_sequence<unsigned, N...>) {
        auto const one = [&]<unsigned P>() {
            // P packs the four lanes in two bits each: P = 0xE4 gives 0, 1, 2, 3.
            constexpr unsigned i0 = P & 3, i1 = (P >> 2) & 3, i2 = (P >> 4) & 3, i3 = (P >> 6) & 3;
            // The mask reaches 0xF only when all four lanes differ. A pattern with a repeated lane
            // loses another one and cannot be undone, so it is skipped.
            if constexpr (((1u << i0) | (1u << i1) | (1u << i2) | (1u << i3)) == 0xF) {
                ++nPermutations;
                EXPECT_TRUE((WriteUndoesRead<i0, i1, i2, i3>(v))) << P;
            }
        };
        (one.template operator()<N>(), ...);
    }(std::make_integer_sequence<unsigned, 256>{});
    // There are 4! = 24 permutations; the count also guards against a filter that lets nothing
    // through.
    EXPECT_EQ(nPermutations, 24);
}

TEST(Swizzle, RawAccessIsUnshuffled) {
    Vector4 const v(kSource[0], kSource[1], kSource[2], kSource[3]);
    __m128 const raw = v.yxzw._GetRawUnshuf();
    __m128 const whole = v.GetRaw();
    EXPECT_EQ(std::memcmp(&raw, &whole, sizeof(raw)), 0);
    EXPECT_EQ(Vector4(v.yxzw.GetRaw()), Vector4(kSource[1], kSource[0], kSource[2], kSource[3]));
}

// Assigning a member from the same member of another vector copies the lanes the
// pattern names, not the whole storage the members share.
TEST(Swizzle, SamePatternAssignmentCopiesOnlyTheNamedLanes) {
    Vector4 const src(10, 20, 30, 40);
    Vector4 a(1, 2, 3, 4);
    // Copying the shared storage instead would also bring in 10, 30 and 40.
    a.y = src.y;
    EXPECT_EQ(a, Vector4(1, 20, 3, 4));
    a.zx = src.zx;
    EXPECT_EQ(a, Vector4(10, 20, 30, 4));
    Vector4 b(1, 2, 3, 4);
    b.wzyx = src.wzyx;
    EXPECT_EQ(b, src);
    Vector4 c(1, 2, 3, 4);
    // Only w and z are named, each twice, so x and y keep 1 and 2.
    c.wwzz = src.wwzz;
    EXPECT_EQ(c, Vector4(1, 2, 30, 40));
    Vector4 d(1, 2, 3, 4);
    d.x = src.w; // a different lane: read as a float, then written
    EXPECT_EQ(d, Vector4(40, 2, 3, 4));

    Vector3 const src3(10, 20, 30);
    Vector3 e(1, 2, 3);
    e.z = src3.z;
    EXPECT_EQ(e, Vector3(1, 2, 30));
    e.yx = src3.yx;
    EXPECT_EQ(e, Vector3(10, 20, 30));
    Vector3 f(1, 2, 3);
    // The constant 1 has no lane to be written to. x and y are copied and z keeps its 3.
    f.xxy1 = src3.xxy1;
    EXPECT_EQ(f, Vector3(10, 20, 3));
}

TEST(Swizzle, SingleLaneCompoundAssignment) {
    Vector4 v(1, 2, 3, 4);
    v.x += 1.0f;
    v.y -= 1.0f;
    v.z *= 2.0f;
    v.w /= 4.0f;
    EXPECT_EQ(v, Vector4(2, 1, 6, 1));
    Vector3 u(1, 2, 3);
    u.x += 1.0f;
    u.y -= 1.0f;
    u.z *= 2.0f;
    EXPECT_EQ(u, Vector3(2, 1, 6));
    // A Vector3 lane binds directly to a float reference, so a write through it must be visible
    // through the index operator.
    float& ref = u.y;
    ref = 7.0f;
    EXPECT_EQ(u[1], 7.0f);
}
