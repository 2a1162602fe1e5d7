#include "game/bosses/WormCave.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterWormCave() { BehaviourSystem::RegisterPrototype(new WormCave()); }

Quorvane::Behaviour* WormCaveClone() { return new Quorvane::WormCave(); }
