/*
 * Ticks a tree from its root and reports the root's status; a tree without a root fails.
 */
#include "behaviours/BehaviourTree.h"

#include <utility>

namespace Quorvane::NeuralTree {

BehaviourTree::BehaviourTree(const OString& name) : mpBlackboard(CreateShared<Blackboard>()), mName(name) {}

OString BehaviourTree::GetEditorName() const { return mName; }

eStatus BehaviourTree::Update(float dt) {
    if (!mpRoot)
        return eStatus::Failure;
    Tick(*mpRoot, dt);
    return mpRoot->GetStatus();
}

void BehaviourTree::SetRoot(SharedPtr<Node> root) { mpRoot = std::move(root); }

// Replaces the tree's own initial board, which lets a controller share its board with the tree.
void BehaviourTree::SetBlackboard(SharedPtr<Blackboard> blackboard) { mpBlackboard = std::move(blackboard); }

} // namespace Quorvane::NeuralTree
