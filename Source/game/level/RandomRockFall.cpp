#include "game/level/RandomRockFall.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterRandomRockFall() { BehaviourSystem::RegisterPrototype(new RandomRockFall()); }

Quorvane::Behaviour* RandomRockFallClone() { return new Quorvane::RandomRockFall(); }
