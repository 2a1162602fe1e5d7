#include "game/interface/EndingMessage.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterEndingMessage() { BehaviourSystem::RegisterPrototype(new EndingMessage()); }

Quorvane::Behaviour* EndingMessageClone() { return new Quorvane::EndingMessage(); }
