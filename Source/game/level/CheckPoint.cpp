#include "game/level/CheckPoint.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCheckPoint() { BehaviourSystem::RegisterPrototype(new CheckPoint()); }

Quorvane::Behaviour* CheckPointClone() { return new Quorvane::CheckPoint(); }
