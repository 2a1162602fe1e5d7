#include "game/bosses/WormHitBox.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterWormHitBox() { BehaviourSystem::RegisterPrototype(new WormHitBox()); }

Quorvane::Behaviour* WormHitBoxClone() { return new Quorvane::WormHitBox(); }
