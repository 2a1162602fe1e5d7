#include "game/level/VinesPlatform.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterVinesPlatform() { BehaviourSystem::RegisterPrototype(new VinesPlatform()); }

Quorvane::Behaviour* VinesPlatformClone() { return new Quorvane::VinesPlatform(); }
