#include "game/player/CharacterHitBox.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterCharacterHitBox() { BehaviourSystem::RegisterPrototype(new CharacterHitBox()); }

Quorvane::Behaviour* CharacterHitBoxClone() { return new Quorvane::CharacterHitBox(); }
