/*
 * Exercises the 4x4 and 2x2 matrix types through their public operators. Small helpers build
 * inputs, or a plain-float reference result, and the tests compare those with what the library
 * returns. The comparison differs by purpose: bytes where the exact sequence of float operations
 * matters, plain equality where the numbers are exact, and a tolerance where rounding is expected.
 * Random inputs come from generators with constant seeds. In-place operations such as
 * AffineInverse overwrite their object, so the tests keep an untouched copy whenever the original
 * is needed afterwards.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "foundation/Degrees.h"
#include "foundation/Matrix2.h"
#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "foundation/Vector4.h"

using Math::Matrix2;
using Math::Matrix4;
using Math::Vector4;

namespace {

// fTranslation for the translation lanes (elements 3, 7, 11), fTolerance elsewhere.
void ExpectNearMatrix(Matrix4 const& actual, Matrix4 const& expected, float fTolerance, float fTranslation = 0.0f) {
    for (unsigned i = 0; i < 16; ++i) {
        // Element 15 also leaves remainder 3, but it is the corner of the matrix and keeps the
        // ordinary tolerance.
        bool const bTranslation = i % 4 == 3 && i != 15;
        // The default fTranslation of 0 means that fTolerance applies to all sixteen elements.
        float const f = bTranslation && fTranslation > 0.0f ? fTranslation : fTolerance;
        EXPECT_NEAR(actual[i], expected[i], f) << "element " << i;
    }
}

void ExpectNearVector(Vector4 const& actual, Vector4 const& expected, float fTolerance) {
    for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], fTolerance) << "lane " << i;
}

// Stricter than operator==, which accepts tiny relative differences: here +0 and -0 already count
// as different.
bool BitEqual(Matrix4 const& a, Matrix4 const& b) { return std::memcmp(&a, &b, sizeof(Matrix4)) == 0; }

// On the right of a product this scales columns: m * Scale(2, 4, 1) doubles column 0 and
// multiplies column 1 by 4.
Matrix4 Scale(float sx, float sy, float sz) {
    return Matrix4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
}

// Plain-float product in the same grouping: (r.w b3 + r.z b2) + (r.y b1 + r.x b0).
Matrix4 ScalarProduct(Matrix4 const& a, Matrix4 const& b) {
    float out[16];
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            // Float addition is not associative, so summing the four terms in another order could
            // change the last bit and fail the byte comparison.
            float const high = a[i * 4 + 3] * b[12 + j] + a[i * 4 + 2] * b[8 + j];
            float const low = a[i * 4 + 1] * b[4 + j] + a[i * 4 + 0] * b[j];
            out[i * 4 + j] = high + low;
        }
    }
    return Matrix4(out);
}

// The generator is taken by reference so that successive calls continue one sequence; a copy would
// yield the same matrix again.
Matrix4 RandomMatrix(std::mt19937& random) {
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    float v[16];
    for (float& f : v) f = value(random);
    return Matrix4(v);
}

} // namespace

TEST(Matrix4, ConstructorsAreRowMajor) {
    // Each value equals its index, so the element in row r and column c is 4r + c, and a swapped
    // row or column shows at once.
    float const v[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Matrix4 const a(v);
    Matrix4 const b(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    Vector4 const rows[4] = {Vector4(0, 1, 2, 3), Vector4(4, 5, 6, 7), Vector4(8, 9, 10, 11), Vector4(12, 13, 14, 15)};
    Matrix4 const c(rows);
    Matrix4 const d(rows[0], rows[1], rows[2], rows[3]);
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(a[i], float(i));
        EXPECT_EQ(b[i], float(i));
        EXPECT_EQ(c[i], float(i));
        EXPECT_EQ(d[i], float(i));
    }
    EXPECT_EQ(a.GetRow(1), Vector4(4, 5, 6, 7));
    EXPECT_EQ(a.GetColumn(2), Vector4(2, 6, 10, 14));
    Matrix4 e = a;
    // Index 6 is row 1, lane 2; the write has to be visible through GetRow as well.
    e[6] = 60.0f;
    EXPECT_EQ(e.GetRow(1), Vector4(4, 5, 60, 7));
}

TEST(Matrix4, IdentityAndTranspose) {
    EXPECT_EQ(Matrix4() * Vector4(1, 2, 3, 1), Vector4(1, 2, 3, 1));
    Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    m.Transpose();
    for (unsigned i = 0; i < 4; ++i) {
        // The element at i * 4 + j held its own index before, so it must now hold the mirrored
        // one: m[1] becomes 4.
        for (unsigned j = 0; j < 4; ++j) EXPECT_EQ(m[i * 4 + j], float(j * 4 + i));
    }
    // m still holds the transposed values here, so none of them may survive in the result.
    EXPECT_TRUE(BitEqual(m.Identity(), Matrix4()));
}

TEST(Matrix4, TimesVectorIsFourLaneDotPerRow) {
    Matrix4 const m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Row 0 gives 1 + 2 + 3 + 4 = 10. The vector (0, 0, 0, 1) below picks out column 3, where a
    // translation sits.
    EXPECT_EQ(m * Vector4(1, 1, 1, 1), Vector4(10, 26, 42, 58));
    EXPECT_EQ(m * Vector4(0, 0, 0, 1), Vector4(4, 8, 12, 16));
}

TEST(Matrix4, ProductMatchesTheScalarGroupingBitForBit) {
    std::mt19937 random(11);
    for (int n = 0; n < 200; ++n) {
        Matrix4 const a = RandomMatrix(random);
        Matrix4 const b = RandomMatrix(random);
        Matrix4 c = a;
        c *= b;
        EXPECT_TRUE(BitEqual(c, ScalarProduct(a, b)));
        EXPECT_TRUE(BitEqual(a * b, c));
    }
}

TEST(Matrix4, ProductWithItselfUsesACopy) {
    std::mt19937 random(5);
    Matrix4 const a = RandomMatrix(random);
    Matrix4 m = a;
    // The operand is also the destination. If finished rows were stored before the later ones were
    // computed, those would read changed values; the expected product therefore uses the untouched
    // a.
    m *= m;
    EXPECT_TRUE(BitEqual(m, ScalarProduct(a, a)));
}

TEST(Matrix4, ScalarAndSumOperators) {
    Matrix4 m;
    m *= 2.0f;
    // Doubling the identity also doubles the corner, while Scale leaves 1 there, so the second
    // matrix adds the missing 1 at element 15.
    EXPECT_EQ(m, Scale(2, 2, 2) + Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    m /= 4.0f;
    EXPECT_EQ(m[0], 2.0f * (1.0f / 4.0f));
    m -= Matrix4();
    // The diagonal runs 2, 2 / 4 = 0.5, 0.5 - 1 = -0.5 and back to 0.5, all exact in binary.
    EXPECT_EQ(m[0], -0.5f);
    m += Matrix4();
    EXPECT_EQ(m[15], 0.5f);
    EXPECT_NE(m, Matrix4());
}

TEST(Matrix4, RotationBuildersFollowTheRowLayout) {
    float const s = std::sin(0.5f), c = std::cos(0.5f);
    Math::Angle const a = Math::Radians(0.5f);
    // The byte comparison also demands +0 in the empty elements; a builder that left -0 there
    // would fail.
    EXPECT_TRUE(BitEqual(Math::RotateX(a), Matrix4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1)));
    EXPECT_TRUE(BitEqual(Math::RotateY(a), Matrix4(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1)));
    EXPECT_TRUE(BitEqual(Math::RotateZ(a), Matrix4(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)));
    EXPECT_TRUE(BitEqual(Math::RotXTrans(a, 1, 2, 3), Matrix4(1, 0, 0, 1, 0, c, -s, 2, 0, s, c, 3, 0, 0, 0, 1)));
    // The fourth lane, 9, must not reach the matrix: element 15 stays 1.
    EXPECT_TRUE(BitEqual(Math::RotYTrans(a, Vector4(1, 2, 3, 9)), Matrix4(c, 0, s, 1, 0, 1, 0, 2, -s, 0, c, 3, 0, 0, 0, 1)));
    EXPECT_TRUE(BitEqual(Math::RotZTrans(a, Vector4(1, 2, 3, 9)), Math::RotZTrans(a, 1, 2, 3)));
}

TEST(Matrix4, RotZTransQuarterTurnMovesXToY) {
    // The matrix rotates first and translates second: (1, 0, 0) turns into (0, 1, 0), then 5 is
    // added to x. The cosine of the rounded angle need not be exactly 0, hence the tolerance.
    Vector4 const p = Math::RotZTrans(Math::Degrees(90.0f), 5, 0, 0) * Vector4(1, 0, 0, 1);
    ExpectNearVector(p, Vector4(5, 1, 0, 1), 1e-6f);
}

// Rotation x per-axis scale x translation, the matrices transforms build.
TEST(Matrix4, AffineInverseUndoesRotationScaleAndTranslation) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    std::uniform_real_distribution<float> scale(0.25f, 4.0f);
    std::uniform_real_distribution<float> offset(-100.0f, 100.0f);
    for (int n = 0; n < 500; ++n) {
        // C++ leaves the evaluation order of arguments open, so which draw becomes which angle may
        // depend on the compiler; the checks need only the ranges.
        Math::Quaternion q = Math::Quaternion::FromEuler(Math::Radians(angle(random)), Math::Radians(angle(random)),
                                                         Math::Radians(angle(random)));
        // With the scale on the right, the columns stay perpendicular and their lengths are the
        // scales. With it on the left they generally would not, and a transpose divided by squared
        // lengths would no longer be the inverse.
        Matrix4 m = q.Matrix() * Scale(scale(random), scale(random), scale(random));
        m[3] = offset(random);
        m[7] = offset(random);
        m[11] = offset(random);
        Matrix4 inverse = m;
        inverse.AffineInverse();
        // The translation lanes cancel terms of up to 400 world units: a few units in
        // the last place of those.
        ExpectNearMatrix(inverse * m, Matrix4(), 2e-5f, 3e-4f);
        ExpectNearMatrix(m * inverse, Matrix4(), 2e-5f, 3e-4f);
    }
    // The case from the documentation: scale (2, 4, 1).
    Matrix4 m = Math::RotZTrans(Math::Degrees(30.0f), 3, -4, 5) * Scale(2, 4, 1);
    Matrix4 inverse = m;
    ExpectNearMatrix(inverse.AffineInverse() * m, Matrix4(), 1e-6f);
}

// The steps written with plain floats: fused multiply-adds for the squared scales and
// the translation, the reciprocal from the hardware estimate with one Newton step.
TEST(Matrix4, AffineInverseMatchesTheStepsBitForBit) {
    Matrix4 const m = Math::RotZTrans(Math::Radians(0.7f), 3, -4, 5) * Math::RotateX(Math::Radians(-1.2f)) *
                      Scale(2.5f, 0.75f, 1.5f);
    float inv[3];
    for (int j = 0; j < 3; ++j) {
        // Squared length of column j, summed from row 0 to row 2. Column 0 has scale 2.5, so s is
        // about 6.25 and its reciprocal about 0.16. Another nesting could round differently.
        float const s = std::fma(m[8 + j], m[8 + j], std::fma(m[4 + j], m[4 + j], std::fma(m[j], m[j], 0.0f)));
        // The bits of this estimate can differ between processors, so the expected values are
        // computed on the running machine instead of being stored as constants.
        float const r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(s)));
        inv[j] = (r + r) - r * r * s;
    }
    float expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int j = 0; j < 3; ++j) {
        float t = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // Column j over its squared scale becomes row j of the inverse: one factor of the
            // scale normalises the column, the other undoes the scaling.
            float const a = m[i * 4 + j] * inv[j];
            expected[j * 4 + i] = a;
            // Builds minus the dot product of the new row with the translation, one fused step per
            // axis.
            t = std::fma(-a, m[i * 4 + 3], t);
        }
        expected[j * 4 + 3] = t;
    }
    Matrix4 actual = m;
    actual.AffineInverse();
    // By value: row 3 may hold -0 where a negative translation met the cleared lane.
    for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(actual[i], expected[i]) << "element " << i;
}

TEST(Matrix4, AffineInverseReadsNoRowThree) {
    Matrix4 m = Math::RotXTrans(Math::Degrees(40.0f), 1, 2, 3);
    Matrix4 garbage = m;
    garbage[12] = 7.0f;
    garbage[15] = -3.0f;
    EXPECT_TRUE(BitEqual(m.AffineInverse(), garbage.AffineInverse()));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
}

TEST(Matrix4, AffineInverseOfZeroColumnGivesZeroRowNotInfinity) {
    // The zero scale wipes out column 1, whose squared length is then 0 and has no finite
    // reciprocal. The other axes must still invert: row 0 gets 1 / 2 and a translation of -4 / 2 =
    // -2.
    Matrix4 m = Math::RotXTrans(Math::Degrees(0.0f), 4, 5, 6) * Scale(2, 0, 3);
    m.AffineInverse();
    EXPECT_EQ(m.GetRow(1), Vector4(0, 0, 0, 0));
    for (unsigned i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(m[i])) << i;
    EXPECT_NEAR(m[0], 0.5f, 1e-7f);
    EXPECT_NEAR(m[3], -2.0f, 1e-6f);
    EXPECT_NEAR(m[10], 1.0f / 3.0f, 1e-7f);

    // With all three columns zero the translation (1, 2, 3) vanishes too, and the zeros must be +0
    // for the byte comparison.
    Matrix4 all(0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1);
    all.AffineInverse();
    EXPECT_TRUE(BitEqual(all, Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)));
}

TEST(Matrix4, EqualityIsRowByRowRelative) {
    Matrix4 const a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Matrix4 b = a;
    b[14] = std::nextafter(15.0f, 16.0f); // one unit in the last place of 15 is 6.4e-8 relative
    EXPECT_EQ(a, b);
    // The two checks bracket the tolerance: the step at 15 has to pass and this one has to fail.
    b[0] = std::nextafter(1.0f, 2.0f); // of 1, 1.2e-7 relative
    EXPECT_NE(a, b);
}

TEST(Matrix2, DeterminantInverseTransposeAndProduct) {
    Matrix2 const m(1, 2, 3, 4);
    EXPECT_EQ(m.Determinant(), 1.0f * 4.0f - 3.0f * 2.0f);
    Matrix2 inv = m;
    inv.Inverse();
    // The determinant is 4 - 6 = -2, so the inverse is (-2, 1, 1.5, -0.5), exact in binary; that
    // is why the product with m can be compared with the identity without a tolerance.
    float const r = 1.0f / -2.0f;
    EXPECT_EQ(inv[0], 4 * r);
    EXPECT_EQ(inv[1], -2 * r);
    EXPECT_EQ(inv[2], -3 * r);
    EXPECT_EQ(inv[3], 1 * r);

    Matrix2 t = m;
    t.Transpose();
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[1], 3.0f);
    EXPECT_EQ(t[2], 2.0f);
    EXPECT_EQ(t[3], 4.0f);

    Matrix2 p = m;
    p *= Matrix2(5, 6, 7, 8);
    EXPECT_EQ(p[0], 1 * 5 + 2 * 7.0f);
    EXPECT_EQ(p[1], 1 * 6 + 2 * 8.0f);
    EXPECT_EQ(p[2], 3 * 5 + 4 * 7.0f);
    EXPECT_EQ(p[3], 3 * 6 + 4 * 8.0f);

    Matrix2 one = m * inv;
    EXPECT_EQ(one[0], 1.0f);
    EXPECT_EQ(one[1], 0.0f);
    EXPECT_EQ(one[2], 0.0f);
    EXPECT_EQ(one[3], 1.0f);
}

TEST(Matrix2, ConstructorsAndElementwiseOperators) {
    float const v[4] = {1, 2, 3, 4};
    Matrix2 a(v);
    Matrix2 const b(Vector4(1, 2, 3, 4));
    Matrix2 const id;
    EXPECT_EQ(id[0], 1.0f);
    EXPECT_EQ(id[1], 0.0f);
    EXPECT_EQ(id[3], 1.0f);
    // a[3] becomes 4 + 4 = 8, a[0] goes from 2 to 1 once the identity is taken off, and a[1] = 4
    // is tripled to 12.
    a += b;
    EXPECT_EQ(a[3], 8.0f);
    a -= id;
    EXPECT_EQ(a[0], 1.0f);
    a *= 3.0f;
    EXPECT_EQ(a[1], 12.0f);
    a /= 3.0f;
    EXPECT_EQ(a[1], 12.0f * (1.0f / 3.0f));
    EXPECT_EQ(a.Identity()[2], 0.0f);
}
