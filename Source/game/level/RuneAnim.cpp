#include "game/level/RuneAnim.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterRuneAnim() { BehaviourSystem::RegisterPrototype(new RuneAnim()); }

Quorvane::Behaviour* RuneAnimClone() { return new Quorvane::RuneAnim(); }
