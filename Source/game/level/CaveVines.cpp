#include "game/level/CaveVines.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterCaveVines() { BehaviourSystem::RegisterPrototype(new CaveVines()); }

Quorvane::Behaviour* CaveVinesClone() { return new Quorvane::CaveVines(); }
