#include "game/player/GauntletFollow.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterGauntletFollow() { BehaviourSystem::RegisterPrototype(new GauntletFollow()); }

Quorvane::Behaviour* GauntletFollowClone() { return new Quorvane::GauntletFollow(); }
