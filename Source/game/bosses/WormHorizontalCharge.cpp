#include "game/bosses/WormHorizontalCharge.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterWormHorizontalCharge() { BehaviourSystem::RegisterPrototype(new WormHorizontalCharge()); }

Quorvane::Behaviour* WormHorizontalChargeClone() { return new Quorvane::WormHorizontalCharge(); }
