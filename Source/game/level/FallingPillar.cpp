#include "game/level/FallingPillar.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterFallingPillar() { BehaviourSystem::RegisterPrototype(new FallingPillar()); }

Quorvane::Behaviour* FallingPillarClone() { return new Quorvane::FallingPillar(); }
