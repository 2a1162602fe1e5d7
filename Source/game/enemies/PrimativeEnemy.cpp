#include "game/enemies/PrimativeEnemy.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterPrimativeEnemy() { BehaviourSystem::RegisterPrototype(new PrimativeEnemy()); }

Quorvane::Behaviour* PrimativeEnemyClone() { return new Quorvane::PrimativeEnemy(); }
