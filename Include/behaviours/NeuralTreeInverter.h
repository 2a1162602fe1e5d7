// Swaps its child's Success and Failure; any other result passes through.
#pragma once

#include "behaviours/NeuralTreeDecorator.h"

namespace Quorvane::NeuralTree {

class Inverter : public Decorator {
public:
    OString GetEditorName() const override;
    eStatus Update(float dt) override;
};

} // namespace Quorvane::NeuralTree
