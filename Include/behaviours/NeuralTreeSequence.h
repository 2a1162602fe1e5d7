// Runs its children in order while they succeed: answers the first result that is
// not Success, or Success when every child succeeded. While running it resumes at
// the child that answered Running, without re-checking the children before it.
#pragma once

#include "behaviours/NeuralTreeComposite.h"

namespace Quorvane::NeuralTree {

class Sequence : public Composite {
public:
    OString GetEditorName() const override;
    // Starts again at the first child.
    void Init() override;
    eStatus Update(float dt) override;
};

} // namespace Quorvane::NeuralTree
