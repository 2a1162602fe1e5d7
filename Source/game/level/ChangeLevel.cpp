#include "game/level/ChangeLevel.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterChangeLevel() { BehaviourSystem::RegisterPrototype(new ChangeLevel()); }

Quorvane::Behaviour* ChangeLevelClone() { return new Quorvane::ChangeLevel(); }
