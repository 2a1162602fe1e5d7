// The shape kind of a collider: the key of the collision system's pair-test
// table. The numbers are fixed; the gaps are unused.
#pragma once

#include <cstdint>

namespace Quorvane {

enum eColliderType : uint32_t {
    eColliderType_Collider = 0,
    eColliderType_AABB = 2,
    eColliderType_Circle = 3,
    eColliderType_Convex = 5,
    eColliderType_PointCollider = 7,
    eColliderType_RayCollider = 8,
    // One more than the largest value: the size of tables indexed by the type.
    eColliderType_Count = 9
};

} // namespace Quorvane
