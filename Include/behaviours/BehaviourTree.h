// The holder of one behaviour tree: its root node, its blackboard and its name. The
// AiController owns the tree (through SharedPtr) and ticks it once a frame; the tree
// owns its root, and with it every node below.
#pragma once

#include "behaviours/Blackboard.h"
#include "behaviours/NeuralTreeNode.h"
#include "foundation/OString.h"
#include "foundation/SharedPtr.h"

namespace Quorvane::NeuralTree {

class BehaviourTree : public Node {
public:
    // No root, a new empty blackboard, the name copied.
    explicit BehaviourTree(const OString& name);

    // The tree's name.
    OString GetEditorName() const override;
    // Ticks the root by the parent's protocol and answers the root's status. Callers
    // check for a root first; without one the tree answers Failure and ticks nothing.
    eStatus Update(float dt) override;

    const SharedPtr<Node>& GetRoot() const { return mpRoot; }
    void SetRoot(SharedPtr<Node> root);
    bool HasRoot() const { return static_cast<bool>(mpRoot); }
    const SharedPtr<Blackboard>& GetBlackboard() const { return mpBlackboard; }
    void SetBlackboard(SharedPtr<Blackboard> blackboard);
    const OString& GetName() const { return mName; }

private:
    SharedPtr<Node> mpRoot;
    SharedPtr<Blackboard> mpBlackboard;
    OString mName;
};

} // namespace Quorvane::NeuralTree
