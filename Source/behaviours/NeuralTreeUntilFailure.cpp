/*
 * Answers Running until the child fails, then Success; a missing child counts as failing.
 */
#include "behaviours/NeuralTreeUntilFailure.h"

namespace Quorvane::NeuralTree {

OString UntilFailure::GetEditorName() const { return "Until Failure"; }

eStatus UntilFailure::Update(float dt) {
    return TickChild(dt) == eStatus::Failure ? eStatus::Success : eStatus::Running;
}

} // namespace Quorvane::NeuralTree
