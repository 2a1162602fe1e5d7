// Ticks its child until the child fails, then succeeds; it never fails itself. A child
// that succeeds is restarted on the next tick.
#pragma once

#include "behaviours/NeuralTreeDecorator.h"

namespace Quorvane::NeuralTree {

class UntilFailure : public Decorator {
public:
    OString GetEditorName() const override;
    // Success when the child failed, otherwise Running.
    eStatus Update(float dt) override;
};

} // namespace Quorvane::NeuralTree
