// Math::Angle: an angle, stored in radians as one float. Built only through
// Math::Radians or Math::Degrees; the rotation builders and Euler conversions take it
// by value. Value type, no owner.
//
// The derived class names hide these accessors on their own objects: on a Degrees
// value call them through the base, e.g. Math::Angle(Math::Degrees(90)).Degrees().
#pragma once

#include <bit>
#include <cstdint>

namespace Math {

class Angle {
public:
    // Degrees per radian: 57.2957764 (0x42652EE0), one unit in the last place below the
    // float nearest to 180/pi, so that 90 and 180 degrees come back exactly.
    static constexpr float RadToDeg = std::bit_cast<float>(uint32_t(0x42652EE0));

    // Zero radians.
    constexpr Angle() : mfRadians(0.0f) {}

    // The stored value, in radians.
    constexpr float Radians() const { return mfRadians; }
    // The stored value x RadToDeg, in degrees (a single-precision multiplication).
    constexpr float Degrees() const { return mfRadians * RadToDeg; }

protected:
    // fRadians in radians.
    explicit constexpr Angle(float fRadians) : mfRadians(fRadians) {}

private:
    float mfRadians;
};

static_assert(Angle::RadToDeg == 57.2957764f);

} // namespace Math
