// One polygon vertex in a collider's own frame: a point (x, y, z, 1).
#pragma once

#include "foundation/Vector4.h"

namespace Quorvane {

struct Vertice {
    Vertice() : mPoint(0.0f, 0.0f, 0.0f, 1.0f) {}
    Vertice(const float& x, const float& y) : mPoint(x, y, 0.0f, 1.0f) {}
    explicit Vertice(const Math::Vector4& point) : mPoint(point) {}

    Math::Vector4 mPoint;
};

} // namespace Quorvane
