#include "game/bosses/WormShadow.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterWormShadow() { BehaviourSystem::RegisterPrototype(new WormShadow()); }

Quorvane::Behaviour* WormShadowClone() { return new Quorvane::WormShadow(); }
