#include "game/level/Icicles.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterIcicles() { BehaviourSystem::RegisterPrototype(new Icicles()); }

Quorvane::Behaviour* IciclesClone() { return new Quorvane::Icicles(); }
