#include "game/interface/SpeechBubbleTrigger.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterSpeechBubbleTrigger() { BehaviourSystem::RegisterPrototype(new SpeechBubbleTrigger()); }

Quorvane::Behaviour* SpeechBubbleTriggerClone() { return new Quorvane::SpeechBubbleTrigger(); }
