#include "game/level/EndlessSpin.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterEndlessSpin() { BehaviourSystem::RegisterPrototype(new EndlessSpin()); }

Quorvane::Behaviour* EndlessSpinClone() { return new Quorvane::EndlessSpin(); }
