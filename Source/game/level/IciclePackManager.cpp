#include "game/level/IciclePackManager.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterIciclePackManager() { BehaviourSystem::RegisterPrototype(new IciclePackManager()); }

Quorvane::Behaviour* IciclePackManagerClone() { return new Quorvane::IciclePackManager(); }
