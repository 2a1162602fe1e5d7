#include "game/level/CaveVines.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCaveVines() { BehaviourSystem::RegisterPrototype(new CaveVines()); }

Quorvane::Behaviour* CaveVinesClone() { return new Quorvane::CaveVines(); }
