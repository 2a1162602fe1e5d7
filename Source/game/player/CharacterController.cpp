#include "game/player/CharacterController.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCharacterController() { BehaviourSystem::RegisterPrototype(new CharacterController()); }

Quorvane::Behaviour* CharacterControllerClone() { return new Quorvane::CharacterController(); }
