#include "behaviours/NeuralTreeRandomSequence.h"

namespace Quorvane::NeuralTree {

OString RandomSequence::GetEditorName() const { return "Random Sequence"; }

void RandomSequence::Init() { StartRandomOrder(mOrder, mnPosition); }

eStatus RandomSequence::Update(float dt) {
    while (mnPosition < mOrder.size()) {
        // Children are only appended, so slot i holds the child of index i.
        const eStatus result = Tick(*mChildren[mOrder[mnPosition]], dt);
        if (result != eStatus::Success)
            return result;
        ++mnPosition;
    }
    return eStatus::Success;
}

} // namespace Quorvane::NeuralTree
