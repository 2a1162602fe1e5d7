#include "game/bosses/BossAI.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterBossAI() { BehaviourSystem::RegisterPrototype(new BossAI()); }

Quorvane::Behaviour* BossAIClone() { return new Quorvane::BossAI(); }
