#include "game/level/EnvironmentalResponse.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterEnvironmentalResponse() { BehaviourSystem::RegisterPrototype(new EnvironmentalResponse()); }

Quorvane::Behaviour* EnvironmentalResponseClone() { return new Quorvane::EnvironmentalResponse(); }
