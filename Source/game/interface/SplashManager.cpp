#include "game/interface/SplashManager.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterSplashManager() { BehaviourSystem::RegisterPrototype(new SplashManager()); }

Quorvane::Behaviour* SplashManagerClone() { return new Quorvane::SplashManager(); }
