#include "game/player/FormSlamChild.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterFormSlamChild() { BehaviourSystem::RegisterPrototype(new FormSlamChild()); }

Quorvane::Behaviour* FormSlamChildClone() { return new Quorvane::FormSlamChild(); }
