#include "game/bosses/StageRelay.h"

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"

void Quorvane::RegisterStageRelay() { BehaviourSystem::RegisterPrototype(new StageRelay()); }

Quorvane::Behaviour* StageRelayClone() { return new Quorvane::StageRelay(); }
