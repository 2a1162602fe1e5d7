#include "game/enemies/Flocker.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterFlocker() { BehaviourSystem::RegisterPrototype(new Flocker()); }

Quorvane::Behaviour* FlockerClone() { return new Quorvane::Flocker(); }
