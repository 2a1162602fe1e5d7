#include "game/interface/PauseMenu.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterPauseMenu() { BehaviourSystem::RegisterPrototype(new PauseMenu()); }

Quorvane::Behaviour* PauseMenuClone() { return new Quorvane::PauseMenu(); }
