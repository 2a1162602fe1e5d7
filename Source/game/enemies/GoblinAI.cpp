#include "game/enemies/GoblinAI.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterGoblinAI() { BehaviourSystem::RegisterPrototype(new GoblinAI()); }

Quorvane::Behaviour* GoblinAIClone() { return new Quorvane::GoblinAI(); }
