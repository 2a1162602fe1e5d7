#include "physics/BroadPhaseCircle.h"

#include <cmath>
#include <cstring>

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

bool BroadPhaseCircle::IsSameAs(const BroadPhaseCircle& other) const {
    const __m128 a = mOrigin.GetRaw();
    const __m128 b = other.mOrigin.GetRaw();
    return std::memcmp(&mfRadius, &other.mfRadius, sizeof(float)) == 0 && std::memcmp(&a, &b, sizeof(a)) == 0;
}

float BroadPhaseCircle::GetRadius() const { return std::fabs(mfRadius); }

float BroadPhaseCircle::GetRadiusGrowth(BroadPhaseCircle other) const {
    // The radius of BroadPhaseCircle(*this, other), computed the same way, without its origin.
    const float ra = mfRadius;
    const float rb = other.mfRadius;
    const float d2 = (other.mOrigin - mOrigin).MagnitudeSqr();
    float r = 0.0f;
    if ((ra - rb) * (ra - rb) >= d2)
        r = ra > rb ? std::fabs(ra) : std::fabs(rb);
    else
        r = (std::fabs(ra) + std::fabs(rb) + std::sqrt(d2)) / 2.0f;
    return r - std::fabs(ra);
}

} // namespace Quorvane
