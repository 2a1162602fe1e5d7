// The float comparison behind every vector, quaternion and matrix operator== (and the
// sound volume setters): equal when |a - b| <= 1e-7 x max(|a|, |b|). Free function, no state.
#pragma once

#include <cmath>

namespace Math {

// 1e-7 as a float (bit pattern 0x33D6BF95): the relative tolerance of all equality tests.
inline constexpr float kEqualityTolerance = 1e-7f;

// Relative, so 0 equals only 0 (or -0) and a NaN equals nothing. An infinity equals only
// itself: by the bare formula inf - inf is NaN (unequal) while inf - x is inf, which
// 1e-7 x inf would "match" for every other x.
inline bool RelativeEqual(float a, float b) {
    if (a == b) return true;
    float const fDiff = std::fabs(a - b);
    float const fLarger = std::fmax(std::fabs(a), std::fabs(b));
    return std::isfinite(fDiff) && kEqualityTolerance * fLarger >= fDiff;
}

} // namespace Math
