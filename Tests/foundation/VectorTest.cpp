/*
 * Checks the vector types lane by lane, with three degrees of strictness: equal bit patterns where
 * a result must follow a given formula, plain float equality where the same operations are
 * repeated or the numbers are exact, and a relative tolerance where a hardware estimate is
 * involved. Small helpers carry these comparisons. The Vector4 tests cover the register-based
 * operations and their guards, the Vector3 tests show where division by zero is left unguarded,
 * and one parameterised suite sends the same equality cases through all three widths. The tests
 * share no mutable state, so their order does not matter.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/IsBitwiseRelocatable.h"
#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/RelativeEqual.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"

using Math::Vector2;
using Math::Vector3;
using Math::Vector4;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Comparing bit patterns separates +0 from -0, which == treats as equal. The memcpy reads the
// representation without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

// Compares with ==, so a lane of -0 passes for 0 and a NaN lane always fails; tests that care
// about the sign of zero check it separately.
void ExpectLanes(Vector4 const& v, float x, float y, float z, float w) {
    EXPECT_EQ(v[0], x);
    EXPECT_EQ(v[1], y);
    EXPECT_EQ(v[2], z);
    EXPECT_EQ(v[3], w);
}

// The guarded reciprocal is an estimate plus one Newton step: about 1e-7 relative.
void ExpectNear(float actual, float expected, float fRelative) {
    // The tolerance scales with the expected value, so an expected 0 allows no deviation.
    EXPECT_NEAR(actual, expected, std::fabs(expected) * fRelative) << "expected " << expected;
}

} // namespace

TEST(Vector4, IsOneAlignedRegisterCopiedAsSixteenBytes) {
    static_assert(sizeof(Vector4) == 16 && alignof(Vector4) == 16);
    static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8);
    static_assert(std::is_trivially_copy_constructible_v<Vector4>);
    static_assert(std::is_trivially_destructible_v<Vector4>);
    Vector4 const a(1.0f, 2.0f, 3.0f, 4.0f);
    Vector4 b;
    b = a;
    // Comparing raw bytes works because four floats fill all 16 bytes, leaving no padding with
    // undefined content.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(Vector4)), 0);
}

// The swizzles' lane-wise assignment makes copy assignment user-written, so the types
// declare themselves relocatable for AutoArray's byte-copy moves.
TEST(Vector4, MathTypesAreBitwiseRelocatable) {
    static_assert(IsBitwiseRelocatableV<Vector2>);
    static_assert(IsBitwiseRelocatableV<Vector3>);
    static_assert(IsBitwiseRelocatableV<Vector4>);
    static_assert(IsBitwiseRelocatableV<Math::Matrix4>);
    static_assert(IsBitwiseRelocatableV<Math::Quaternion>);
    static_assert(std::is_trivially_copyable_v<Math::Quaternion>);
    // The checks above are made at compile time; at run time nothing is left to test.
    SUCCEED();
}

TEST(Vector4, ConstructorsFillTheLanes) {
    ExpectLanes(Vector4(), 0, 0, 0, 0);
    ExpectLanes(Vector4(7.0f), 7, 7, 7, 7);
    ExpectLanes(Vector4(1, 2, 3, 4), 1, 2, 3, 4);
    // _mm_setr_ps takes its arguments from the lowest lane up, so 5 lands in lane 0.
    ExpectLanes(Vector4(_mm_setr_ps(5, 6, 7, 8)), 5, 6, 7, 8);
    ExpectLanes(Vector4(Vector2(1, 2), 3, 4), 1, 2, 3, 4);
    ExpectLanes(Vector4(Vector3(1, 2, 3), 4), 1, 2, 3, 4);
    Vector4 v(1, 2, 3, 4);
    v[2] = 9.0f;
    ExpectLanes(v, 1, 2, 9, 4);
    Vector4::DataMember const lanes(v.GetRaw());
    EXPECT_EQ(lanes.x, 1.0f);
    EXPECT_EQ(lanes.w, 4.0f);
}

TEST(Vector4, DotAndMagnitudeIncludeTheWLane) {
    EXPECT_EQ(Vector4(1, 2, 3, 4).Dot(Vector4(1, 1, 1, 1)), 10.0f);
    EXPECT_EQ(Vector4(1, 2, 3, 4).MagnitudeSqr(), 30.0f);
    EXPECT_EQ(Vector4(0, 3, 0, 4).Magnitude(), 5.0f);
    // 9 + 16 + 0 + 1 = 26; leaving out w would give exactly 5.
    EXPECT_EQ(Vector4(3, 4, 0, 1).Magnitude(), std::sqrt(26.0f));
}

TEST(Vector4, ReciprocalGivesExactZeroWithinTheThreshold) {
    Vector4 v(2.0f, 1e-8f, -1e-8f, -4.0f);
    v.Reciprocal();
    ExpectNear(v[0], 0.5f, 3e-7f);
    EXPECT_EQ(Bits(v[1]), 0u);
    // A negative lane inside the threshold must also become +0, with the sign bit cleared.
    EXPECT_EQ(Bits(v[2]), 0u);
    ExpectNear(v[3], -0.25f, 3e-7f);

    // The threshold itself (0x33D6BF95) is inside the guard; the next float is not.
    float const kThreshold = std::bit_cast<float>(uint32_t(0x33D6BF95));
    // Stepping towards 1 gives the very next larger float, so the two values straddle the limit
    // with nothing between them.
    float const kAbove = std::nextafter(kThreshold, 1.0f);
    Vector4 edge(kThreshold, -kThreshold, kAbove, -kAbove);
    edge.Reciprocal();
    EXPECT_EQ(Bits(edge[0]), 0u);
    EXPECT_EQ(Bits(edge[1]), 0u);
    ExpectNear(edge[2], 1.0f / kAbove, 3e-7f);
    ExpectNear(edge[3], -1.0f / kAbove, 3e-7f);

    Vector4 special(0.0f, -0.0f, kNaN, 1.0f);
    special.Reciprocal();
    EXPECT_EQ(Bits(special[0]), 0u);
    EXPECT_EQ(Bits(special[1]), 0u);
    EXPECT_EQ(Bits(special[2]), 0u) << "a NaN lane is guarded too";
    ExpectNear(special[3], 1.0f, 3e-7f);
}

TEST(Vector4, ReciprocalIsAccurateAcrossMagnitudes) {
    for (float f : {1e-6f, 3e-4f, 0.1f, 0.7f, 1.0f, 3.0f, 1234.5f, 1e6f, 3e30f}) {
        // Halving the smallest input gives 5e-7, which is still outside the guard, so each lane
        // has a real reciprocal to match.
        Vector4 v(f, -f, f * 2.0f, -f * 0.5f);
        v.Reciprocal();
        for (unsigned i = 0; i < 4; ++i) {
            float const fLane = i == 0 ? f : i == 1 ? -f : i == 2 ? f * 2.0f : -f * 0.5f;
            ExpectNear(v[i], 1.0f / fLane, 3e-7f);
        }
    }
}

TEST(Vector4, ReciprocalIsOneNewtonStepFromTheEstimate) {
    // Bit for bit r' = 2r - r r v from the hardware estimate r, in the usual range.
    for (float f : {3.0f, -0.7f, 1e-6f, 12345.678f, 2e-7f, 1e18f}) {
        float const r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(f)));
        Vector4 v(f);
        v.Reciprocal();
        // The product must be grouped as (r * r) * f. Another grouping may round differently and
        // fail a comparison of bits.
        EXPECT_EQ(Bits(v[0]), Bits((r + r) - r * r * f)) << f;
    }
}

TEST(Vector4, ReciprocalOfHugeValuesDoesNotDouble) {
    // r r underflows beyond 2^62; the plain step would give 2 / v there.
    for (float f : {1e19f, 3e30f, -5e25f, 1e37f}) {
        Vector4 v(f);
        v.Reciprocal();
        // For 3e30, r r is about 1e-61, which is below the float range and becomes 0; the step
        // would then leave 2r, far outside this tolerance.
        ExpectNear(v[0], 1.0f / f, 3e-7f);
    }
}

TEST(Vector4, NormaliseIsOneNewtonStepFromTheEstimate) {
    for (float f : {3.0f, 0.001f, 7e5f}) {
        Vector4 v(f, 2.0f * f, -f, 0.5f * f);
        // In the mask, the high four bits include all lanes in the sum and the low four write the
        // sum to all lanes.
        float const fDot = _mm_cvtss_f32(_mm_dp_ps(v.GetRaw(), v.GetRaw(), 0xFF));
        float const r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(fDot)));
        // This is the Newton step for 1 / sqrt(d), r (3 - d r r) / 2, with the operations in the
        // order that the byte comparison below depends on.
        float const fInv = (3.0f - fDot * r * r) * (0.5f * r);
        Vector4 const expected(f * fInv, 2.0f * f * fInv, -f * fInv, 0.5f * f * fInv);
        v.Normalise();
        EXPECT_EQ(std::memcmp(&v, &expected, sizeof(Vector4)), 0) << f;
    }
}

TEST(Vector4, ProjectOntoZeroVectorGivesZero) {
    Vector4 v(3, 4, 5, 6);
    v.Project(Vector4());
    // Both dot products are 0 here; an unguarded 0 / 0 would fill the lanes with NaN.
    ExpectLanes(v, 0, 0, 0, 0);

    Vector4 p(3, 4, 0, 0);
    p.Project(Vector4(2, 0, 0, 0));
    // The dot product is 6 and the target's squared length 4, so the scale is 1.5 and 1.5 * 2 = 3.
    ExpectNear(p[0], 3.0f, 3e-7f);
    EXPECT_EQ(p[1], 0.0f);

    // w takes part in both dot products.
    Vector4 q(1, 0, 0, 1);
    q.Project(Vector4(0, 0, 0, 2));
    // Only w contributes to the dot product: 2 / 4 = 0.5, times 2 gives 1. Without w the result
    // would be 0.
    ExpectNear(q[3], 1.0f, 3e-7f);
}

TEST(Vector4, NormaliseIsAccurateToOneNewtonStep) {
    Vector4 v(3, 4, 0, 0);
    v.Normalise();
    ExpectNear(v[0], 0.6f, 1e-6f);
    ExpectNear(v[1], 0.8f, 1e-6f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(v[3], 0.0f);

    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lane(-100.0f, 100.0f);
    for (int n = 0; n < 1000; ++n) {
        Vector4 r(lane(random), lane(random), lane(random), lane(random));
        // The exponent runs from -6 to 6, so lengths are tested over about twelve orders of
        // magnitude.
        float const fScale = std::pow(10.0f, float(n % 13) - 6.0f);
        r *= fScale;
        r.Normalise();
        EXPECT_NEAR(r.Magnitude(), 1.0f, 1e-6f);
    }
}

TEST(Vector4, NormaliseOfZeroIsNotFinite) {
    Vector4 v;
    v.Normalise();
    // The inverse square root of 0 is infinite, and 0 times infinity is NaN. Callers must rule out
    // a zero vector before normalising.
    for (unsigned i = 0; i < 4; ++i) EXPECT_FALSE(std::isfinite(v[i]));
}

TEST(Vector4, CrossHasZeroWEvenForPoints) {
    Vector4 x(1, 0, 0, 1);
    x.Cross(Vector4(0, 1, 0, 1));
    // Both inputs have w = 1, yet the result is a direction, so w has to come out as 0.
    ExpectLanes(x, 0, 0, 1, 0);

    std::mt19937 random(3);
    std::uniform_real_distribution<float> lane(-10.0f, 10.0f);
    for (int n = 0; n < 200; ++n) {
        float const a[4] = {lane(random), lane(random), lane(random), lane(random)};
        float const b[4] = {lane(random), lane(random), lane(random), lane(random)};
        Vector4 v(a[0], a[1], a[2], a[3]);
        v.Cross(Vector4(b[0], b[1], b[2], b[3]));
        ExpectLanes(v, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0f);
    }
}

TEST(Vector4, AddSubAndHorizontalOperationsPairLanes) {
    // Even lanes subtract and odd lanes add: 1 - 10 = -9, 2 + 20 = 22, 3 - 30 = -27, 4 + 40 = 44.
    ExpectLanes(Vector4(1, 2, 3, 4).AddSub(Vector4(10, 20, 30, 40)), -9, 22, -27, 44);
    // The low two lanes come from the object's own pairs, 1 + 2 and 3 + 4, and the high two from
    // the argument's, 10 + 20 and 30 + 40.
    ExpectLanes(Vector4(1, 2, 3, 4).HorizontalAdd(Vector4(10, 20, 30, 40)), 3, 7, 30, 70);
    ExpectLanes(Vector4(1, 2, 3, 4).HorizontalSub(Vector4(10, 20, 30, 40)), -1, -1, -10, -10);
}

TEST(Vector4, MultiplyAddAndSubRoundOnce) {
    // b * c = 1 + 2^-11 + 2^-24: rounding the product first loses the 2^-24.
    float const b = 1.0f + std::ldexp(1.0f, -12);
    float const a = -(1.0f + std::ldexp(1.0f, -11));
    Vector4 fused(a);
    fused.MultiplyAdd(Vector4(b), Vector4(b));
    // Floats just above 1 are 2^-23 apart, so 2^-24 is half a step and a separately rounded
    // product drops it. A single rounding at the end keeps it, and adding a leaves just that term.
    EXPECT_EQ(fused[0], std::ldexp(1.0f, -24));
    // This relies on the compiler keeping the multiplication and the addition apart; contracted
    // into one fused operation, they would give 2^-24 here.
    EXPECT_EQ(b * b + a, 0.0f) << "the unfused sum differs, so the test can tell";

    Vector4 sub(-a);
    sub.MultiplySub(Vector4(b), Vector4(b));
    // The product is subtracted from the starting value: (1 + 2^-11) - (1 + 2^-11 + 2^-24) =
    // -2^-24.
    EXPECT_EQ(sub[3], -std::ldexp(1.0f, -24));

    ExpectLanes(Vector4(1, 2, 3, 4).MultiplyAdd(Vector4(2), Vector4(1, 2, 3, 4)), 3, 6, 9, 12);
}

TEST(Vector4, CompoundOperatorsWorkLaneWise) {
    Vector4 v(1, 2, 3, 4);
    // The operators change v and return it, so each line starts from the lanes that the line
    // before expects.
    ExpectLanes(v += Vector4(1), 2, 3, 4, 5);
    ExpectLanes(v -= Vector4(2), 0, 1, 2, 3);
    ExpectLanes(v *= Vector4(1, 2, 3, 4), 0, 2, 6, 12);
    ExpectLanes(v *= 0.5f, 0, 1, 3, 6);
    ExpectLanes(-v, -0.0f, -1, -3, -6);
    // ExpectLanes cannot tell -0 from 0, so the sign is tested here. Negation has to flip the sign
    // bit; 0 - 0 would give +0.
    EXPECT_TRUE(std::signbit((-v)[0]));
    ExpectLanes(Vector4(1, 2, 3, 4) + Vector4(1), 2, 3, 4, 5);
    ExpectLanes(2.0f * Vector4(1, 2, 3, 4) - Vector4(1), 1, 3, 5, 7);
}

TEST(Vector4, DivisionMultipliesByOneReciprocal) {
    float const s = 3.0f;
    float const r = 1.0f / s;
    Vector4 v(10, 7, 1, 100);
    v /= s;
    // Multiplying by a rounded 1 / 3 can differ in the last bit from dividing each lane by 3, so
    // the expected values use r as well.
    ExpectLanes(v, 10 * r, 7 * r, 1 * r, 100 * r);
    ExpectLanes(Vector4(10, 7, 1, 100) / s, 10 * r, 7 * r, 1 * r, 100 * r);
}

TEST(Vector4, OuterProductRowsAreScaledCopies) {
    Math::Matrix4 const m = Vector4(1, 2, 3, 4).Outer(Vector4(1, 10, 100, 1000));
    for (unsigned i = 0; i < 4; ++i) {
        float const f = float(i + 1);
        // Row i is the second vector times lane i of the first: row 2 is 3, 30, 300, 3000.
        ExpectLanes(m.GetRow(i), f, f * 10, f * 100, f * 1000);
    }
}

// Equality cases shared by the three vector types: (a, b, equal?).
struct EqualityCase {
    float a;
    float b;
    bool bEqual;
};

class VectorEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(VectorEquality, IsRelativeToTheLargerMagnitude) {
    EqualityCase const c = GetParam();
    // The scalar function must give the same verdict as the vector operators below.
    EXPECT_EQ(Math::RelativeEqual(c.a, c.b), c.bEqual);
    // The case in each lane in turn, the other lanes equal.
    for (unsigned lane = 0; lane < 4; ++lane) {
        Vector4 a(5, -6, 7, 8), b(5, -6, 7, 8);
        a[lane] = c.a;
        b[lane] = c.b;
        // The other lanes are equal, so the verdict depends on this lane alone; a comparison that
        // skipped it would report equal.
        EXPECT_EQ(a == b, c.bEqual) << "lane " << lane;
        EXPECT_EQ(a != b, !c.bEqual) << "lane " << lane;
    }
    for (unsigned lane = 0; lane < 3; ++lane) {
        Vector3 a(5, -6, 7), b(5, -6, 7);
        a[lane] = c.a;
        b[lane] = c.b;
        EXPECT_EQ(a == b, c.bEqual) << "lane " << lane;
        EXPECT_EQ(a != b, !c.bEqual) << "lane " << lane;
    }
    for (unsigned lane = 0; lane < 2; ++lane) {
        Vector2 a(5, -6), b(5, -6);
        a[lane] = c.a;
        b[lane] = c.b;
        EXPECT_EQ(a == b, c.bEqual) << "lane " << lane;
        EXPECT_EQ(a != b, !c.bEqual) << "lane " << lane;
    }
}

// The step above 1.5 is 2^-23, about 7.9e-8 of the larger value, and passes; the same step above 1
// is about 1.2e-7 and does not. Below 1 the step is half as large and passes. Zero against 1e-30
// differs by the whole larger value. Equal infinities have to be accepted although their
// difference is NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorEquality,
    ::testing::Values(EqualityCase{1.5f, std::nextafter(1.5f, 2.0f), true},
                      EqualityCase{1.0f, std::nextafter(1.0f, 2.0f), false}, // 1.00000012
                      EqualityCase{1.0f, std::nextafter(1.0f, 0.0f), true},
                      EqualityCase{0.0f, 0.0f, true}, EqualityCase{0.0f, -0.0f, true},
                      EqualityCase{0.0f, 1e-30f, false}, EqualityCase{1e-30f, 1e-30f, true},
                      EqualityCase{-3.0f, 3.0f, false}, EqualityCase{1e20f, 1e20f * (1.0f + 5e-8f), true},
                      EqualityCase{kNaN, kNaN, false}, EqualityCase{kNaN, 1.0f, false},
                      EqualityCase{kInf, kInf, true}, EqualityCase{kInf, -kInf, false},
                      EqualityCase{kInf, 3e38f, false}));

TEST(Vector3, OperationsUseExactArithmetic) {
    Vector3 v(3, 4, 0);
    float const r = 1.0f / 5.0f;
    v.Normalise();
    // The length is exactly 5, so the lanes must match a multiplication by the rounded 1 / 5
    // without any tolerance.
    EXPECT_EQ(v[0], 3 * r);
    EXPECT_EQ(v[1], 4 * r);
    EXPECT_EQ(v[2], 0.0f);

    EXPECT_EQ(Vector3(1, 2, 3).Dot(Vector3(4, 5, 6)), 32.0f);
    EXPECT_EQ(Vector3(1, 2, 2).MagnitudeSqr(), 9.0f);
    EXPECT_EQ(Vector3(1, 2, 2).Magnitude(), 3.0f);
    EXPECT_EQ(Vector3(1, 0, 0).Cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(2, 3, 4).Cross(Vector3(5, 6, 7)), Vector3(3 * 7 - 4 * 6, 4 * 5 - 2 * 7, 2 * 6 - 3 * 5));

    Vector3 p(3, 4, 5);
    p.Project(Vector3(0, 2, 0));
    // The dot product is 8 and the squared length 4, so the scale is 2 and the y lane becomes 2 *
    // 2 = 4.
    EXPECT_EQ(p, Vector3(0, 4, 0));

    Vector3 rec(2, 4, -8);
    rec.Reciprocal();
    EXPECT_EQ(rec[0], 0.5f);
    EXPECT_EQ(rec[1], 0.25f);
    EXPECT_EQ(rec[2], -0.125f);

    Vector3 neg = -Vector3(1, -2, 0);
    EXPECT_EQ(neg[0], -1.0f);
    EXPECT_EQ(neg[1], 2.0f);
    EXPECT_TRUE(std::signbit(neg[2]));
}

TEST(Vector3, ReciprocalAndProjectDoNotGuardZero) {
    Vector3 v(2, 0, 1);
    v.Reciprocal();
    // Unlike in Vector4, a zero lane is simply divided and gives infinity, which callers have to
    // expect.
    EXPECT_EQ(v[1], kInf);

    Vector3 p(1, 2, 3);
    p.Project(Vector3());
    // The scale is 0 / 0, so the result is NaN where Vector4 gives zero.
    EXPECT_FALSE(std::isfinite(p[0]));

    Vector3 z;
    z.Normalise();
    EXPECT_FALSE(std::isfinite(z[0]));
}

TEST(Vector3, CompoundOperatorsAndConstructors) {
    Vector3 v(Vector2(1, 2), 3);
    EXPECT_EQ(v, Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(), Vector3(0, 0, 0));
    v += Vector3(1, 1, 1);
    EXPECT_EQ(v, Vector3(2, 3, 4));
    v -= Vector3(1, 2, 3);
    EXPECT_EQ(v, Vector3(1, 1, 1));
    v *= Vector3(2, 3, 4);
    EXPECT_EQ(v, Vector3(2, 3, 4));
    v *= 2.0f;
    EXPECT_EQ(v, Vector3(4, 6, 8));
    float const r = 1.0f / 3.0f;
    v /= 3.0f;
    // Exact comparison through r shows that division multiplies by one reciprocal here too.
    EXPECT_EQ(v[0], 4 * r);
    EXPECT_EQ(v[2], 8 * r);
    EXPECT_EQ(Vector3(1, 2, 3) * 2.0f + Vector3(1, 1, 1), Vector3(3, 5, 7));
}

TEST(Vector2, OperationsFollowVector3) {
    EXPECT_EQ(Vector2(), Vector2(0, 0));
    EXPECT_EQ(Vector2(3), Vector2(3, 3));
    EXPECT_EQ(Vector2(1, 2).Dot(Vector2(3, 4)), 11.0f);
    EXPECT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    // In two dimensions the cross product is the scalar x1 * y2 - y1 * x2, and swapping the
    // operands changes its sign.
    EXPECT_EQ(Vector2(1, 0).Cross(Vector2(0, 1)), 1.0f);
    EXPECT_EQ(Vector2(0, 1).Cross(Vector2(1, 0)), -1.0f);

    Vector2 n(3, 4);
    n.Normalise();
    EXPECT_EQ(n.x, 3 * (1.0f / 5.0f));
    EXPECT_EQ(n.y, 4 * (1.0f / 5.0f));

    Vector2 p(3, 4);
    p.Project(Vector2(1, 0));
    EXPECT_EQ(p, Vector2(3, 0));

    Vector2 v(1, 2);
    // The lanes go (1, 2), (2, 3), (4, 9), (3, 8), (6, 16), so a wrong step shows in the
    // comparison below.
    v += Vector2(1, 1);
    v *= Vector2(2, 3);
    v -= Vector2(1, 1);
    v *= 2.0f;
    EXPECT_EQ(v, Vector2(6, 16));
    v /= 2.0f;
    EXPECT_EQ(v, Vector2(3, 8));
    v[1] = 5.0f;
    // Writing through the index must reach the same storage as the named member.
    EXPECT_EQ(v.mData.y, 5.0f);
}
