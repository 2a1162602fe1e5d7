// Math::Radians: an Angle built from a value in radians, stored unchanged.
#pragma once

#include "foundation/Angle.h"

namespace Math {

class Radians : public Angle {
public:
    // fRadians in radians.
    constexpr Radians(float fRadians) : Angle(fRadians) {}
};

} // namespace Math
