#include "game/level/IceEncasing.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterIceEncasing() { BehaviourSystem::RegisterPrototype(new IceEncasing()); }

Quorvane::Behaviour* IceEncasingClone() { return new Quorvane::IceEncasing(); }
