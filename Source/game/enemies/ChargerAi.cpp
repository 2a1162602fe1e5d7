#include "game/enemies/ChargerAi.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterChargerAi() { BehaviourSystem::RegisterPrototype(new ChargerAi()); }

Quorvane::Behaviour* ChargerAiClone() { return new Quorvane::ChargerAi(); }
