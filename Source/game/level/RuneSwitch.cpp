#include "game/level/RuneSwitch.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterRuneSwitch() { BehaviourSystem::RegisterPrototype(new RuneSwitch()); }

Quorvane::Behaviour* RuneSwitchClone() { return new Quorvane::RuneSwitch(); }
