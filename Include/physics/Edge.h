// One edge of a polygon outline (Convex::GetConvexEdges, world space) or of the
// expanding polytope of a contact search (Convex::GetClosestEdge, Minkowski space).
#pragma once

#include <cstdint>

#include "foundation/Vector4.h"

namespace Quorvane {

struct Edge {
    Math::Vector4 mStart;
    // From the start point to the end point.
    Math::Vector4 mEdge;
    // Unit normal (outward for a counter-clockwise outline).
    Math::Vector4 mNormal;
    // Signed distance of the edge's line from the origin (polytope edges only).
    double mdDistance = 0.0;
    // Outline edges: the start vertex. Polytope edges: where a new point goes in.
    uint32_t mnIndex = 0;
};

} // namespace Quorvane
