/*
 * Reads two object ids from the blackboard when ResolveObjects runs and looks the objects up
 * afresh on each access, so callers must test for null.
 */
#include "game/enemies/EnemyTask.h"

#include "game/GameAccess.h"

namespace Quorvane {

void EnemyTask::ResolveObjects() {
    mnSelfID = mpBlackboard->GetObject(OString("Self"));
    mnPlayerID = mpBlackboard->GetObject(OString("Player"));
}

GameObject* EnemyTask::Self() const { return GameAccess::FindByID(mnSelfID); }

GameObject* EnemyTask::Player() const { return GameAccess::FindByID(mnPlayerID); }

} // namespace Quorvane
