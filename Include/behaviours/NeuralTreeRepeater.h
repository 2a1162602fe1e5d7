// Ticks its child every tick and succeeds on its own limit-th tick after a start,
// whatever the child answered; a limit of 0 or less repeats for ever. It counts its
// own ticks, not the child's completions.
#pragma once

#include <cstdint>

#include "behaviours/NeuralTreeDecorator.h"

namespace Quorvane::NeuralTree {

class Repeater : public Decorator {
public:
    // Ticks after which the repeater succeeds; 0 or less: never.
    explicit Repeater(int32_t limit) : mnLimit(limit) {}

    OString GetEditorName() const override;
    // Count 0.
    void Init() override;
    eStatus Update(float dt) override;

    int32_t GetLimit() const { return mnLimit; }
    int32_t GetCount() const { return mnCount; }

private:
    int32_t mnLimit;
    int32_t mnCount = 0;
};

} // namespace Quorvane::NeuralTree
