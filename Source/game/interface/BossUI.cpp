#include "game/interface/BossUI.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterBossUI() { BehaviourSystem::RegisterPrototype(new BossUI()); }

Quorvane::Behaviour* BossUIClone() { return new Quorvane::BossUI(); }
