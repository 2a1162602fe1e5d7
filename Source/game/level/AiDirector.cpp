#include "game/level/AiDirector.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterAiDirector() { BehaviourSystem::RegisterPrototype(new AiDirector()); }

Quorvane::Behaviour* AiDirectorClone() { return new Quorvane::AiDirector(); }
