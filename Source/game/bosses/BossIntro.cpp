#include "game/bosses/BossIntro.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterBossIntro() { BehaviourSystem::RegisterPrototype(new BossIntro()); }

Quorvane::Behaviour* BossIntroClone() { return new Quorvane::BossIntro(); }
