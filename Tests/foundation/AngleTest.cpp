/*
 * Pins the degree/radian conversions to exact float results, so a changed constant or an extra
 * rounding step fails here instead of passing within a tolerance.
 */
#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "foundation/Angle.h"
#include "foundation/Degrees.h"
#include "foundation/Radians.h"

using Math::Angle;

TEST(Angle, ConstantsHaveTheirExactBitPatterns) {
    EXPECT_EQ(std::bit_cast<uint32_t>(Math::Degrees::DegToRad), 0x3C8EFA35u);
    EXPECT_EQ(std::bit_cast<uint32_t>(Angle::RadToDeg), 0x42652EE0u);
    EXPECT_EQ(Math::Degrees::DegToRad, 0.0174532924f);
    EXPECT_EQ(Angle::RadToDeg, 57.2957764f);
}

TEST(Angle, DegreesAreStoredAsRadians) {
    Angle const a = Math::Degrees(90.0f);
    // The expected value is the same single float multiplication, so equality can be exact.
    EXPECT_EQ(a.Radians(), 90.0f * 0.0174532924f);
    Angle const r = Math::Radians(1.25f);
    EXPECT_EQ(r.Radians(), 1.25f);
    EXPECT_EQ(r.Degrees(), 1.25f * 57.2957764f);
    EXPECT_EQ(Angle().Radians(), 0.0f);
}

TEST(Angle, DegreesRoundTripIsExactAtQuarterAndHalfTurns) {
    // Both constants are rounded, so 1 degree returns one float step below 1 (1 - 2^-24), while
    // the angles below round back exactly.
    EXPECT_EQ(Angle(Math::Degrees(1.0f)).Degrees(), 0.99999994f);
    EXPECT_NE(Angle(Math::Degrees(1.0f)).Degrees(), 1.0f);
    EXPECT_EQ(Angle(Math::Degrees(90.0f)).Degrees(), 90.0f);
    EXPECT_EQ(Angle(Math::Degrees(180.0f)).Degrees(), 180.0f);
    EXPECT_EQ(Angle(Math::Degrees(-90.0f)).Degrees(), -90.0f);
}

TEST(Angle, WorksInConstantExpressions) {
    constexpr Angle a = Math::Degrees(180.0f);
    // Checked while compiling, so losing constexpr on either conversion breaks the build.
    static_assert(a.Degrees() == 180.0f);
    static_assert(sizeof(Angle) == sizeof(float));
    SUCCEED();
}
