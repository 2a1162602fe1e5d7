#include "game/level/RuneWall.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterRuneWall() { BehaviourSystem::RegisterPrototype(new RuneWall()); }

Quorvane::Behaviour* RuneWallClone() { return new Quorvane::RuneWall(); }
