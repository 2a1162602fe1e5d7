// A bounding circle in world space: what the broad phase knows of a collider.
// Plain value. The radius is stored as given and read as its magnitude; all four
// lanes of the origin take part in distances.
#pragma once

#include <cmath>
#include <cstring>

#include "foundation/Vector4.h"

namespace Quorvane {

class BroadPhaseCircle {
public:
    // Radius 0 at the zero vector.
    BroadPhaseCircle() = default;
    // radius in world units.
    BroadPhaseCircle(float radius, const Math::Vector4& origin) : mfRadius(radius), mOrigin(origin) {}
    // The smallest circle enclosing a and b (one of them when it holds the other).
    BroadPhaseCircle(const BroadPhaseCircle& a, const BroadPhaseCircle& b);

    // Touching counts as overlapping.
    bool isOverlapping(const BroadPhaseCircle& other) const {
        const float sum = std::fabs(mfRadius) + std::fabs(other.mfRadius);
        return sum * sum >= (other.mOrigin - mOrigin).MagnitudeSqr();
    }
    float GetRadius() const { return std::fabs(mfRadius); }
    const Math::Vector4& GetOrigin() const { return mOrigin; }
    // How much the radius grows when this circle must also enclose other; 0 when
    // it already does.
    float GetRadiusGrowth(const BroadPhaseCircle& other) const {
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
    // Same radius and origin, bit for bit.
    bool IsSameAs(const BroadPhaseCircle& other) const {
        const __m128 a = mOrigin.GetRaw();
        const __m128 b = other.mOrigin.GetRaw();
        return std::memcmp(&mfRadius, &other.mfRadius, sizeof(float)) == 0 && std::memcmp(&a, &b, sizeof(a)) == 0;
    }

private:
    float mfRadius = 0.0f;
    Math::Vector4 mOrigin;
};

inline BroadPhaseCircle::BroadPhaseCircle(const BroadPhaseCircle& a, const BroadPhaseCircle& b) {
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

} // namespace Quorvane
