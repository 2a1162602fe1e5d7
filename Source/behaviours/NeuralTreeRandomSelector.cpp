#include "behaviours/NeuralTreeRandomSelector.h"

namespace Quorvane::NeuralTree {

OString RandomSelector::GetEditorName() const { return "Random Selector"; }

void RandomSelector::Init() { StartRandomOrder(mOrder, mnPosition); }

eStatus RandomSelector::Update(float dt) {
    while (mnPosition < mOrder.size()) {
        // Children are only appended, so slot i holds the child of index i.
        const eStatus result = Tick(*mChildren[mOrder[mnPosition]], dt);
        if (result != eStatus::Failure)
            return result;
        ++mnPosition;
    }
    return eStatus::Failure;
}

} // namespace Quorvane::NeuralTree
