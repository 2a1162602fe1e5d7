#include "game/bosses/WormSpitProjectile.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterWormSpitProjectile() { BehaviourSystem::RegisterPrototype(new WormSpitProjectile()); }

Quorvane::Behaviour* WormSpitProjectileClone() { return new Quorvane::WormSpitProjectile(); }
