#include "game/player/ForceFlame.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterForceFlame() { BehaviourSystem::RegisterPrototype(new ForceFlame()); }

Quorvane::Behaviour* ForceFlameClone() { return new Quorvane::ForceFlame(); }
