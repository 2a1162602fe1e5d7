#include "game/interface/MainMenu.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterMainMenu() { BehaviourSystem::RegisterPrototype(new MainMenu()); }

Quorvane::Behaviour* MainMenuClone() { return new Quorvane::MainMenu(); }
