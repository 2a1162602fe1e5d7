#include "game/level/Running.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterRunning() { BehaviourSystem::RegisterPrototype(new Running()); }

Quorvane::Behaviour* RunningClone() { return new Quorvane::Running(); }
