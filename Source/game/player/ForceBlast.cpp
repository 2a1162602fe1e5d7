#include "game/player/ForceBlast.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterForceBlast() { BehaviourSystem::RegisterPrototype(new ForceBlast()); }

Quorvane::Behaviour* ForceBlastClone() { return new Quorvane::ForceBlast(); }
