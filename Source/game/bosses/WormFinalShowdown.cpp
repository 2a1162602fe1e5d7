#include "game/bosses/WormFinalShowdown.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterWormFinalShowdown() { BehaviourSystem::RegisterPrototype(new WormFinalShowdown()); }

Quorvane::Behaviour* WormFinalShowdownClone() { return new Quorvane::WormFinalShowdown(); }
