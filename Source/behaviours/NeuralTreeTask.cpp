/*
 * Base for nodes that work on a blackboard, whose shared pointer is moved into the member.
 */
#include "behaviours/NeuralTreeTask.h"

#include <utility>

namespace Quorvane::NeuralTree {

Task::Task(SharedPtr<Blackboard> blackboard) : mpBlackboard(std::move(blackboard)) {}

int32_t Task::GetNodeType() const { return kTask; }

OString Task::GetEditorName() const { return "Task Node"; }

} // namespace Quorvane::NeuralTree
