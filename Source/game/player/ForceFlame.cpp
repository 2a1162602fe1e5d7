#include "game/player/ForceFlame.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterForceFlame() { BehaviourSystem::RegisterPrototype(new ForceFlame()); }

Quorvane::Behaviour* ForceFlameClone() { return new Quorvane::ForceFlame(); }
