#include "game/player/CamAi.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterCamAi() { BehaviourSystem::RegisterPrototype(new CamAi()); }

Quorvane::Behaviour* CamAiClone() { return new Quorvane::CamAi(); }
