#include "behaviours/NeuralTreeHardLimiter.h"

namespace Quorvane::NeuralTree {

OString HardLimiter::GetEditorName() const { return "Hard Limiter"; }

void HardLimiter::Init() {
    // A negative count stays where it is: lowering it at every start would
    // eventually overflow, and it would never reach 0 before that anyway.
    if (mnRemaining > 0)
        --mnRemaining;
}

eStatus HardLimiter::Update(float dt) {
    if (mnRemaining == 0)
        return eStatus::Failure;
    return TickChild(dt);
}

} // namespace Quorvane::NeuralTree
