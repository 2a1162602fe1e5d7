#include "game/player/CharacterHitBox.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCharacterHitBox() { BehaviourSystem::RegisterPrototype(new CharacterHitBox()); }

Quorvane::Behaviour* CharacterHitBoxClone() { return new Quorvane::CharacterHitBox(); }
