#include "game/enemies/BatAI.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterBatAI() { BehaviourSystem::RegisterPrototype(new BatAI()); }

Quorvane::Behaviour* BatAIClone() { return new Quorvane::BatAI(); }
