// Two colliders whose bounding circles overlap, as the broad phase reports them.
#pragma once

namespace Quorvane {

class Collider;

struct ColliderPair {
    Collider* mpA = nullptr;
    Collider* mpB = nullptr;
};

} // namespace Quorvane
