#include "game/level/RuneAnim.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterRuneAnim() { BehaviourSystem::RegisterPrototype(new RuneAnim()); }

Quorvane::Behaviour* RuneAnimClone() { return new Quorvane::RuneAnim(); }
