#include "game/interface/TutorialManager.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterTutorialManager() { BehaviourSystem::RegisterPrototype(new TutorialManager()); }

Quorvane::Behaviour* TutorialManagerClone() { return new Quorvane::TutorialManager(); }
