#include "behaviours/NeuralTreeSequence.h"

namespace Quorvane::NeuralTree {

OString Sequence::GetEditorName() const { return "Sequence"; }

void Sequence::Init() { mnCurrentChild = 0; }

eStatus Sequence::Update(float dt) {
    // The current child stays on the child whose result is answered. The count is
    // taken afresh: a child may have been appended since the start.
    while (mnCurrentChild < mChildren.size()) {
        const eStatus result = Tick(*mChildren[mnCurrentChild], dt);
        if (result != eStatus::Success)
            return result;
        ++mnCurrentChild;
    }
    return eStatus::Success;
}

} // namespace Quorvane::NeuralTree
