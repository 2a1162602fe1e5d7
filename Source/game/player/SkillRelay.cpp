#include "game/player/SkillRelay.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterSkillRelay() { BehaviourSystem::RegisterPrototype(new SkillRelay()); }

Quorvane::Behaviour* SkillRelayClone() { return new Quorvane::SkillRelay(); }
