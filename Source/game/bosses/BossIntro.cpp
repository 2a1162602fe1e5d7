#include "game/bosses/BossIntro.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterBossIntro() { BehaviourSystem::RegisterPrototype(new BossIntro()); }

Quorvane::Behaviour* BossIntroClone() { return new Quorvane::BossIntro(); }
