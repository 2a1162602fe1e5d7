#include "game/enemies/Flocker.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterFlocker() { BehaviourSystem::RegisterPrototype(new Flocker()); }

Quorvane::Behaviour* FlockerClone() { return new Quorvane::Flocker(); }
