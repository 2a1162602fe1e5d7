#include "game/player/CamShake.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCamShake() { BehaviourSystem::RegisterPrototype(new CamShake()); }

Quorvane::Behaviour* CamShakeClone() { return new Quorvane::CamShake(); }
