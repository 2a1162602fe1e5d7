// One point of the Minkowski difference of two polygons, with the vertex of each
// polygon that produced it: the element of the GJK simplex and the EPA polytope.
#pragma once

#include <cstdint>

#include "foundation/Vector4.h"

namespace Quorvane {

struct SimplexVertex {
    uint32_t mnIndexA = 0;
    uint32_t mnIndexB = 0;
    // Support of the first polygon minus support of the second, w = 1.
    Math::Vector4 mPoint;
};

} // namespace Quorvane
