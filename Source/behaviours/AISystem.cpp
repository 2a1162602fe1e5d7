/*
 * Ticks the AI controllers that have an owner, then after the update clears the tree of each owned
 * one flagged for removal and takes it out of the pool.
 */
#include "behaviours/AISystem.h"

#include "runtime/ScopedTimer.h"

namespace Quorvane {

void AISystem::Update(float dt) {
    const ScopedTimer timer("AI System", "Update");
    for (AiController& controller : mComponents)
        if (controller.GetOwner()) controller.Update(dt);
}

void AISystem::PostUpdate() {
    for (AiController& controller : mComponents) {
        if (!controller.GetOwner() || !(controller.GetFlags() & eObjFlag_Remove)) continue;
        controller.ClearTree();
        mComponents.Remove(&controller);
    }
}

} // namespace Quorvane
