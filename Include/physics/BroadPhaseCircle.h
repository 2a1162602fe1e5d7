// A bounding circle in world space: what the broad phase knows of a collider.
// Plain value. The radius is stored as given and read as its magnitude; all four
// lanes of the origin take part in distances.
#pragma once

#include "foundation/Vector4.h"

namespace Quorvane {

class BroadPhaseCircle {
public:
    // Radius 0 at the zero vector.
    BroadPhaseCircle() = default;
    // radius in world units.
    BroadPhaseCircle(float radius, const Math::Vector4& origin) : mfRadius(radius), mOrigin(origin) {}
    // The smallest circle enclosing a and b (one of them when it holds the other).
    BroadPhaseCircle(BroadPhaseCircle a, BroadPhaseCircle b);

    // Touching counts as overlapping.
    bool isOverlapping(const BroadPhaseCircle& other) const;
    float GetRadius() const;
    const Math::Vector4& GetOrigin() const { return mOrigin; }
    // How much the radius grows when this circle must also enclose other; 0 when
    // it already does.
    float GetRadiusGrowth(BroadPhaseCircle other) const;
    // Same radius and origin, bit for bit.
    bool IsSameAs(const BroadPhaseCircle& other) const;

private:
    float mfRadius = 0.0f;
    Math::Vector4 mOrigin;
};

} // namespace Quorvane
