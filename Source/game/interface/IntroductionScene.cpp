#include "game/interface/IntroductionScene.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterIntroductionScene() { BehaviourSystem::RegisterPrototype(new IntroductionScene()); }

Quorvane::Behaviour* IntroductionSceneClone() { return new Quorvane::IntroductionScene(); }
