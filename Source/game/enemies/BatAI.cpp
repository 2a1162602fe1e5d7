#include "game/enemies/BatAI.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterBatAI() { BehaviourSystem::RegisterPrototype(new BatAI()); }

Quorvane::Behaviour* BatAIClone() { return new Quorvane::BatAI(); }
