#include "game/interface/PlayerUIController.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterPlayerUIController() { BehaviourSystem::RegisterPrototype(new PlayerUIController()); }

Quorvane::Behaviour* PlayerUIControllerClone() { return new Quorvane::PlayerUIController(); }
