#include "game/level/ForegroundPasser.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterForegroundPasser() { BehaviourSystem::RegisterPrototype(new ForegroundPasser()); }

Quorvane::Behaviour* ForegroundPasserClone() { return new Quorvane::ForegroundPasser(); }
