// Tries its children in order until one does not fail: answers the first result that is
// not Failure, or Failure when every child failed. While running it resumes at
// the child that answered Running, without re-checking the children before it.
#pragma once

#include "behaviours/NeuralTreeComposite.h"

namespace Quorvane::NeuralTree {

class Selector : public Composite {
public:
    OString GetEditorName() const override;
    // Starts again at the first child.
    void Init() override;
    eStatus Update(float dt) override;
};

} // namespace Quorvane::NeuralTree
