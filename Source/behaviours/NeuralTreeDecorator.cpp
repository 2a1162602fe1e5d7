/*
 * Wraps a single child: SetChild gives it this node's ID as parent, and TickChild answers Failure
 * when there is none.
 */
#include "behaviours/NeuralTreeDecorator.h"

#include <utility>

namespace Quorvane::NeuralTree {

int32_t Decorator::GetNodeType() const { return kDecorator; }

void Decorator::SetChild(SharedPtr<Node> child) {
    mpChild = std::move(child);
    if (mpChild)
        mpChild->SetParentID(mnID);
}

eStatus Decorator::TickChild(float dt) {
    if (!mpChild)
        return eStatus::Failure;
    return Tick(*mpChild, dt);
}

} // namespace Quorvane::NeuralTree
