// Builds a behaviour tree step by step, the way the game's AI behaviours do in their
// Awake: a root composite, then nodes appended to the current composite (or set as the
// child of the current decorator), each step continuing on the new node until End
// returns to the enclosing one, and finally a BehaviourTree holding the root. Tasks
// receive the builder's blackboard, which should be the AiController's.
//     NeuralTree::Builder(controller.GetBlackboard())
//         .Root<NeuralTree::Selector>()
//             .AddRepeater(3).SetSequence()
//                 .AddTask<Patrol>(2.0f).End()
//             .End().End()
//             .AddTask<NeuralTree::Wait>(0.5f).End()
//         .Build("Bat Tree", controller);
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

#include "behaviours/BehaviourTree.h"
#include "behaviours/Blackboard.h"
#include "behaviours/NeuralTreeComposite.h"
#include "behaviours/NeuralTreeDecorator.h"
#include "behaviours/NeuralTreeHardLimiter.h"
#include "behaviours/NeuralTreeInverter.h"
#include "behaviours/NeuralTreeRandomSelector.h"
#include "behaviours/NeuralTreeRandomSequence.h"
#include "behaviours/NeuralTreeRepeater.h"
#include "behaviours/NeuralTreeSelector.h"
#include "behaviours/NeuralTreeSequence.h"
#include "behaviours/NeuralTreeUntilFailure.h"
#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "foundation/SharedPtr.h"

namespace Quorvane::NeuralTree {

class Builder {
public:
    explicit Builder(SharedPtr<Blackboard> blackboard) : mpBlackboard(std::move(blackboard)) {}

    // Starts the tree with a new root node of kind C (a composite); the root is the
    // current node.
    template <typename C, typename... Args>
    Builder& Root(Args&&... args) {
        mLevels.clear();
        SharedPtr<C> root = CreateShared<C>(std::forward<Args>(args)...);
        mLevels.push_back(root.get());
        mpRoot = std::move(root);
        return *this;
    }

    Builder& AddSelector() { return AddNode<Selector>(); }
    Builder& AddSequence() { return AddNode<Sequence>(); }
    Builder& AddRandomSelector() { return AddNode<RandomSelector>(); }
    Builder& AddRandomSequence() { return AddNode<RandomSequence>(); }
    Builder& AddUntilFailure() { return AddNode<UntilFailure>(); }
    Builder& AddRepeater(int32_t limit) { return AddNode<Repeater>(limit); }
    Builder& AddHardLimiter(int32_t starts) { return AddNode<HardLimiter>(starts); }
    Builder& AddInverter() { return AddNode<Inverter>(); }
    // The child of the current decorator: a new Sequence (a previous child is released).
    Builder& SetSequence() { return AddNode<Sequence>(); }
    Builder& SetSelector() { return AddNode<Selector>(); }

    // A task of kind T, constructed from the blackboard followed by args.
    template <typename T, typename... Args>
    Builder& AddTask(Args&&... args) {
        return Attach(CreateShared<T>(mpBlackboard, std::forward<Args>(args)...));
    }
    // Any other node kind, constructed from args.
    template <typename T, typename... Args>
    Builder& AddNode(Args&&... args) {
        return Attach(CreateShared<T>(std::forward<Args>(args)...));
    }

    // Continues with the node that encloses the current one.
    Builder& End() {
        if (mLevels.size() > 1)
            mLevels.Remove();
        return *this;
    }

    // A tree named `name` holding the root and the builder's blackboard.
    SharedPtr<BehaviourTree> Build(const OString& name) const {
        SharedPtr<BehaviourTree> tree = CreateShared<BehaviourTree>(name);
        tree->SetRoot(mpRoot);
        tree->SetBlackboard(mpBlackboard);
        return tree;
    }
    // The same tree given the controller's blackboard and stored in the controller
    // (an AiController: GetBlackboard() and SetTree(const SharedPtr<BehaviourTree>&)).
    template <typename Controller>
    SharedPtr<BehaviourTree> Build(const OString& name, Controller& controller) const {
        SharedPtr<BehaviourTree> tree = CreateShared<BehaviourTree>(name);
        tree->SetRoot(mpRoot);
        tree->SetBlackboard(controller.GetBlackboard());
        controller.SetTree(tree);
        return tree;
    }

    const SharedPtr<Node>& GetRoot() const { return mpRoot; }
    const SharedPtr<Blackboard>& GetBlackboard() const { return mpBlackboard; }
    // The node the next step fills; null before Root.
    Node* GetCurrent() const { return mLevels.IsEmpty() ? nullptr : mLevels.back(); }

private:
    // Appends to the current composite, or sets the current decorator's child, and
    // continues on the new node. Without a root the node becomes the root.
    template <typename T>
    Builder& Attach(SharedPtr<T> node) {
        Node* added = node.get();
        Node* current = GetCurrent();
        if (current == nullptr) {
            mpRoot = std::move(node);
        } else if (auto* composite = dynamic_cast<Composite*>(current)) {
            composite->AddChild(std::move(node));
        } else if (auto* decorator = dynamic_cast<Decorator*>(current)) {
            decorator->SetChild(std::move(node));
        } else {
            // A leaf takes no children: a missing End() in the building code.
            assert(false && "behaviour-tree leaf given a child");
            return *this;
        }
        mLevels.push_back(added);
        return *this;
    }

    SharedPtr<Node> mpRoot;
    SharedPtr<Blackboard> mpBlackboard;
    AutoArray<Node*> mLevels;
};

} // namespace Quorvane::NeuralTree
