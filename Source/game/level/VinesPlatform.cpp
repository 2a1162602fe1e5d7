#include "game/level/VinesPlatform.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterVinesPlatform() { BehaviourSystem::RegisterPrototype(new VinesPlatform()); }

Quorvane::Behaviour* VinesPlatformClone() { return new Quorvane::VinesPlatform(); }
