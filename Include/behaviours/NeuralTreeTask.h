// A behaviour-tree leaf with access to the tree's blackboard; the game's tasks derive
// from it and define Update (and, as needed, Init and Exit). The task shares the
// blackboard with the tree, its AiController and the other tasks.
#pragma once

#include "behaviours/Blackboard.h"
#include "behaviours/NeuralTreeNode.h"
#include "foundation/SharedPtr.h"

namespace Quorvane::NeuralTree {

class Task : public Node {
public:
    // Takes the blackboard over (the parameter is left empty; the caller's pointer
    // keeps its share).
    explicit Task(SharedPtr<Blackboard> blackboard);

    int32_t GetNodeType() const override;
    OString GetEditorName() const override;

    const SharedPtr<Blackboard>& GetBlackboard() const { return mpBlackboard; }

protected:
    SharedPtr<Blackboard> mpBlackboard;
};

} // namespace Quorvane::NeuralTree
