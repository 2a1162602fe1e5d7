/*
 * Checks quaternion arithmetic, normalisation, Euler conversion and rotation against scalar
 * formulas and matrices. Lanes are indexed x, y, z, w, with the real part last. Results that must
 * reproduce a formula's exact rounding are compared by bits, the others by value or within a
 * tolerance for each lane. The random tests use fixed seeds, so a failure repeats with the same
 * build. The rotation tests tie FromEuler, Matrix, Rotate and the product together, so a change of
 * sign or order in one of them shows up against the others.
 */
#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "foundation/Degrees.h"
#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "foundation/Vector4.h"

using Math::Matrix4;
using Math::Quaternion;
using Math::Vector4;

namespace {

// The tolerance is absolute and applies to each lane, so it has to suit the largest value
// compared: 1e-6 is tight for unit vectors but not for angles in degrees.
void ExpectNearVector(Vector4 const& actual, Vector4 const& expected, float fTolerance) {
    for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], fTolerance) << "lane " << i;
}

void ExpectNearQuaternion(Quaternion const& actual, Quaternion const& expected, float fTolerance) {
    for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], fTolerance) << "lane " << i;
}

// Comparing the 16 bytes tells 0 from -0, which float equality does not, so tests using this also
// fix the sign of zero lanes.
bool BitEqual(Quaternion const& a, Quaternion const& b) {
    __m128 const ra = a.GetRaw(), rb = b.GetRaw();
    return std::memcmp(&ra, &rb, sizeof(ra)) == 0;
}

// Going through angles gives unit length up to rounding with no call to Normalise. The order in
// which the three arguments are drawn is unspecified in C++, so no test may rely on particular
// values.
Quaternion RandomUnit(std::mt19937& random) {
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    return Quaternion::FromEuler(Math::Radians(angle(random)), Math::Radians(angle(random)),
                                 Math::Radians(angle(random)));
}

// The Hamilton product written out lane by lane, in the formula's order.
Quaternion ScalarHamilton(Quaternion const& a, Quaternion const& b) {
    float const ax = a[0], ay = a[1], az = a[2], aw = a[3];
    float const bx = b[0], by = b[1], bz = b[2], bw = b[3];
    // Float addition is not associative, so regrouping these terms, or fusing a multiply with an
    // add, could change the last bit and fail the bitwise comparison.
    return Quaternion(aw * bx + ax * bw + ay * bz - az * by, aw * by + ay * bw + az * bx - ax * bz,
                      aw * bz + az * bw + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz);
}

} // namespace

TEST(Quaternion, ConstructorsAndIdentity) {
    EXPECT_TRUE(BitEqual(Quaternion(), Quaternion(0, 0, 0, 1)));
    Quaternion q(1, 2, 3, 4);
    EXPECT_EQ(q[2], 3.0f);
    // The index operator returns a reference into the quaternion; the next check sees the write in
    // the raw register, whose lanes _mm_setr_ps lists lowest first.
    q[2] = 5.0f;
    EXPECT_TRUE(BitEqual(q, Quaternion(_mm_setr_ps(1, 2, 5, 4))));
    EXPECT_TRUE(BitEqual(q.Identity(), Quaternion()));
}

TEST(Quaternion, NormaliseOfZeroIsTheIdentity) {
    Quaternion zero(0, 0, 0, 0);
    EXPECT_TRUE(BitEqual(zero.Normalise(), Quaternion()));
    // Negative zeros also have a squared length of zero. The bitwise check means their signs must
    // not survive into the identity.
    Quaternion negativeZero(-0.0f, 0, -0.0f, 0);
    EXPECT_TRUE(BitEqual(negativeZero.Normalise(), Quaternion()));

    Quaternion two(0, 0, 0, 2);
    ExpectNearQuaternion(two.Normalise(), Quaternion(), 1e-6f);
    // 1e-15 squared is 1e-30, still a normal float, so this tiny quaternion keeps its direction
    // and must not be replaced by the identity.
    Quaternion small(1e-15f, 0, 0, 0);
    ExpectNearQuaternion(small.Normalise(), Quaternion(1, 0, 0, 0), 1e-6f);
}

// Below a length of about 1e-19 the squared length is no normal float and the
// estimate would give NaN: such a quaternion has no direction and becomes the identity.
TEST(Quaternion, NormaliseOfAVanishingQuaternionIsTheIdentity) {
    // The squares are 1e-40, a subnormal, then 9e-50, which rounds to zero; 1e-40 is already
    // subnormal before squaring.
    for (float f : {1e-20f, -3e-25f, 1e-40f}) {
        Quaternion q(f, 0, f, 0);
        EXPECT_TRUE(BitEqual(q.Normalise(), Quaternion())) << f;
    }
}

TEST(Quaternion, HamiltonProductMatchesTheFormulaBitForBit) {
    std::mt19937 random(21);
    std::uniform_real_distribution<float> lane(-2.0f, 2.0f);
    for (int n = 0; n < 300; ++n) {
        Quaternion const a(lane(random), lane(random), lane(random), lane(random));
        Quaternion const b(lane(random), lane(random), lane(random), lane(random));
        EXPECT_TRUE(BitEqual(a * b, ScalarHamilton(a, b)));
        Quaternion c = a;
        // The product does not commute, so the compound form must keep the left operand on the
        // left: c becomes c * b, not b * c.
        c *= b;
        EXPECT_TRUE(BitEqual(c, ScalarHamilton(a, b)));
    }
    // i j = k, j i = -k
    EXPECT_EQ(Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0));
    EXPECT_EQ(Quaternion(0, 1, 0, 0) * Quaternion(1, 0, 0, 0), Quaternion(0, 0, -1, 0));
}

TEST(Quaternion, ConjugateAndNegation) {
    Quaternion q(1, -2, 3, 4);
    EXPECT_TRUE(BitEqual(Quaternion(q).Conjugate(), Quaternion(-1, 2, -3, 4)));
    // Negation flips all four signs, while the conjugate above keeps w.
    EXPECT_TRUE(BitEqual(-q, Quaternion(-1, 2, -3, -4)));
    // A quaternion times its conjugate leaves only the squared length in w: 1 + 4 + 9 + 16 = 30.
    // Small integers make every product exact, so equality needs no tolerance.
    Quaternion const p = q * Quaternion(q).Conjugate();
    EXPECT_EQ(p, Quaternion(0, 0, 0, 30));
    EXPECT_EQ(q.Dot(Quaternion(1, 1, 1, 1)), 6.0f);
    EXPECT_EQ(q.MagnitudeSqr(), 30.0f);
    EXPECT_EQ(Quaternion(0, 0, 3, 4).Magnitude(), 5.0f);
}

TEST(Quaternion, ScalingAndSums) {
    Quaternion q(1, 2, 3, 4);
    q *= 2.0f;
    EXPECT_EQ(q, Quaternion(2, 4, 6, 8));
    q /= 2.0f;
    EXPECT_EQ(q, Quaternion(1, 2, 3, 4));
    q += Quaternion(1, 1, 1, 1);
    EXPECT_EQ(q, Quaternion(2, 3, 4, 5));
    q -= Quaternion(2, 3, 4, 5);
    // Equal floats subtract to +0 in the default rounding mode, so even the bitwise comparison
    // holds.
    EXPECT_TRUE(BitEqual(q, Quaternion(0, 0, 0, 0)));
    // Equality has no tolerance: two neighbouring floats already count as different.
    EXPECT_NE(Quaternion(1, 0, 0, 0), Quaternion(std::nextafter(1.0f, 2.0f), 0, 0, 0));
}

TEST(Quaternion, FromEulerQuarterTurnAboutZ) {
    Quaternion const q = Quaternion::FromEuler(Math::Degrees(0), Math::Degrees(0), Math::Degrees(90));
    EXPECT_EQ(q[0], 0.0f);
    EXPECT_EQ(q[1], 0.0f);
    // Half of 90 degrees is 45, whose sine and cosine are both 0.7071068.
    EXPECT_FLOAT_EQ(q[2], 0.7071068f);
    EXPECT_FLOAT_EQ(q[3], 0.7071068f);
    // ToEuler answers in degrees, whichever unit the quaternion was built from.
    ExpectNearVector(q.ToEuler(), Vector4(0, 0, 90, 0), 1e-4f);
    ExpectNearVector(q.Matrix() * Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), 1e-6f);
    ExpectNearVector(q.Rotate(Vector4(1, 0, 0, 0)), Vector4(0, 1, 0, 0), 1e-6f);
}

TEST(Quaternion, FromEulerWorksInDoublePrecision) {
    float const x = 0.3f, y = -1.1f, z = 2.5f;
    double const sx = std::sin(double(x) * 0.5), cx = std::cos(double(x) * 0.5);
    double const sy = std::sin(double(y) * 0.5), cy = std::cos(double(y) * 0.5);
    double const sz = std::sin(double(z) * 0.5), cz = std::cos(double(z) * 0.5);
    // The products and sums are formed in double and each lane is rounded to float once. Doing any
    // of this in float could change a last bit and fail the bitwise comparison.
    Quaternion const expected(float(sx * cy * cz - cx * sy * sz), float(cx * sy * cz + sx * cy * sz),
                              float(cx * cy * sz - sx * sy * cz), float(cx * cy * cz + sx * sy * sz));
    EXPECT_TRUE(BitEqual(Quaternion::FromEuler(Math::Radians(x), Math::Radians(y), Math::Radians(z)), expected));
}

TEST(Quaternion, FromEulerAppliesXThenYThenZ) {
    std::mt19937 random(8);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    for (int n = 0; n < 100; ++n) {
        Math::Angle const x = Math::Radians(angle(random)), y = Math::Radians(angle(random)),
                          z = Math::Radians(angle(random));
        // These matrices multiply column vectors, so the rightmost factor, the turn about x, acts
        // first.
        Matrix4 const expected = Math::RotateZ(z) * Math::RotateY(y) * Math::RotateX(x);
        Matrix4 const actual = Quaternion::FromEuler(x, y, z).Matrix();
        for (unsigned i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-6f) << i;
    }
}

// Several angle triples can describe one rotation. Keeping pitch inside a quarter turn, and roll
// and yaw within half a turn, makes the triple unique, so the original angles can be expected
// back.
TEST(Quaternion, EulerRoundTrip) {
    // (roll, pitch, yaw) in degrees, pitch inside (-90, 90).
    float const cases[][3] = {{0, 0, 0},     {10, 20, 30},   {-45, 60, 170}, {179, -89, -179},
                              {90, 0, 0},    {0, 45, 0},     {0, 0, -90},    {-120, 30, 75},
                              {33.3f, -12.5f, 100}, {5, 85, -60}};
    for (auto const& c : cases) {
        Quaternion const q = Quaternion::FromEuler(Math::Degrees(c[0]), Math::Degrees(c[1]), Math::Degrees(c[2]));
        Vector4 const e = q.ToEuler();
        // Recovering an angle from its sine magnifies errors near the pole, by about 1 / cos(89) =
        // 57 at a pitch of -89, hence the looser tolerance.
        ExpectNearVector(e, Vector4(c[0], c[1], c[2], 0), 2e-3f);
        EXPECT_EQ(e[3], 0.0f);
    }
}

TEST(Quaternion, ToEulerClampsPitchPastAQuarterTurn) {
    // Components one unit in the last place above sqrt(1/2): 2 (w y - z x) rounds above 1.
    float const h = std::nextafter(0.70710678f, 1.0f);
    // Confirms that the chosen input really exceeds 1, where an unclamped arcsine would give NaN.
    ASSERT_GT(2.0 * double(h * h), 1.0);
    Vector4 const up = Quaternion(0, h, 0, h).ToEuler();
    EXPECT_EQ(up[1], 90.0f);
    Vector4 const down = Quaternion(0, -h, 0, h).ToEuler();
    EXPECT_EQ(down[1], -90.0f);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_FALSE(std::isnan(up[i]));
        EXPECT_FALSE(std::isnan(down[i]));
    }
    // Built at a pitch of 90 degrees it comes back close: at the pole the sine's
    // single-precision products leave about 0.02 degrees.
    Quaternion const q = Quaternion::FromEuler(Math::Degrees(0), Math::Degrees(90), Math::Degrees(0));
    // Near the pole the sine falls short of 1 by about d * d / 2 for an angle d, so an error of
    // 6e-8 becomes about 3.5e-4 radians, or 0.02 degrees.
    EXPECT_NEAR(q.ToEuler()[1], 90.0f, 0.03f);
}

TEST(Quaternion, MatrixAgreesWithRotateAndTheClosedForm) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> lane(-5.0f, 5.0f);
    for (int n = 0; n < 200; ++n) {
        Quaternion const q = RandomUnit(random);
        float const x = q[0], y = q[1], z = q[2], w = q[3];
        // The arguments are listed row by row. For a quarter turn about z, the first entry of the
        // second row is 2 * w * z = 1, which carries the x axis to y.
        Matrix4 const closed(1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 0,
                             2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 0,
                             2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
        Matrix4 const m = q.Matrix();
        for (unsigned i = 0; i < 16; ++i) EXPECT_NEAR(m[i], closed[i], 1e-6f) << i;
        Vector4 const v(lane(random), lane(random), lane(random), lane(random));
        Vector4 const rotated = q.Rotate(v);
        Vector4 const byMatrix = m * Vector4(v[0], v[1], v[2], 0);
        for (unsigned i = 0; i < 3; ++i) EXPECT_NEAR(rotated[i], byMatrix[i], 1e-5f) << i;
        EXPECT_EQ(rotated[3], v[3]) << "w passes through";
    }
}

TEST(Quaternion, MatrixOfNonUnitIsScaledBySquaredLength) {
    Quaternion const q(0, 0, 0, 2);
    Matrix4 const m = q.Matrix();
    // Length 2 squared is 4, and the bottom corner is scaled with the rest, so the matrix still
    // describes the same rotation after division by w.
    EXPECT_EQ(m[15], 4.0f);
    EXPECT_EQ(m[0], 4.0f);
    EXPECT_EQ(m[5], 4.0f);
    EXPECT_EQ(m[10], 4.0f);
    EXPECT_EQ(m[1], 0.0f);
}

TEST(Quaternion, RotateComposesLikeTheProduct) {
    std::mt19937 random(4);
    for (int n = 0; n < 100; ++n) {
        Quaternion const a = RandomUnit(random), b = RandomUnit(random);
        Vector4 const v(1, -2, 3, 1);
        // a * b applies b first, matching the nested calls. The two sides round differently, hence
        // the tolerance.
        ExpectNearVector((a * b).Rotate(v), a.Rotate(b.Rotate(v)), 2e-5f);
    }
}
