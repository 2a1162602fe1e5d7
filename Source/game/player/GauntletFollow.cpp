#include "game/player/GauntletFollow.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterGauntletFollow() { BehaviourSystem::RegisterPrototype(new GauntletFollow()); }

Quorvane::Behaviour* GauntletFollowClone() { return new Quorvane::GauntletFollow(); }
