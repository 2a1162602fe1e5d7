// Base of every behaviour-tree node: composites, decorators, tasks and the tree
// itself. Nodes are made with CreateShared and owned through SharedPtr by their parent
// (the tree owns its root, the AiController its tree); a node keeps the status of its
// last tick. Tick runs the protocol every parent uses on a child.
#pragma once

#include <cstdint>

#include "behaviours/NeuralTreeStatus.h"
#include "foundation/OString.h"

namespace Quorvane::NeuralTree {

class Node {
public:
    // Parent id of a node not attached to any parent (32 bits set, not 64).
    static constexpr uint64_t kNoParent = 0xFFFFFFFFull;

    // Node kinds answered by GetNodeType.
    static constexpr int32_t kPlainNode = -1;
    static constexpr int32_t kComposite = 0;
    static constexpr int32_t kDecorator = 1;
    static constexpr int32_t kTask = 2;

    // Status None, a new unique id, no parent, index 0.
    Node();
    // A node is part of one tree; it is never copied.
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual int32_t GetNodeType() const;
    virtual OString GetEditorName() const;
    virtual ~Node();
    // Runs whenever the node is (re)started: on a tick while its status is not Running.
    virtual void Init();
    // One tick; dt in seconds.
    virtual eStatus Update(float dt) = 0;
    // Runs after every tick whose result is not Running; it may change the status.
    virtual void Exit(eStatus result);

    // The parent's side of a tick: start the child unless it is running, tick it,
    // store the result as its status, end it unless it is still running, and answer
    // its status (as Exit left it).
    static eStatus Tick(Node& child, float dt);

    eStatus GetStatus() const { return meStatus; }
    void SetStatus(eStatus status) { meStatus = status; }
    uint64_t GetID() const { return mnID; }
    uint64_t GetParentID() const { return mnParentID; }
    void SetParentID(uint64_t id) { mnParentID = id; }
    // Position among the parent composite's children; 0 under a decorator.
    int32_t GetIndex() const { return mnIndex; }
    void SetIndex(int32_t index) { mnIndex = index; }

protected:
    eStatus meStatus = eStatus::None;
    uint64_t mnID;
    uint64_t mnParentID = kNoParent;
    int32_t mnIndex = 0;
};

} // namespace Quorvane::NeuralTree
