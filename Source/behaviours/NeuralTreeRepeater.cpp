#include "behaviours/NeuralTreeRepeater.h"

namespace Quorvane::NeuralTree {

OString Repeater::GetEditorName() const { return "Repeater"; }

void Repeater::Init() { mnCount = 0; }

eStatus Repeater::Update(float dt) {
    // The child's result is not used: only the repeater's own ticks count.
    TickChild(dt);
    if (mnLimit <= 0)
        return eStatus::Running;
    ++mnCount;
    return mnCount >= mnLimit ? eStatus::Success : eStatus::Running;
}

} // namespace Quorvane::NeuralTree
