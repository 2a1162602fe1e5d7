#include "game/level/IcePillar.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterIcePillar() { BehaviourSystem::RegisterPrototype(new IcePillar()); }

Quorvane::Behaviour* IcePillarClone() { return new Quorvane::IcePillar(); }
