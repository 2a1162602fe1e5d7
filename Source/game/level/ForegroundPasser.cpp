#include "game/level/ForegroundPasser.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterForegroundPasser() { BehaviourSystem::RegisterPrototype(new ForegroundPasser()); }

Quorvane::Behaviour* ForegroundPasserClone() { return new Quorvane::ForegroundPasser(); }
