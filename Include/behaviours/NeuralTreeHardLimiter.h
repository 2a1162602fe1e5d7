// Lets its child run on a limited number of starts, then fails without ticking it.
// The count is lowered at every start, the first included, so a start count of N runs
// the child on N - 1 starts: made with 2 it runs its child once, made with 1 never.
// A negative start count never runs out.
#pragma once

#include <cstdint>

#include "behaviours/NeuralTreeDecorator.h"

namespace Quorvane::NeuralTree {

class HardLimiter : public Decorator {
public:
    explicit HardLimiter(int32_t starts) : mnRemaining(starts) {}

    OString GetEditorName() const override;
    // Lowers the remaining count unless it has run out.
    void Init() override;
    // Failure once the count is 0; otherwise the child's result.
    eStatus Update(float dt) override;

    int32_t GetRemaining() const { return mnRemaining; }

private:
    int32_t mnRemaining;
};

} // namespace Quorvane::NeuralTree
