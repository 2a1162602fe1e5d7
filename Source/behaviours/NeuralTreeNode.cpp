/*
 * Gives each node an ID and runs the lifecycle of a child: Init when it was not Running, Update,
 * then Exit once it stops.
 */
#include "behaviours/NeuralTreeNode.h"

#include "runtime/GUIDGenerator.h"

namespace Quorvane::NeuralTree {

Node::Node() : mnID(GUIDGenerator::GetUniqueID()) {}

Node::~Node() = default;

int32_t Node::GetNodeType() const { return kPlainNode; }

OString Node::GetEditorName() const { return "Generic Node"; }

void Node::Init() {}

void Node::Exit(eStatus) {}

eStatus Node::Tick(Node& child, float dt) {
    if (child.meStatus != eStatus::Running)
        child.Init();
    const eStatus result = child.Update(dt);
    child.meStatus = result;
    if (result != eStatus::Running) {
        child.Exit(result);
        // Read again after Exit, which may have changed the status.
        return child.meStatus;
    }
    return result;
}

} // namespace Quorvane::NeuralTree
