/*
 * Swaps the child's Success and Failure and passes other results through; with no child,
 * TickChild's Failure becomes Success.
 */
#include "behaviours/NeuralTreeInverter.h"

namespace Quorvane::NeuralTree {

OString Inverter::GetEditorName() const { return "Inverter"; }

eStatus Inverter::Update(float dt) {
    const eStatus result = TickChild(dt);
    if (result == eStatus::Success)
        return eStatus::Failure;
    if (result == eStatus::Failure)
        return eStatus::Success;
    return result;
}

} // namespace Quorvane::NeuralTree
