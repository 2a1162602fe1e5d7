#include "behaviours/NeuralTreeSelector.h"

namespace Quorvane::NeuralTree {

OString Selector::GetEditorName() const { return "Selector"; }

void Selector::Init() { mnCurrentChild = 0; }

eStatus Selector::Update(float dt) {
    // The current child stays on the child whose result is answered. The count is
    // taken afresh: a child may have been appended since the start.
    while (mnCurrentChild < mChildren.size()) {
        const eStatus result = Tick(*mChildren[mnCurrentChild], dt);
        if (result != eStatus::Failure)
            return result;
        ++mnCurrentChild;
    }
    return eStatus::Failure;
}

} // namespace Quorvane::NeuralTree
