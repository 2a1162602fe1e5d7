#include "game/player/FormSlam.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterFormSlam() { BehaviourSystem::RegisterPrototype(new FormSlam()); }

Quorvane::Behaviour* FormSlamClone() { return new Quorvane::FormSlam(); }
