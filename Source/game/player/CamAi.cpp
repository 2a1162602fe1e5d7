#include "game/player/CamAi.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCamAi() { BehaviourSystem::RegisterPrototype(new CamAi()); }

Quorvane::Behaviour* CamAiClone() { return new Quorvane::CamAi(); }
