#include "game/level/FallingPillar.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterFallingPillar() { BehaviourSystem::RegisterPrototype(new FallingPillar()); }

Quorvane::Behaviour* FallingPillarClone() { return new Quorvane::FallingPillar(); }
