#include "game/enemies/EnemyTask.h"

#include "game/enemies/EnemyAccess.h"

namespace Quorvane {

void EnemyTask::ResolveObjects() {
    mnSelfID = mpBlackboard->GetObject(OString("Self"));
    mnPlayerID = mpBlackboard->GetObject(OString("Player"));
}

GameObject* EnemyTask::Self() const { return EnemyAccess::FindByID(mnSelfID); }

GameObject* EnemyTask::Player() const { return EnemyAccess::FindByID(mnPlayerID); }

} // namespace Quorvane
