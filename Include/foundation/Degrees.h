// Math::Degrees: an Angle built from a value in degrees, stored as value x DegToRad
// radians (one single-precision multiplication).
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/Angle.h"

namespace Math {

class Degrees : public Angle {
public:
    // Radians per degree: the float nearest to pi/180, 0.0174532924 (0x3C8EFA35).
    static constexpr float DegToRad = std::bit_cast<float>(uint32_t(0x3C8EFA35));

    // fDegrees in degrees.
    constexpr Degrees(float fDegrees) : Angle(fDegrees * DegToRad) {}
};

static_assert(Degrees::DegToRad == 0.0174532924f);

} // namespace Math
