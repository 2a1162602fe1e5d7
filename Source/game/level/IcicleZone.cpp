#include "game/level/IcicleZone.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterIcicleZone() { BehaviourSystem::RegisterPrototype(new IcicleZone()); }

Quorvane::Behaviour* IcicleZoneClone() { return new Quorvane::IcicleZone(); }
