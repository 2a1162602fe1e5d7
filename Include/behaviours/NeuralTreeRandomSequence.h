// A Sequence over its children in a new random order at every start: answers the first
// result that is not Success, or Success when every child succeeded. Each child runs at most once per
// start; a running child is resumed. The order covers the children present at the
// first start only.
#pragma once

#include <cstdint>

#include "behaviours/NeuralTreeComposite.h"
#include "foundation/AutoArray.h"

namespace Quorvane::NeuralTree {

class RandomSequence : public Composite {
public:
    OString GetEditorName() const override;
    // Position 0; the order list is filled once, then shuffled at every start.
    void Init() override;
    eStatus Update(float dt) override;

    const AutoArray<unsigned>& GetOrder() const { return mOrder; }
    uint32_t GetPosition() const { return mnPosition; }

private:
    AutoArray<unsigned> mOrder;
    uint32_t mnPosition = 0;
};

} // namespace Quorvane::NeuralTree
