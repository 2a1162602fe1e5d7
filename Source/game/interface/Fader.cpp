#include "game/interface/Fader.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterFader() { BehaviourSystem::RegisterPrototype(new Fader()); }

Quorvane::Behaviour* FaderClone() { return new Quorvane::Fader(); }
