// A behaviour-tree node with exactly one child whose result it reshapes, base of
// UntilFailure, Repeater, HardLimiter and Inverter. It owns its child through a
// shared pointer. A decorator without a child treats the missing child as one that
// fails at once, so a half-built tree never dereferences nothing.
#pragma once

#include "behaviours/NeuralTreeNode.h"
#include "foundation/SharedPtr.h"

namespace Quorvane::NeuralTree {

class Decorator : public Node {
public:
    int32_t GetNodeType() const override;

    // Releases the previous child and holds the new one, which takes this node's id
    // as its parent id (its index stays as it is).
    void SetChild(SharedPtr<Node> child);
    const SharedPtr<Node>& GetChild() const { return mpChild; }

protected:
    // Node::Tick on the child; Failure without a child.
    eStatus TickChild(float dt);

    SharedPtr<Node> mpChild;
};

} // namespace Quorvane::NeuralTree
