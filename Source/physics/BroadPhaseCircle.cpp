#include "physics/BroadPhaseCircle.h"

#include <cmath>

namespace Quorvane {

BroadPhaseCircle::BroadPhaseCircle(BroadPhaseCircle a, BroadPhaseCircle b) {
    const float ra = a.mfRadius;
    const float rb = b.mfRadius;
    const Math::Vector4 delta = b.mOrigin - a.mOrigin;
    const float d2 = delta.MagnitudeSqr();
    if ((ra - rb) * (ra - rb) >= d2) {
        // One circle holds the other.
        if (ra > rb) {
            mfRadius = std::fabs(ra);
            mOrigin = a.mOrigin;
        } else {
            mfRadius = std::fabs(rb);
            mOrigin = b.mOrigin;
        }
        return;
    }
    const float d = std::sqrt(d2);
    const float r = (std::fabs(ra) + std::fabs(rb) + d) / 2.0f;
    mfRadius = r;
    mOrigin = a.mOrigin + delta * ((r - ra) / d);
}

bool BroadPhaseCircle::isOverlapping(const BroadPhaseCircle& other) const {
    const float sum = std::fabs(mfRadius) + std::fabs(other.mfRadius);
    return sum * sum >= (other.mOrigin - mOrigin).MagnitudeSqr();
}

float BroadPhaseCircle::GetRadius() const { return std::fabs(mfRadius); }

float BroadPhaseCircle::GetRadiusGrowth(BroadPhaseCircle other) const {
    return BroadPhaseCircle(*this, other).GetRadius() - std::fabs(mfRadius);
}

} // namespace Quorvane
