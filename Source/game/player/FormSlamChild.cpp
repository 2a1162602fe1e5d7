#include "game/player/FormSlamChild.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterFormSlamChild() { BehaviourSystem::RegisterPrototype(new FormSlamChild()); }

Quorvane::Behaviour* FormSlamChildClone() { return new Quorvane::FormSlamChild(); }
