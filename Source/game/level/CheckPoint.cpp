#include "game/level/CheckPoint.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterCheckPoint() { BehaviourSystem::RegisterPrototype(new CheckPoint()); }

Quorvane::Behaviour* CheckPointClone() { return new Quorvane::CheckPoint(); }
