#include "game/bosses/StageRelay.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterStageRelay() { BehaviourSystem::RegisterPrototype(new StageRelay()); }

Quorvane::Behaviour* StageRelayClone() { return new Quorvane::StageRelay(); }
